// The elevation palette.
#include "elevation/ui/form_ritu.h"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

#include "common/steps.h"
#include "core/click_dispatch.h"
#include "core/input_dialog_logic.h"
#include "core/main_window_place.h"
#include "core/menu_states.h"
#include "core/ui/palette_widgets.h"

namespace brak {

namespace {

const QColor kToolColour(222, 222, 222);
const QColor kBlueColour(206, 206, 255);
const QColor kGreenColour(206, 255, 206);

}  // namespace

template <class F>
void FormRitu::guarded(F&& f) {
    if (refreshing_) return;
    vb::guardEvent(app_.reporter(), f);
    refresh();
}

FormRitu::FormRitu(App& app, QWidget* parent)
    : QWidget(parent), app_(app), palette_(std::make_shared<RituPalette>()), state_(*palette_) {
    setObjectName("FormRitu");
    fillBackground(this, kToolColour);
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(2, 2, 2, 2);
    v->setSpacing(1);

    auto tool = [this, v](int k) {
        auto* b = stateOption(QString::fromUtf8(rituToolCaptions()[size_t(k)]),
                              QString("Option1(%1)").arg(k), this, kToolColour);
        v->addWidget(b);
        connect(b, &QRadioButton::clicked, this, [this, k] { selectTool(k); });
        option1_[size_t(k)] = b;
    };
    auto frame = [this, v](const QColor& c) {
        auto* g = new QGroupBox(QStringLiteral("種類"), this);
        fillBackground(g, c);
        v->addWidget(g);
        return g;
    };

    tool(0);
    QGroupBox* frame2 = frame(kGreenColour);
    frame2->setObjectName("Frame2");
    auto* g2 = new QGridLayout(frame2);
    g2->setContentsMargins(2, 2, 2, 2);
    g2->setVerticalSpacing(0);
    for (int k = 0; k < 6; ++k) {
        auto* b = stateOption(QString(), QString("Option2(%1)").arg(k), frame2, kGreenColour);
        // The three line kinds down the left, the three shapes down the right.
        g2->addWidget(b, k % 3, (k / 3) * 2);
        g2->addWidget(new PaletteSwatch(PaletteSwatch::Kind(PaletteSwatch::Solid + k), frame2),
                      k % 3, (k / 3) * 2 + 1);
        connect(b, &QRadioButton::clicked, this, [this, k] { selectLineKind(k); });
        option2_[size_t(k)] = b;
    }

    tool(1);
    QGroupBox* frame1 = frame(kBlueColour);
    frame1->setObjectName("Frame1");
    auto* g1 = new QGridLayout(frame1);
    g1->setContentsMargins(2, 2, 2, 2);
    g1->setVerticalSpacing(0);
    // Horizontal and vertical lines down the left, the two diagonals down the right; each
    // sample shows the strokes its pattern stores.
    static constexpr PaletteSwatch::Kind kPatterns[4] = {
        PaletteSwatch::HatchH, PaletteSwatch::HatchV, PaletteSwatch::HatchF, PaletteSwatch::HatchR};
    for (int k = 0; k < 4; ++k) {
        auto* b = stateOption(QString(), QString("Option3(%1)").arg(k), frame1, kBlueColour);
        g1->addWidget(b, k % 2, (k / 2) * 2);
        g1->addWidget(new PaletteSwatch(kPatterns[k], frame1), k % 2, (k / 2) * 2 + 1);
        connect(b, &QRadioButton::clicked, this, [this, k] { selectHatch(k); });
        option3_[size_t(k)] = b;
    }
    auto* spacingRow = new QHBoxLayout;
    spacingRow->addWidget(new QLabel(QStringLiteral("間隔"), frame1));
    text1_ = new QLineEdit(frame1);
    text1_->setObjectName("Text1");
    text1_->setAlignment(Qt::AlignRight);
    text1_->setMaxLength(3);
    text1_->setFixedWidth(30);
    text1_->installEventFilter(this);
    connect(text1_, &QLineEdit::textEdited, this,
            [this](const QString& t) { palette_->hatchSpacing = t.toStdString(); });
    spacingRow->addWidget(text1_);
    spacingRow->addWidget(new QLabel(QStringLiteral("mm"), frame1));
    g1->addLayout(spacingRow, 2, 0, 1, 4);

    for (int k = 2; k <= 11; ++k) tool(k);
    label3_ = new QLabel(this);
    label3_->setObjectName("Label3");
    label3_->setFrameShape(QFrame::Box);
    label3_->setMinimumHeight(18);
    label3_->setAutoFillBackground(true);
    label3_->installEventFilter(this);
    v->addWidget(label3_);
    v->addStretch(1);
    // The tool column's 1590 twips wide, at least the designed 6030 twips tall.
    setFixedWidth(1590 / kTwipsPerPixel);
    setMinimumHeight(std::max(6030 / kTwipsPerPixel, sizeHint().height()));

    vb::guardEvent(app_.reporter(), [&] {
        // Form_Load: face 1, the editor's menus, the solid line.
        app_.s.CurFloor = 1;
        paletteOpened(app_, kModeElevation);
        rituFormLoad(app_, state_);
        ClickDispatcher& d = dispatcher(app_);
        d.setClickHandler(kModeElevation, [p = palette_](App& a) { RituEdit(a, *p); });
        d.setPromptWriter(kModeElevation, [](App& a) { RituMsg(a); });
    });
    refresh();
}

FormRitu::~FormRitu() {
    ClickDispatcher& d = dispatcher(app_);
    d.setClickHandler(kModeElevation, nullptr);
    d.setPromptWriter(kModeElevation, nullptr);
    vb::guardEvent(app_.reporter(), [&] { paletteClosed(app_, kModeElevation); });
}

void FormRitu::selectTool(int k) {
    guarded([&] { rituToolClick(app_, state_, k); });
}

void FormRitu::selectLineKind(int k) {
    guarded([&] { rituLineKindClick(app_, state_, k); });
}

void FormRitu::selectHatch(int k) {
    guarded([&] { rituHatchClick(app_, state_, k); });
}

void FormRitu::refresh() {
    refreshing_ = true;
    for (int k = 0; k < 12; ++k) option1_[size_t(k)]->setChecked(k == state_.tool);
    for (int k = 0; k < 6; ++k) option2_[size_t(k)]->setChecked(k == state_.lineKind);
    for (int k = 0; k < 4; ++k) option3_[size_t(k)]->setChecked(k == state_.hatch);
    if (text1_->text().toStdString() != palette_->hatchSpacing)
        text1_->setText(QString::fromStdString(palette_->hatchSpacing));
    label3_->setText(QString::fromStdString(palette_->symbolCaption));
    refreshing_ = false;
    if (app_.onMainStateChanged) app_.onMainStateChanged();
}

bool FormRitu::eventFilter(QObject* watched, QEvent* event) {
    if (watched == label3_ && event->type() == QEvent::MouseButtonPress) {
        guarded([&] { rituSymbolLabelClick(app_, state_); });
        return true;
    }
    if (watched == text1_) {
        if (event->type() == QEvent::FocusIn) {
            guarded([&] { rituSpacingFocus(app_); });
        } else if (event->type() == QEvent::FocusOut) {
            bool back = false;
            guarded([&] { back = rituSpacingLeft(app_, state_); });
            if (back) text1_->setFocus();
        } else if (event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            const QString t = key->text();
            const bool control = key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Delete ||
                                 key->key() == Qt::Key_Left || key->key() == Qt::Key_Right ||
                                 key->key() == Qt::Key_Tab;
            if (!control && (t.isEmpty() || !sojinAccepts(t.at(0).unicode()))) return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace brak

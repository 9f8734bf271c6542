// The plan input tool window.
#include "plan/ui/heim_window.h"

#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include "common/steps.h"
#include "common/ui/number_keys.h"
#include "common/ui/qt_text.h"
#include "common/ui/text_room.h"
#include "common/ui/twips.h"
#include "core/click_dispatch.h"
#include "plan/ui/palette_controls.h"

namespace brak {

namespace {

using vb::q;

// The window is no wider than its column, so a control whose longest text needs more room
// than its design width grows to the left, up to the window's left edge.
void growLeftToShow(QWidget* w, const QStringList& texts, int windowWidth) {
    int needed = w->width();
    for (const QString& t : texts) needed = std::max(needed, vb::widthToShow(w, t));
    if (needed == w->width()) return;
    const int right = std::min(windowWidth, w->geometry().right() + 1);
    w->setGeometry(std::max(0, right - needed), w->y(), std::min(needed, right), w->height());
}

}  // namespace

FormHeim::FormHeim(App& app, QWidget* parent) : PaletteWindow(app, parent) {
    setObjectName("FormHeim");
    setWindowTitle(QStringLiteral("平面図作成"));
    // As wide as the tool column and as high as the work area, its controls at the top.
    setFixedWidth(1590 / 15);
    setMinimumHeight(4650 / 15);
    // Its own background (the work area behind the windows is dark), RGB(222, 222, 222) for the
    // window and its option buttons.
    setBackgroundRole(QPalette::Window);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(222, 222, 222));
    setPalette(pal);

    static constexpr int kOptionRects[9][4] = {
        {0, 0, 960, 330},     {0, 315, 1590, 225},  {0, 840, 1590, 225},
        {0, 1880, 1590, 225}, {0, 2415, 1590, 225}, {0, 2940, 1590, 225},
        {0, 3720, 1590, 225}, {0, 3960, 1575, 375}, {0, 4320, 1590, 330}};
    for (int k = 0; k < 9; ++k) {
        auto* b =
            new QRadioButton(QString::fromUtf8(heimOptionCaptions()[static_cast<size_t>(k)]), this);
        const int* r = kOptionRects[k];
        b->setGeometry(vb::twipsRect(r[0], r[1], r[2], r[3]));
        b->setObjectName(QString("Option1(%1)").arg(k));
        connect(b, &QRadioButton::clicked, this,
                [this, k] { guarded([&] { heimOptionClick(app_, state_, k); }); });
        options_[static_cast<size_t>(k)] = b;
    }
    static constexpr int kComboRects[5][4] = {{945, 0, 645, 300},
                                              {420, 540, 1170, 300},
                                              {420, 1080, 1170, 300},
                                              {315, 2110, 1275, 300},
                                              {315, 2625, 1275, 300}};
    for (int row = 0; row < 5; ++row) {
        auto* c = new QComboBox(this);
        for (const std::string& e : heimComboEntries()[static_cast<size_t>(row)]) c->addItem(q(e));
        const int* r = kComboRects[row];
        c->setGeometry(vb::twipsRect(r[0], r[1], r[2], r[3]));
        c->setObjectName(QString("Combo%1").arg(row + 1));
        QStringList entries;
        for (int i = 0; i < c->count(); ++i) entries << c->itemText(i);
        growLeftToShow(c, entries, width());
        connect(c, &QComboBox::activated, this, [this, row](int index) {
            guarded([&] { heimComboClick(app_, state_, row, index); });
        });
        combos_[static_cast<size_t>(row)] = c;
    }
    for (int i = 0; i < 2; ++i) {
        int top = i == 0 ? 1365 : 1575;
        sizeCaptions_[static_cast<size_t>(i)] = new QLabel(this);
        sizeCaptions_[static_cast<size_t>(i)]->setGeometry(vb::twipsRect(420, top + 25, 435, 225));
        sizeCaptions_[static_cast<size_t>(i)]->setAlignment(Qt::AlignCenter);
        auto* field = new QLineEdit(this);
        // The field and its "mm" stand side by side, both whole inside the window.
        field->setGeometry(vb::twipsRect(825, top, 435, 270));
        field->setAlignment(Qt::AlignRight);
        field->setMaxLength(3);
        field->setObjectName(QString("Text1(%1)").arg(i));
        field->installEventFilter(this);
        connect(field, &QLineEdit::textEdited, this, [this, i](const QString& t) {
            state_.palette.sizeText[static_cast<size_t>(i)] = t.toStdString();
        });
        sizes_[static_cast<size_t>(i)] = field;
        sizeUnits_[static_cast<size_t>(i)] = new QLabel(QStringLiteral("mm"), this);
        sizeUnits_[static_cast<size_t>(i)]->setGeometry(vb::twipsRect(1275, top + 105, 315, 225));
    }
    label6_ = new QLabel(this);
    label6_->setObjectName("Label6");
    label6_->setGeometry(vb::twipsRect(480, 3195, 975, 255));
    label6_->setFrameShape(QFrame::Box);
    label6_->setAutoFillBackground(true);
    label6_->installEventFilter(this);
    label7_ = new QLabel(this);
    label7_->setObjectName("Label7");
    label7_->setGeometry(vb::twipsRect(600, 3480, 315, 255));
    label7_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    growLeftToShow(label7_, {QStringLiteral("270")}, width());
    auto* label8 = new QLabel(QStringLiteral("度回転"), this);
    label8->setGeometry(vb::twipsRect(960, 3480, 615, 255));

    vb::guardEvent(app_.reporter(), [&] {
        heimFormLoad(app_, state_);
        ClickDispatcher& d = dispatcher(app_);
        d.setClickHandler(kModePlan, [this](App& a) { HeimInput(a, state_.palette); });
        d.setPromptWriter(kModePlan, [](App& a) { HeimPrompt(a); });
    });
    refresh();
}

FormHeim::~FormHeim() {
    ClickDispatcher& d = dispatcher(app_);
    d.setClickHandler(kModePlan, nullptr);
    d.setPromptWriter(kModePlan, nullptr);
    vb::guardEvent(app_.reporter(), [&] { heimFormUnload(app_); });
}

void FormHeim::selectOption(int k) {
    guarded([&] { heimOptionClick(app_, state_, k); });
}

void FormHeim::refresh() {
    refreshing_ = true;
    showSelectedOption(options_, state_.option);
    for (int row = 0; row < 5; ++row)
        combos_[static_cast<size_t>(row)]->setCurrentIndex(state_.combo[static_cast<size_t>(row)]);
    for (int i = 0; i < 2; ++i) {
        bool on = state_.sizeRowEnabled[static_cast<size_t>(i)];
        sizeCaptions_[static_cast<size_t>(i)]->setText(
            q(state_.sizeCaption[static_cast<size_t>(i)]));
        for (QWidget* w : {static_cast<QWidget*>(sizeCaptions_[static_cast<size_t>(i)]),
                           static_cast<QWidget*>(sizes_[static_cast<size_t>(i)]),
                           static_cast<QWidget*>(sizeUnits_[static_cast<size_t>(i)])})
            w->setEnabled(on);
        if (sizes_[static_cast<size_t>(i)]->text().toStdString() !=
            state_.palette.sizeText[static_cast<size_t>(i)])
            sizes_[static_cast<size_t>(i)]->setText(
                q(state_.palette.sizeText[static_cast<size_t>(i)]));
    }
    label6_->setText(q(state_.palette.symbolCaption));
    label7_->setText(q(state_.palette.angleCaption));
    refreshing_ = false;
    if (app_.onMainStateChanged) app_.onMainStateChanged();
}

bool FormHeim::eventFilter(QObject* watched, QEvent* event) {
    if (watched == label6_ && event->type() == QEvent::MouseButtonPress) {
        guarded([&] { heimSymbolLabelClick(app_, state_); });
        return true;
    }
    for (int i = 0; i < 2; ++i) {
        if (watched != sizes_[static_cast<size_t>(i)]) continue;
        if (event->type() == QEvent::FocusIn) {
            guarded([&] { heimSizeFocus(app_); });
        } else if (event->type() == QEvent::FocusOut) {
            int back = -1;
            guarded([&] { back = heimSizeLeft(app_, state_); });
            if (back >= 0) sizes_[static_cast<size_t>(back)]->setFocus();
        } else if (event->type() == QEvent::KeyPress) {
            if (vb::numberKeyRefused(static_cast<QKeyEvent*>(event), heimSizeKeyAccepted))
                return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace brak

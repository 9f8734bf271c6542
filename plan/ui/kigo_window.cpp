// The symbol tool window.
#include "plan/ui/kigo_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "common/steps.h"
#include "common/ui/qt_text.h"
#include "core/click_dispatch.h"
#include "core/input_dialog_logic.h"
#include "core/ui/palette_widgets.h"
#include "core/view.h"

namespace brak {

namespace {

const QColor kToolColour(222, 222, 222);
const QColor kBlueColour(206, 206, 255);
const QColor kGreenColour(206, 255, 206);

using vb::q;

}  // namespace

FormKigo::FormKigo(App& app, std::shared_ptr<SymbolModeTools> tools, QWidget* parent)
    : PaletteWindow(app, parent), tools_(std::move(tools)), state_(tools_->kigo) {
    setObjectName("FormKigo");
    setWindowTitle(QStringLiteral("記号入力"));
    fillBackground(this, kToolColour);
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(2, 2, 2, 2);
    v->setSpacing(1);

    command1_ = new QPushButton(QStringLiteral("CG記号"), this);
    command1_->setObjectName("Command1");
    v->addWidget(command1_);
    connect(command1_, &QPushButton::clicked, this,
            [this] { guarded([&] { kigoCgButton(app_, state_); }); });

    auto tool = [this, v](int k) {
        auto* b = stateOption(QString::fromUtf8(kigoToolCaptions()[size_t(k)]),
                              QString("Option1(%1)").arg(k), this, kToolColour);
        v->addWidget(b);
        connect(b, &QRadioButton::clicked, this, [this, k] { selectTool(k); });
        option1_[size_t(k)] = b;
    };
    auto frame = [this, v](const char* title, const QColor& c) {
        auto* g = new QGroupBox(QString::fromUtf8(title), this);
        fillBackground(g, c);
        v->addWidget(g);
        return g;
    };

    tool(0);
    v->addWidget(
        swatchOptionGroup(this, kGreenColour, "Option2", PaletteSwatch::Solid, option2_, 1, false));
    for (int k = 0; k < 6; ++k)
        connect(option2_[size_t(k)], &QRadioButton::clicked, this,
                [this, k] { selectLineKind(k); });

    tool(1);
    QGroupBox* frame1 =
        swatchOptionGroup(this, kBlueColour, "Option3", PaletteSwatch::HatchH, option3_, 2, false);
    v->addWidget(frame1);
    for (int k = 0; k < 4; ++k)
        connect(option3_[size_t(k)], &QRadioButton::clicked, this,
                [this, k] { guarded([&] { kigoHatchClick(app_, state_, k); }); });
    text1_ = addSpacingBox(frame1);
    text1_->installEventFilter(this);
    connect(text1_, &QLineEdit::textEdited, this,
            [this](const QString& t) { state_.palette.hatchSpacing = t.toStdString(); });

    for (int k = 2; k <= 8; ++k) tool(k);
    QGroupBox* frame4 = frame("", kBlueColour);
    auto* g4 = new QGridLayout(frame4);
    g4->setContentsMargins(2, 2, 2, 2);
    g4->setVerticalSpacing(1);
    for (int k = 0; k < 2; ++k) {
        auto* b = stateOption(k == 0 ? QStringLiteral("標準記号") : QStringLiteral("フラット記号"),
                              QString("Option4(%1)").arg(k), frame4, kBlueColour);
        g4->addWidget(b, k, 0, 1, 3);
        connect(b, &QRadioButton::clicked, this,
                [this, k] { guarded([&] { kigoLibraryClick(app_, state_, k); }); });
        option4_[size_t(k)] = b;
    }
    label3_ = symbolCaptionBox(frame4);
    label3_->installEventFilter(this);
    g4->addWidget(label3_, 2, 0, 1, 3);
    label4_ = new QLabel(frame4);
    label4_->setObjectName("Label4");
    label4_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    g4->addWidget(label4_, 3, 1);
    g4->addWidget(new QLabel(QStringLiteral("度"), frame4), 3, 2);

    tool(9);
    // The picture-size frame without a border: its list keeps the column's whole width.
    auto* frame3 = new QWidget(this);
    fillBackground(frame3, kBlueColour);
    v->addWidget(frame3);
    auto* v3 = new QVBoxLayout(frame3);
    v3->setContentsMargins(0, 0, 0, 0);
    v3->setSpacing(1);
    v3->addWidget(new QLabel(QStringLiteral("画像ｻｲｽﾞ"), frame3));
    combo1_ = new QComboBox(frame3);
    combo1_->setObjectName("Combo1");
    for (const char* e : kigoBitmapSizes()) combo1_->addItem(QString::fromUtf8(e));
    v3->addWidget(combo1_);
    connect(combo1_, &QComboBox::activated, this, [this](int index) {
        guarded([&] { drawingWindowState(app_).bitmapSizeIndex = index; });
    });
    static constexpr const char* kChecks[3] = {"ｸﾞﾘｯﾄﾞ有り", "部屋色有り", "3DDXFを表示"};
    for (int k = 0; k < 3; ++k) {
        auto* c = new QCheckBox(QString::fromUtf8(kChecks[k]),
                                k < 2 ? static_cast<QWidget*>(frame3) : this);
        c->setObjectName(QString("Check%1").arg(k + 1));
        fillBackground(c, k < 2 ? kBlueColour : kToolColour);
        if (k < 2)
            v3->addWidget(c);
        else
            v->addWidget(c);
        connect(c, &QCheckBox::clicked, this, [this, k](bool on) {
            guarded([&] {
                if (k == 0) app_.s.KigoGridCheck = on ? 1 : 0;
                if (k == 1) app_.s.KigoRoomColourCheck = on ? 1 : 0;
                if (k == 2) kigoPanelCheckClick(app_, on);
            });
        });
        checks_[size_t(k)] = c;
    }
    v->addStretch(1);

    // The tool column's 1590 twips wide, as tall as its rows.
    setFixedSize(1590 / 15, sizeHint().height());

    vb::guardEvent(app_.reporter(), [&] {
        app_.s.KigoGridCheck = 1;
        app_.s.KigoRoomColourCheck = 1;
        app_.s.KigoPanelCheck = 0;
        kigoFormLoad(app_, state_);
        state_.kigoInput = [tools = tools_](App& a) { KigoInput(a, *tools); };
        ClickDispatcher& d = dispatcher(app_);
        d.setClickHandler(kModeSymbols, [tools = tools_](App& a) { KigoInput(a, *tools); });
        d.setPromptWriter(kModeSymbols, [](App& a) { KigoPrompt(a); });
    });
    refresh();
}

FormKigo::~FormKigo() {
    ClickDispatcher& d = dispatcher(app_);
    d.setClickHandler(kModeSymbols, nullptr);
    d.setPromptWriter(kModeSymbols, nullptr);
    vb::guardEvent(app_.reporter(), [&] { kigoFormUnload(app_); });
}

void FormKigo::selectTool(int k) {
    guarded([&] { kigoToolClick(app_, state_, k); });
}

void FormKigo::selectLineKind(int k) {
    guarded([&] { kigoLineKindClick(app_, state_, k); });
}

void FormKigo::refresh() {
    refreshing_ = true;
    for (int k = 0; k < 10; ++k) option1_[size_t(k)]->setChecked(k == state_.tool);
    for (int k = 0; k < 6; ++k) option2_[size_t(k)]->setChecked(k == state_.lineKind);
    for (int k = 0; k < 4; ++k) option3_[size_t(k)]->setChecked(k == state_.hatch);
    option4_[0]->setChecked(state_.palette.standardSymbols);
    option4_[1]->setChecked(!state_.palette.standardSymbols);
    if (text1_->text().toStdString() != state_.palette.hatchSpacing)
        text1_->setText(q(state_.palette.hatchSpacing));
    label3_->setText(q(state_.palette.symbolCaption));
    label4_->setText(q(state_.palette.angleCaption));
    combo1_->setCurrentIndex(drawingWindowState(app_).bitmapSizeIndex);
    checks_[0]->setChecked(app_.s.KigoGridCheck != 0);
    checks_[1]->setChecked(app_.s.KigoRoomColourCheck != 0);
    checks_[2]->setChecked(app_.s.KigoPanelCheck != 0);
    refreshing_ = false;
    if (app_.onMainStateChanged) app_.onMainStateChanged();
}

bool FormKigo::eventFilter(QObject* watched, QEvent* event) {
    if (watched == label3_ && event->type() == QEvent::MouseButtonPress) {
        guarded([&] { kigoSymbolLabelClick(app_, state_); });
        return true;
    }
    if (watched == text1_ && spacingBoxEvent(
                                 text1_, event, [&] { guarded([&] { kigoSpacingFocus(app_); }); },
                                 [&] {
                                     bool back = false;
                                     guarded([&] { back = kigoSpacingLeft(app_, state_); });
                                     return back;
                                 },
                                 [](char16_t c) { return sojinAccepts(c); }))
        return true;
    return QWidget::eventFilter(watched, event);
}

}  // namespace brak

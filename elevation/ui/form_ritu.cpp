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

// state_ is built on *palette_, so palette_ has to stay declared before it in the class: members
// are initialised in declaration order.
FormRitu::FormRitu(App& app, QWidget* parent)
    : PaletteWindow(app, parent), palette_(std::make_shared<RituPalette>()), state_(*palette_) {
    setObjectName("FormRitu");
    fillBackground(this, kToolColour);
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(2, 2, 2, 2);
    v->setSpacing(1);

    // Makes the button for tool k and appends it to the column, so the order of the calls is the
    // order on screen: 0, the line kinds, 1, the hatches, then 2 to 11.
    auto tool = [this, v](int k) {
        auto* b = stateOption(QString::fromUtf8(rituToolCaptions()[size_t(k)]),
                              QString("Option1(%1)").arg(k), this, kToolColour);
        v->addWidget(b);
        // clicked comes from a user's click and not from setChecked, so refresh can set the
        // buttons without running the tool again.
        connect(b, &QRadioButton::clicked, this, [this, k] { selectTool(k); });
        option1_[size_t(k)] = b;
    };
    tool(0);
    // The three line kinds down the left, the three shapes down the right.
    QGroupBox* frame2 =
        swatchOptionGroup(this, kGreenColour, "Option2", PaletteSwatch::Solid, option2_, 2, true);
    frame2->setObjectName("Frame2");
    v->addWidget(frame2);
    for (int k = 0; k < 6; ++k)
        connect(option2_[size_t(k)], &QRadioButton::clicked, this,
                [this, k] { selectLineKind(k); });

    tool(1);
    // Horizontal and vertical lines down the left, the two diagonals down the right; each
    // sample shows the strokes its pattern stores.
    QGroupBox* frame1 =
        swatchOptionGroup(this, kBlueColour, "Option3", PaletteSwatch::HatchH, option3_, 2, true);
    frame1->setObjectName("Frame1");
    v->addWidget(frame1);
    for (int k = 0; k < 4; ++k)
        connect(option3_[size_t(k)], &QRadioButton::clicked, this, [this, k] { selectHatch(k); });
    text1_ = addSpacingBox(frame1);
    text1_->installEventFilter(this);
    // textEdited is not emitted by setText, so only typing writes the spacing back to the palette.
    connect(text1_, &QLineEdit::textEdited, this,
            [this](const QString& t) { palette_->hatchSpacing = t.toStdString(); });

    // Tools 0 and 1 are already placed; these ten fill the rest of option1_, whose twelve entries
    // refresh dereferences without a null check.
    for (int k = 2; k <= 11; ++k) tool(k);
    label3_ = symbolCaptionBox(this);
    label3_->installEventFilter(this);
    v->addWidget(label3_);
    // The stretch takes up spare height, keeping the controls packed at the top when the window is
    // taller than they need.
    v->addStretch(1);
    // The tool column's 1590 twips wide, at least the designed 6030 twips tall.
    setFixedWidth(1590 / kTwipsPerPixel);
    // Contents that need more than the designed height, with a larger font for instance, raise the
    // minimum instead of being squeezed.
    setMinimumHeight(std::max(6030 / kTwipsPerPixel, sizeHint().height()));

    vb::guardEvent(app_.reporter(), [&] {
        // Form_Load: face 1, the editor's menus, the solid line.
        app_.s.CurFloor = 1;
        paletteOpened(app_, kModeElevation);
        rituFormLoad(app_, state_);
        ClickDispatcher& d = dispatcher(app_);
        // The handler shares ownership of the palette instead of capturing the window, so the
        // palette lives as long as the handler does.
        d.setClickHandler(kModeElevation, [p = palette_](App& a) { RituEdit(a, *p); });
        d.setPromptWriter(kModeElevation, [](App& a) { RituMsg(a); });
    });
    // Needs every button, the spacing box and the label to exist, so it comes last; it brings the
    // widgets in line with the state the load has set.
    refresh();
}

// Both handlers are taken off the dispatcher before the mode's palette is closed, which also drops
// the click handler's share of the palette.
FormRitu::~FormRitu() {
    ClickDispatcher& d = dispatcher(app_);
    d.setClickHandler(kModeElevation, nullptr);
    d.setPromptWriter(kModeElevation, nullptr);
    vb::guardEvent(app_.reporter(), [&] { paletteClosed(app_, kModeElevation); });
}

// Takes 0 to 11, the index in option1_. Clicks and the symbol picker's closing both come through
// here, so they have the same effect.
void FormRitu::selectTool(int k) {
    guarded([&] { rituToolClick(app_, state_, k); });
}

void FormRitu::selectLineKind(int k) {
    guarded([&] { rituLineKindClick(app_, state_, k); });
}

void FormRitu::selectHatch(int k) {
    guarded([&] { rituHatchClick(app_, state_, k); });
}

// Copies state to widgets, never the other way. In each group the button whose index equals the
// state value is checked: with a tool of 11, option1_[11] is on and 0 to 10 are off.
void FormRitu::refresh() {
    refreshing_ = true;
    for (int k = 0; k < 12; ++k) option1_[size_t(k)]->setChecked(k == state_.tool);
    for (int k = 0; k < 6; ++k) option2_[size_t(k)]->setChecked(k == state_.lineKind);
    for (int k = 0; k < 4; ++k) option3_[size_t(k)]->setChecked(k == state_.hatch);
    // setText moves the cursor to the end and clears the undo history, so the box is left alone
    // while it already holds the same text, as it does during typing.
    if (text1_->text().toStdString() != palette_->hatchSpacing)
        text1_->setText(QString::fromStdString(palette_->hatchSpacing));
    label3_->setText(QString::fromStdString(palette_->symbolCaption));
    refreshing_ = false;
    // Called after refreshing_ is dropped, so the listener does not run inside the update; it may
    // be unset.
    if (app_.onMainStateChanged) app_.onMainStateChanged();
}

bool FormRitu::eventFilter(QObject* watched, QEvent* event) {
    // A QLabel has no clicked signal, so the press is caught here and consumed.
    if (watched == label3_ && event->type() == QEvent::MouseButtonPress) {
        guarded([&] { rituSymbolLabelClick(app_, state_); });
        return true;
    }
    if (watched == text1_ && spacingBoxEvent(
                                 text1_, event, [&] { guarded([&] { rituSpacingFocus(app_); }); },
                                 [&] {
                                     // Stays false if the guarded call ends before the assignment,
                                     // so the spacing box still gets a defined answer.
                                     bool back = false;
                                     guarded([&] { back = rituSpacingLeft(app_, state_); });
                                     return back;
                                 },
                                 [](char16_t c) { return sojinAccepts(c); }))
        return true;
    return QWidget::eventFilter(watched, event);
}

}  // namespace brak

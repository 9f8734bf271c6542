// The detailed-plan palette.
#include "detail/ui/form_detail_edit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

#include "common/steps.h"
#include "common/ui/qt_text.h"
#include "core/click_dispatch.h"
#include "core/menu_states.h"
#include "core/ui/palette_widgets.h"

namespace brak {

namespace {

const QColor kToolColour(222, 222, 222);
const QColor kGreenColour(206, 255, 206);
const QColor kBlueColour(206, 206, 255);

using vb::q;

}  // namespace

FormHSsk::FormHSsk(App& app, std::shared_ptr<HsPalette> palette, QWidget* parent)
    : PaletteWindow(app, parent), palette_(std::move(palette)), state_(*palette_) {
    setObjectName("FormHSsk");
    fillBackground(this, kToolColour);
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(2, 2, 2, 2);
    v->setSpacing(1);

    auto tool = [this](int k, QWidget* parent) {
        auto* b = stateOption(QString::fromUtf8(hsToolCaption(k)), QString("Option1(%1)").arg(k),
                              parent, kToolColour);
        connect(b, &QRadioButton::clicked, this, [this, k] { selectTool(k); });
        option1_[size_t(k)] = b;
        return b;
    };
    auto* row0 = new QHBoxLayout;
    row0->addWidget(tool(0, this));
    combo1_ = new QComboBox(this);
    combo1_->setObjectName("Combo1");
    for (int k = 0; k < 3; ++k) combo1_->addItem(QString::fromUtf8(hsGuideShapeEntry(k)));
    connect(combo1_, &QComboBox::activated, this,
            [this](int index) { guarded([&] { hsCombo1Click(app_, state_, index); }); });
    row0->addWidget(combo1_);
    v->addLayout(row0);

    v->addWidget(tool(1, this));
    v->addWidget(
        swatchOptionGroup(this, kGreenColour, "Option2", PaletteSwatch::Solid, option2_, 1, false));
    for (int k = 0; k < 6; ++k)
        connect(option2_[size_t(k)], &QRadioButton::clicked, this,
                [this, k] { guarded([&] { hsOption2Click(app_, state_, k); }); });

    v->addWidget(tool(2, this));
    QGroupBox* frame1 =
        swatchOptionGroup(this, kBlueColour, "Option3", PaletteSwatch::HatchH, option3_, 2, false);
    v->addWidget(frame1);
    for (int k = 0; k < 4; ++k)
        connect(option3_[size_t(k)], &QRadioButton::clicked, this,
                [this, k] { guarded([&] { hsOption3Click(app_, state_, k); }); });
    text1_ = addSpacingBox(frame1);
    text1_->installEventFilter(this);
    connect(text1_, &QLineEdit::textEdited, this,
            [this](const QString& t) { state_.palette.spacing = t.toStdString(); });

    for (int k = 3; k <= 9; ++k) v->addWidget(tool(k, this));
    label3_ = symbolCaptionBox(this);
    QPalette white = label3_->palette();
    white.setColor(QPalette::Window, Qt::white);
    label3_->setPalette(white);
    label3_->installEventFilter(this);
    v->addWidget(label3_);
    auto* angleRow = new QHBoxLayout;
    angleRow->addStretch(1);
    label4_ = new QLabel(this);
    label4_->setObjectName("Label4");
    label4_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    angleRow->addWidget(label4_);
    angleRow->addWidget(new QLabel(QStringLiteral("度"), this));
    v->addLayout(angleRow);
    check1_ = new QCheckBox(QStringLiteral("置換複写する"), this);
    check1_->setObjectName("Check1");
    fillBackground(check1_, kToolColour);
    connect(check1_, &QCheckBox::clicked, this,
            [this](bool on) { guarded([&] { state_.palette.replaceCopy = on; }); });
    v->addWidget(check1_);
    v->addStretch(1);

    setFixedSize(1605 / 15, sizeHint().height());

    vb::guardEvent(app_.reporter(), [&] {
        hsFormLoad(app_, state_);
        ClickDispatcher& d = dispatcher(app_);
        d.setClickHandler(kModeDetail, [p = palette_](App& a) { HSEdit(a, *p); });
        d.setPromptWriter(kModeDetail, [](App& a) { HSMsg(a); });
    });
    refresh();
}

FormHSsk::~FormHSsk() {
    ClickDispatcher& d = dispatcher(app_);
    d.setClickHandler(kModeDetail, nullptr);
    d.setPromptWriter(kModeDetail, nullptr);
    vb::guardEvent(app_.reporter(), [&] { paletteClosed(app_, kModeDetail); });
}

void FormHSsk::selectTool(int k) {
    guarded([&] { hsOption1Click(app_, state_, k); });
}

void FormHSsk::refresh() {
    refreshing_ = true;
    for (int k = 0; k < 10; ++k) option1_[size_t(k)]->setChecked(k == state_.tool);
    for (int k = 0; k < 6; ++k) option2_[size_t(k)]->setChecked(k == state_.lineKind);
    for (int k = 0; k < 4; ++k) option3_[size_t(k)]->setChecked(k == state_.hatch);
    combo1_->setCurrentIndex(state_.guideShape);
    if (text1_->text().toStdString() != state_.palette.spacing)
        text1_->setText(q(state_.palette.spacing));
    label3_->setText(q(state_.palette.symbolCaption));
    label4_->setText(q(state_.palette.angleCaption));
    check1_->setChecked(state_.palette.replaceCopy);
    refreshing_ = false;
    if (app_.onMainStateChanged) app_.onMainStateChanged();
}

bool FormHSsk::eventFilter(QObject* watched, QEvent* event) {
    if (watched == label3_ && event->type() == QEvent::MouseButtonPress) {
        guarded([&] { hsLabel3Click(app_, state_); });
        return true;
    }
    if (watched == text1_ && spacingBoxEvent(
                                 text1_, event, [&] { guarded([&] { hsSpacingFocus(app_); }); },
                                 [&] {
                                     bool back = false;
                                     guarded([&] { back = hsSpacingLeft(app_, state_); });
                                     return back;
                                 },
                                 [](char16_t c) { return hsSpacingKeyAccepted(c); }))
        return true;
    return QWidget::eventFilter(watched, event);
}

}  // namespace brak

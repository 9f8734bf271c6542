// The CG panel tool window.
#include "panels/ui/kicg_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QEvent>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "common/steps.h"
#include "common/ui/qt_text.h"
#include "core/ui/palette_widgets.h"
#include "panels/ui/model_import_window.h"
#include "panels/ui/panel_list_window.h"

namespace brak {

namespace {

// Builds the CG panel tool column and keeps its widgets in step with KicgWindowState. The
// constructor makes the widgets in top-to-bottom order, connects them, hands the state its dialog
// callbacks and then runs the load logic. User events go to the kicg functions with the control's
// index, and those functions work on the state. refresh() is the way back: it copies the state
// into the widgets and then notifies the main window. Text boxes report through eventFilter when
// they lose focus, and the picture reports there when it is pressed.
const QColor kToolColour(222, 222, 222);
const QColor kGreenColour(206, 255, 206);

using vb::q;

QRadioButton* radio(const char* caption, const QString& name, QWidget* parent, const QColor& c) {
    return stateOption(QString::fromUtf8(caption), name, parent, c);
}

}  // namespace

// tools_ is declared before state_ in the class, so it is already set when state_ is built from
// tools_->cg. The moved-from parameter must not be used here.
FormKicg::FormKicg(App& app, std::shared_ptr<SymbolModeTools> tools, QWidget* parent)
    : PaletteWindow(app, parent), tools_(std::move(tools)), state_(tools_->cg) {
    setObjectName("FormKicg");
    setWindowTitle(QStringLiteral("CG記号"));
    fillBackground(this, kToolColour);
    auto* v = new QVBoxLayout(this);
    // One pixel at the sides: "パネル範囲削除" takes the column's whole width.
    v->setContentsMargins(1, 2, 1, 2);
    v->setSpacing(1);

    // Captions count from 1 and commands_ from 0. A button joins the column when it is made, so
    // the place of each call in the constructor sets its position: 1 at the top, then 3, then 2 at
    // the bottom.
    auto button = [this, v](int k, const char* caption) {
        auto* b = new QPushButton(QString::fromUtf8(caption), this);
        b->setObjectName(QString("Command%1").arg(k));
        v->addWidget(b);
        commands_[size_t(k - 1)] = b;
        return b;
    };
    connect(button(1, "図面記号"), &QPushButton::clicked, this,
            [this] { guarded([&] { kicgSymbolsButton(app_, state_); }); });
    static constexpr const char* kCommands[3] = {"CGパネル入力", "パネル範囲削除",
                                                 "パネル一点削除"};
    for (int k = 0; k < 3; ++k) {
        auto* b = radio(kCommands[k], QString("Option1(%1)").arg(k), this, kToolColour);
        v->addWidget(b);
        // clicked comes from the user and not from setChecked(), so refresh() can set the buttons
        // without starting a command. The other options and check boxes rely on the same rule.
        connect(b, &QRadioButton::clicked, this,
                [this, k] { guarded([&] { kicgCommandClick(app_, state_, k); }); });
        option1_[size_t(k)] = b;
    }

    auto* frame1 = new QGroupBox(this);
    fillBackground(frame1, kGreenColour);
    auto* g1 = new QGridLayout(frame1);
    g1->setContentsMargins(2, 2, 2, 2);
    g1->setVerticalSpacing(0);
    // The position in this table is the kind code that kicgKindClick receives and that refresh()
    // compares with c.kind. It is not the CgPanelKind stored in a panel: index 2 is 3DDXF here,
    // while CgPanelKind 2 is a horizontal panel. Reordering the captions changes what a click
    // means.
    static constexpr const char* kKinds[6] = {"垂直", "水平", "3DDXF", "柱縦", "柱横", "水平三角"};
    for (int k = 0; k < 6; ++k) {
        auto* b = radio(kKinds[k], QString("Option3(%1)").arg(k), frame1, kGreenColour);
        g1->addWidget(b, k, 0);
        connect(b, &QRadioButton::clicked, this,
                [this, k] { guarded([&] { kicgKindClick(app_, state_, k); }); });
        option3_[size_t(k)] = b;
    }
    check1_ = new QCheckBox(QStringLiteral("透明パネル"), frame1);
    check1_->setObjectName("Check1");
    fillBackground(check1_, kGreenColour);
    g1->addWidget(check1_, 6, 0);
    connect(check1_, &QCheckBox::clicked, this,
            [this](bool on) { guarded([&] { kicgTransparentClick(app_, state_, on); }); });
    v->addWidget(frame1);

    auto* frame2 = new QGroupBox(this);
    fillBackground(frame2, kGreenColour);
    auto* g2 = new QGridLayout(frame2);
    g2->setContentsMargins(2, 2, 2, 2);
    g2->setVerticalSpacing(1);
    g2->addWidget(new QLabel(QStringLiteral("基準"), frame2), 0, 0, 1, 2);
    for (int k = 0; k < 2; ++k) {
        auto* b =
            radio(k == 0 ? "床" : "地面", QString("Option2(%1)").arg(k), frame2, kGreenColour);
        g2->addWidget(b, 1, k);
        connect(b, &QRadioButton::clicked, this,
                [this, k] { guarded([&] { kicgReferenceClick(app_, state_, k); }); });
        option2_[size_t(k)] = b;
    }
    v->addWidget(frame2);

    auto* fields = new QGridLayout;
    fields->setVerticalSpacing(1);
    static constexpr const char* kHeights[4] = {"H 1", "H 2", "L 1", "L 2"};
    // Boxes 0 to 3 get a row each with caption and unit. Boxes 4 to 6 are stacked in the single
    // cell of row 4, and refresh() shows at most one of them.
    for (int k = 0; k < 7; ++k) {
        auto* t = new QLineEdit(this);
        t->setObjectName(QString("Text1(%1)").arg(k));
        t->setAlignment(Qt::AlignRight);
        t->setFixedWidth(48);
        t->installEventFilter(this);
        text1_[size_t(k)] = t;
        if (k < 4) {
            heightLabels_[size_t(k)] = new QLabel(QString::fromUtf8(kHeights[k]), this);
            heightUnits_[size_t(k)] = new QLabel(QStringLiteral("mm"), this);
            fields->addWidget(heightLabels_[size_t(k)], k, 0);
            fields->addWidget(t, k, 1);
            fields->addWidget(heightUnits_[size_t(k)], k, 2);
        } else {
            fields->addWidget(t, 4, 1);  // the three width fields share one place
        }
    }
    // Box 6 also reports every keystroke, besides its report on losing focus. textEdited is not
    // sent for setText(), so the writes in refresh() do not come back here.
    connect(text1_[6], &QLineEdit::textEdited, this, [this](const QString& t) {
        guarded([&] { kicgColumnWidthChanged(app_, state_, t.toStdString()); });
    });
    label3_ = new QLabel(this);
    widthUnit_ = new QLabel(QStringLiteral("mm"), this);
    fields->addWidget(label3_, 4, 0);
    fields->addWidget(widthUnit_, 4, 2);
    v->addLayout(fields);

    label10_ = new QLabel(this);
    v->addWidget(label10_);
    picture_ = new QLabel(this);
    picture_->setObjectName("Picture");
    picture_->setFixedSize(96, 72);
    picture_->setFrameShape(QFrame::Box);
    picture_->setAlignment(Qt::AlignCenter);
    // Without this the Window colour that refresh() puts in the palette would not be painted, and
    // the colour swatch would stay invisible.
    picture_->setAutoFillBackground(true);
    picture_->installEventFilter(this);
    v->addWidget(picture_);

    connect(button(3, "一覧・変更"), &QPushButton::clicked, this,
            [this] { guarded([&] { kicgListButton(app_, state_); }); });

    auto* frame3 = new QGroupBox(QStringLiteral("範囲削除対象"), this);
    fillBackground(frame3, kGreenColour);
    auto* g3 = new QGridLayout(frame3);
    g3->setContentsMargins(2, 2, 2, 2);
    g3->setVerticalSpacing(0);
    // This order has its own numbering, used by kicgRangeCheckClick and c.rangeKinds. Index 2 is
    // 水平三角 here but 3DDXF among the kind options above.
    static constexpr const char* kRange[5] = {"垂直", "水平", "水平三角", "3DDXF", "CG柱"};
    for (int k = 0; k < 5; ++k) {
        auto* c = new QCheckBox(QString::fromUtf8(kRange[k]), frame3);
        c->setObjectName(QString("Check2(%1)").arg(k));
        fillBackground(c, kGreenColour);
        g3->addWidget(c, k, 0);
        connect(c, &QCheckBox::clicked, this,
                [this, k](bool on) { guarded([&] { kicgRangeCheckClick(app_, state_, k, on); }); });
        check2_[size_t(k)] = c;
    }
    v->addWidget(frame3);
    connect(button(2, "寸法線表示"), &QPushButton::clicked, this,
            [this] { guarded([&] { kicgDimensionsButton(app_); }); });
    v->addStretch(1);

    // Moving the focus to the first command makes a box being edited lose it, so its text reaches
    // kicgFieldLeft through eventFilter. Pending events are then handled with user input held
    // back, so no click or key gets in before the caller goes on.
    state_.choice.takeFocus = [this] {
        option1_[0]->setFocus();
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
    // A cancelled dialog gives an empty path.
    state_.chooseTexture = [this](const std::string& start) {
        QString path = QFileDialog::getOpenFileName(this, QStringLiteral("テクスチャ画像選択"),
                                                    q(start), QStringLiteral("Windows BMP(*.bmp)"));
        return path.toStdString();
    };
    state_.openPanelList = [this](App& a) { Formkici::showList(a, window()); };
    // model_ is passed by reference and belongs to this window, so what the import dialog leaves
    // in it is there at the next opening.
    state_.openModelWindow = [this](App& a) { FormDXF::showModel(a, model_, window()); };
    // On cancel the result is false and the caller's colour stays untouched.
    state_.chooseColour = [this](Rgb& c) {
        QColor chosen = QColorDialog::getColor(QColor(c.r, c.g, c.b), this);
        if (!chosen.isValid()) return false;
        c = {uint8_t(chosen.red()), uint8_t(chosen.green()), uint8_t(chosen.blue())};
        return true;
    };
    // The tool column's 1590 twips wide, as tall as its rows.
    setFixedSize(1590 / 15, sizeHint().height());
    // The load comes after the widgets and callbacks exist, since the logic may call them.
    // refresh() stands outside the guard and shows the state once, whatever the load did.
    vb::guardEvent(app_.reporter(), [&] { kicgFormLoad(app_, state_); });
    refresh();
}

// The callback captures this window, while the tools are shared and may outlive it, so it is
// cleared first. The unload goes through guardEvent because an exception leaving a destructor ends
// the program.
FormKicg::~FormKicg() {
    tools_->cg.takeFocus = nullptr;
    vb::guardEvent(app_.reporter(), [&] { kicgFormUnload(app_); });
}

void FormKicg::open() {
    guarded([&] { kicgOpen(app_, state_); });
}

// Copies the whole state into the widgets, with refreshing_ set during the writes and dropped
// before the main window is told. A selection value outside a group's indexes matches no button,
// so none of that group is set checked.
void FormKicg::refresh() {
    refreshing_ = true;
    const CgPaletteChoice& c = state_.choice;
    for (int k = 0; k < 3; ++k) option1_[size_t(k)]->setChecked(k == state_.command);
    for (int k = 0; k < 2; ++k) option2_[size_t(k)]->setChecked(k == state_.reference);
    for (int k = 0; k < 6; ++k) option3_[size_t(k)]->setChecked(k == c.kind);
    check1_->setChecked(c.transparent);
    check1_->setEnabled(state_.transparentEnabled);
    for (int k = 0; k < 5; ++k) check2_[size_t(k)]->setChecked(c.rangeKinds[size_t(k)]);
    // Indexed like text1_: the four heights in the order H1, H2, L1, L2, then the three widths
    // that share a cell.
    const std::string* texts[7] = {&state_.heights[0], &state_.heights[1], &state_.heights[2],
                                   &state_.heights[3], &c.width,           &c.gateWidth,
                                   &c.columnWidth};
    for (int k = 0; k < 7; ++k) {
        QLineEdit* t = text1_[size_t(k)];
        // setText() would move the cursor to the end and drop the selection, so a box that already
        // holds the text is left alone.
        if (t->text().toStdString() != *texts[k]) t->setText(q(*texts[k]));
        // With widthField 5, box 5 is visible and boxes 4 and 6 are hidden. With -1 all three are
        // hidden, and the unit label below goes with them.
        const bool shown = k < 4 ? state_.heightShown[size_t(k)] : k == state_.widthField;
        t->setVisible(shown);
        if (k < 4) {
            heightLabels_[size_t(k)]->setVisible(shown);
            heightUnits_[size_t(k)]->setVisible(shown);
        }
    }
    // Replaces the fixed "L 1" caption, as the meaning of that height comes from the state.
    heightLabels_[2]->setText(q(state_.label8));
    label3_->setText(q(state_.label3));
    widthUnit_->setVisible(state_.widthField >= 0 && state_.widthUnitShown);
    label10_->setText(q(state_.label10));
    QPalette p = picture_->palette();
    p.setColor(QPalette::Window, state_.picture == KicgPicture::Colour
                                     ? QColor(c.colour.r, c.colour.g, c.colour.b)
                                     : QColor(255, 255, 255));
    picture_->setPalette(p);
    // The last branch makes a temporary, so the whole expression yields a QImage value. The const
    // reference keeps that value alive to the end of the method.
    const QImage& image = state_.picture == KicgPicture::Texture ? state_.preview
                          : state_.picture == KicgPicture::Model ? state_.modelView
                                                                 : QImage();
    // Two pixels are left for the frame, so the image fits into 94 by 70: one of 400 by 200
    // becomes 94 by 47. A null image clears the label and leaves only its background colour.
    picture_->setPixmap(image.isNull() ? QPixmap()
                                       : QPixmap::fromImage(image.scaled(
                                             picture_->size() - QSize(2, 2), Qt::KeepAspectRatio)));
    refreshing_ = false;
    if (app_.onMainStateChanged) app_.onMainStateChanged();
}

// The press on the picture is consumed here. A FocusOut is only observed and still reaches the
// box, which needs it to end its own editing. When kicgFieldLeft asks for it, the focus goes back
// to the box just left.
bool FormKicg::eventFilter(QObject* watched, QEvent* event) {
    if (watched == picture_ && event->type() == QEvent::MouseButtonPress) {
        guarded([&] {
            if (state_.picture == KicgPicture::Texture) kicgPreviewClick(app_, state_);
            if (state_.picture == KicgPicture::Colour) kicgSwatchClick(app_, state_);
            if (state_.picture == KicgPicture::Model) kicgModelPreviewClick(app_, state_);
        });
        return true;
    }
    for (int k = 0; k < 7; ++k) {
        if (watched != text1_[size_t(k)] || event->type() != QEvent::FocusOut) continue;
        bool back = false;
        const std::string text = text1_[size_t(k)]->text().toStdString();
        guarded([&] { back = kicgFieldLeft(app_, state_, k, text); });
        if (back) text1_[size_t(k)]->setFocus();
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace brak

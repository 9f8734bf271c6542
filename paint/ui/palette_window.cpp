// The tool palette's controls, laid out at their places (15 twips a pixel).
#include "paint/ui/palette_window.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>

#include "common/ui/twips.h"
#include "common/vb_format.h"
#include "paint/colouring.h"
#include "paint/frame_texts.h"
#include "paint/ui/colouring_dialogs.h"
#include "paint/ui/hatch_picker.h"
#include "paint/ui/paint_dialogs.h"

namespace pennwyl {

namespace {

// Twips to pixels.
int px(int twips) {
    return twips / 15;
}
void tint(QWidget* w, QColor c) {
    w->setAutoFillBackground(true);
    QPalette p = w->palette();
    p.setColor(QPalette::Window, c);
    p.setColor(QPalette::Button, c);
    w->setPalette(p);
}

QPixmap lineSample(int width, QSize size) {
    QPixmap pm(size);
    pm.fill(Qt::white);
    QPainter p(&pm);
    p.fillRect(QRect(size.width() / 2 - width / 2, 3, width, size.height() - 6), Qt::black);
    return pm;
}

// Two arrows: the swap of the two colouring colours.
QPixmap swapPicture(QSize size) {
    QPixmap pm(size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setPen(QPen(Qt::black, 1));
    const int w = size.width() - 1, h = size.height() - 1;
    p.drawLine(2, h / 3, w - 2, h / 3);
    p.drawLine(w - 2, h / 3, w - 5, h / 3 - 3);
    p.drawLine(2, 2 * h / 3, w - 2, 2 * h / 3);
    p.drawLine(2, 2 * h / 3, 5, 2 * h / 3 + 3);
    return pm;
}

QPixmap eraserSample(int twips, QSize size) {
    QPixmap pm(size);
    pm.fill(QColor(128, 128, 128));
    QPainter p(&pm);
    int s = px(twips);
    p.fillRect(QRect((size.width() - s) / 2, (size.height() - s) / 2, s, s), Qt::white);
    return pm;
}

}  // namespace

ToolPalette::ToolPalette(PaintState& s, QWidget* parent) : QWidget(parent), s_(s) {
    setObjectName("Picture1");
    setFixedWidth(px(1575));
    setMinimumHeight(px(7560));
    tint(this, QColor(222, 222, 222));
    group_ = new QButtonGroup(this);
    group_->setExclusive(true);
    const char* captions[] = {"範囲選択", "装飾線",   "ハッチング", "部品呼出",
                              "文字入力", "消しゴム", "色吸取",     "範囲拡大"};
    const QRect places[] = {vb::twipsRect(0, 0, 1480, 300),    vb::twipsRect(0, 2250, 1480, 300),
                            vb::twipsRect(0, 3700, 1480, 300), vb::twipsRect(0, 5430, 1480, 300),
                            vb::twipsRect(0, 5730, 1480, 300), vb::twipsRect(0, 6030, 1480, 300),
                            vb::twipsRect(0, 6900, 1095, 300), vb::twipsRect(0, 7230, 1455, 255)};
    for (int i = 0; i < 8; ++i) {
        auto* b = new QRadioButton(QString::fromUtf8(captions[i]), this);
        b->setObjectName(QString("Option1_%1").arg(i));
        b->setGeometry(places[i]);
        tint(b, QColor(222, 222, 222));
        group_->addButton(b, i);
        Option1[size_t(i)] = b;
    }
    connect(group_, &QButtonGroup::idClicked, this, [this](int id) {
        toolButtonClicked(s_, id, hooks);
        refresh();
    });

    Combo1 = new QComboBox(this);
    Combo1->setObjectName("Combo1");
    Combo1->addItems({"四角", "楕円", "多角形", "ﾌﾘｰﾊﾝﾄﾞ", "自動"});
    Combo1->setGeometry(vb::twipsRect(240, 320, 1095, 300));
    connect(Combo1, &QComboBox::activated, this, [this](int i) {
        selectionShapeChosen(s_, i, hooks);
        refresh();
    });
    Check2 = new QCheckBox("保護領域", this);
    Check2->setObjectName("Check2");
    Check2->setGeometry(vb::twipsRect(240, 620, 1215, 280));
    Check2->setEnabled(false);
    tint(Check2, QColor(222, 222, 222));
    connect(Check2, &QCheckBox::toggled, this, [this](bool on) {
        s_.palette.protectArea = on;
        // Ticked: the polygon shape, as if chosen in the list, which is then disabled.
        if (on) selectionShapeChosen(s_, 2, hooks);
        refresh();
    });

    auto* frame4 = new QGroupBox(this);
    frame4->setGeometry(vb::twipsRect(120, 860, 1335, 1365));
    tint(frame4, QColor(206, 255, 206));
    Command1 = new QPushButton("着色実行", frame4);
    Command1->setObjectName("Command1");
    Command1->setGeometry(vb::twipsRect(120, 160, 1095, 300));
    Check1 = new QCheckBox("背面着色", frame4);
    Check1->setObjectName("Check1");
    Check1->setGeometry(vb::twipsRect(120, 480, 1095, 255));
    tint(Check1, QColor(206, 255, 206));
    Image3 = new QLabel(frame4);
    Image3->setObjectName("Image3");
    Image3->setGeometry(vb::twipsRect(75, 1035, 255, 255));
    Image3->setPixmap(swapPicture(Image3->size()));
    Image3->installEventFilter(this);
    connect(Check1, &QCheckBox::toggled, this, [this](bool on) { s_.palette.paintBehind = on; });

    auto* frame1 = new QGroupBox(this);
    frame1->setGeometry(vb::twipsRect(120, 2450, 1360, 1240));
    tint(frame1, QColor(206, 206, 255));
    Combo2 = new QComboBox(frame1);
    Combo2->setObjectName("Combo2");
    Combo2->addItems({"直線", "四角", "楕円", "自由線"});
    Combo2->setGeometry(vb::twipsRect(120, 120, 1095, 300));
    connect(Combo2, &QComboBox::activated, this, [this](int i) {
        s_.palette.lineShape = i;
        if (s_.ToolState > kNothingPending) s_.ToolState = kNothingPending;
        lineWidthClicked(s_, s_.palette.lineWidth, hooks);
        refresh();
    });
    const int widthLefts[] = {75, 315, 555, 795, 1035}, widthW[] = {240, 240, 240, 255, 255};
    for (int i = 0; i < 5; ++i) {
        auto* l = new QLabel(frame1);
        l->setObjectName(QString("Image1_%1").arg(i));
        l->setGeometry(vb::twipsRect(widthLefts[i], 480, widthW[i], 375));
        l->setPixmap(lineSample(i + 1, l->size() - QSize(2, 2)));
        l->installEventFilter(this);
        Image1[size_t(i)] = l;
    }
    auto* lineLabel = new QLabel("線色", frame1);
    lineLabel->setGeometry(vb::twipsRect(240, 930, 600, 255));

    auto* frame2 = new QGroupBox(this);
    frame2->setGeometry(vb::twipsRect(120, 3950, 1360, 1480));
    tint(frame2, QColor(206, 206, 255));
    Check3 = new QCheckBox("枠", frame2);
    Check3->setObjectName("Check3");
    Check3->setGeometry(vb::twipsRect(720, 120, 600, 255));
    tint(Check3, QColor(206, 206, 255));
    connect(Check3, &QCheckBox::toggled, this, [this](bool on) { s_.palette.hatchFrame = on; });
    for (int i = 0; i < 7; ++i) {
        auto* l = new QLabel(frame2);
        l->setObjectName(QString("Picture2_%1").arg(i));
        l->setGeometry(vb::twipsRect(120, 120, 540, 420));
        l->setFrameShape(QFrame::Box);
        l->setVisible(false);
        l->installEventFilter(this);
        Picture2[size_t(i)] = l;
    }
    auto* hatchLabel = new QLabel("線色", frame2);
    hatchLabel->setGeometry(vb::twipsRect(600, 630, 600, 255));
    const char* counts[] = {"横線数", "縦線数"};
    for (int i = 0; i < 2; ++i) {
        auto* cap = new QLabel(QString::fromUtf8(counts[i]), frame2);
        cap->setGeometry(vb::twipsRect(120, 1200 - i * 270, 720, 255));
        auto* t = new QLineEdit("10", frame2);
        t->setObjectName(QString("Text1_%1").arg(i));
        t->setMaxLength(3);
        t->setGeometry(vb::twipsRect(840, 1180 - i * 270, 435, 285));
        connect(t, &QLineEdit::textChanged, this, [this, i](const QString& v) {
            (i == 0 ? s_.palette.hatchRows : s_.palette.hatchColumns) = v.toStdString();
            // A count from 1 to 99 shows at once on an open hatch area.
            const double n = vb::Val(v.toStdString());
            if (n > 0 && n < 100 && s_.ToolState == kHatchAreaPending && hooks.DspRst)
                hooks.DspRst();
        });
        Text1[size_t(i)] = t;
    }

    auto* frame3 = new QGroupBox(this);
    frame3->setGeometry(vb::twipsRect(120, 6300, 1335, 580));
    tint(frame3, QColor(206, 206, 255));
    const int sizes[] = {60, 90, 120};
    for (int i = 0; i < 3; ++i) {
        auto* l = new QLabel(frame3);
        l->setObjectName(QString("Image2_%1").arg(i));
        l->setGeometry(vb::twipsRect(120 + 360 * i, 120, 375, 375));
        l->setPixmap(eraserSample(sizes[i], l->size() - QSize(2, 2)));
        l->installEventFilter(this);
        Image2[size_t(i)] = l;
    }

    // Three buttons' places reach into the frame laid out below them, which is drawn over them
    // and would hide the lower part of the caption: such a button ends where its frame begins.
    for (QRadioButton* b : Option1)
        for (const QGroupBox* f : {frame1, frame2, frame3, frame4})
            if (b->y() < f->y() && b->geometry().intersects(f->geometry()))
                b->resize(b->width(), f->y() - b->y());

    const QRect boxes[] = {vb::twipsRect(840, 900, 375, 255), vb::twipsRect(200, 600, 300, 300),
                           vb::twipsRect(1080, 6900, 375, 300), vb::twipsRect(80, 800, 375, 255),
                           vb::twipsRect(360, 1060, 375, 255)};
    QWidget* owners[] = {frame1, frame2, this, frame4, frame4};
    for (int i = 0; i < 5; ++i) {
        auto* l = new QLabel(owners[i]);
        l->setObjectName(QString("Picture3_%1").arg(i));
        l->setGeometry(boxes[i]);
        l->setFrameShape(QFrame::Box);
        l->setAutoFillBackground(true);
        l->installEventFilter(this);
        Picture3[size_t(i)] = l;
    }
    // The swatch of the colouring colours.
    LEAD2 = new QLabel(frame4);
    LEAD2->setObjectName("LEAD2");
    LEAD2->setGeometry(vb::twipsRect(640, 750, 600, 600));
    LEAD2->setFrameShape(QFrame::Box);
    LEAD2->installEventFilter(this);

    Combo2->setCurrentIndex(0);
    Combo1->setCurrentIndex(0);
    selectTool(0);
    s_.CurTool = kToolSelect;
    s_.SelShape = 1;
    s_.HachKind = 3;
    refresh();
}

void ToolPalette::refresh() {
    for (int i = 0; i < 5; ++i) {
        QPalette p = Picture3[size_t(i)]->palette();
        p.setColor(QPalette::Window, QColor(s_.palette.colors[size_t(i)]));
        Picture3[size_t(i)]->setPalette(p);
        Image1[size_t(i)]->setFrameShape(i == s_.palette.lineWidth ? QFrame::Box : QFrame::NoFrame);
    }
    for (int i = 0; i < 3; ++i)
        Image2[size_t(i)]->setFrameShape(i == s_.palette.eraserSize ? QFrame::Box
                                                                    : QFrame::NoFrame);
    for (int i = 0; i < 7; ++i)
        Picture2[size_t(i)]->setPixmap(hatchSample(i, Picture2[size_t(i)]->size() - QSize(2, 2), 4,
                                                   QColor(s_.palette.colors[1])));
    if (s_.CurTool >= 1 && s_.CurTool <= 8) {
        QSignalBlocker block(group_);
        Option1[size_t(s_.CurTool - 1)]->setChecked(true);
    }
    Command1->setEnabled(s_.palette.colourRunEnabled);
    {
        QSignalBlocker block(Check2);
        Check2->setChecked(s_.palette.protectArea);
    }
    Check2->setEnabled(s_.palette.protectAreaEnabled);
    Combo1->setEnabled(!s_.palette.protectArea);
    Combo1->setCurrentIndex(s_.palette.selShape);
    Combo2->setCurrentIndex(s_.palette.lineShape);
}

void ToolPalette::PatDsp() {
    const QImage tile = patternTile(s_);
    const FillColours colours{s_.palette.colors[3], s_.palette.colors[4], &tile};
    // A solid swatch shows the first colour whatever its gradation.
    LEAD2->setPixmap(
        QPixmap::fromImage(colouringSample(LEAD2->size() - QSize(2, 2), s_.palette.colourStyle,
                                           s_.palette.gradientStyle, colours, s_.CurBits)));
}

void ToolPalette::fiload() {
    std::optional<std::string> path = askOpenFile(
        window(), QStringLiteral("ﾊﾟﾀｰﾝ選択"), s_.PatternDir, s_.PatternFile, partImageFilters());
    if (!path) return;
    s_.PatternFile = *path;
    s_.PatternDir = TrimToFolder(*path);
}

void ToolPalette::colouringSettings() {
    TkpPaset dialog(
        s_, [this] { fiload(); }, window());
    if (dialog.exec() == QDialog::Accepted) PatDsp();
}

void ToolPalette::hatchPicker() {
    TkpHach picker(QColor(s_.palette.colors[1]), window());
    picker.exec();
    if (picker.chosen >= 0) {
        s_.HachKind = picker.chosen;
        showHatchSample();
    }
    if (s_.ToolState == kHatchAreaPending && hooks.DspRst) hooks.DspRst();
}

void ToolPalette::selectTool(int index) {
    QRadioButton* b = Option1[size_t(index)];
    if (b->isChecked() && s_.CurTool == index + 1) return;
    b->setChecked(true);
    toolButtonClicked(s_, index, hooks);
    refresh();
}

void ToolPalette::resetTools() {
    group_->setExclusive(false);
    for (QRadioButton* b : Option1) b->setChecked(false);
    group_->setExclusive(true);
    ResetTools(s_);
}

void ToolPalette::showHatchSample() {
    const int k = std::clamp(s_.HachKind, 0, 6);
    if (Picture2[size_t(k)]->isVisible()) return;
    for (QLabel* l : Picture2) l->setVisible(false);
    Picture2[size_t(k)]->setVisible(true);
}

void ToolPalette::colourBoxClicked(int index) {
    if (takesPickedColour(s_, index)) {
        setBoxColour(s_, index, s_.palette.colors[2], hooks);
    } else {
        std::optional<QColor> c = askColour(window(), QColor(s_.palette.colors[size_t(index)]));
        if (!c) return;
        setBoxColour(s_, index, c->rgb(), hooks);
    }
    refresh();
}

bool ToolPalette::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::MouseButtonRelease) {
        for (int i = 0; i < 5; ++i)
            if (o == Image1[size_t(i)]) {
                lineWidthClicked(s_, i, hooks);
                refresh();
                return true;
            }
        for (int i = 0; i < 3; ++i)
            if (o == Image2[size_t(i)]) {
                eraserSizeClicked(s_, i, hooks);
                refresh();
                return true;
            }
        for (int i = 0; i < 5; ++i)
            if (o == Picture3[size_t(i)]) {
                colourBoxClicked(i);
                return true;
            }
        for (QLabel* l : Picture2)
            if (o == l) {
                hatchPicker();
                return true;
            }
        if (o == LEAD2) {
            colouringSettings();
            return true;
        }
        if (o == Image3) {
            std::swap(s_.palette.colors[3], s_.palette.colors[4]);
            PatDsp();
            refresh();
            return true;
        }
    }
    return QWidget::eventFilter(o, e);
}

}  // namespace pennwyl

// 着色設定 and the gradation picker.
#include "paint/ui/colouring_dialogs.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "paint/colouring.h"

namespace pennwyl {

namespace {

const QColor kDialogGrey(222, 222, 222);

void greyAndCentre(QDialog* d) {
    QPalette p = d->palette();
    p.setColor(QPalette::Window, kDialogGrey);
    d->setPalette(p);
    d->setAutoFillBackground(true);
    d->adjustSize();
    if (QScreen* screen = QGuiApplication::primaryScreen())
        d->move(screen->availableGeometry().center() - d->rect().center());
}

}  // namespace

QImage patternTile(PaintState& s) {
    return s.patternTiles.tile(s.PatternFile, s.CurBits ? s.CurBits : 24);
}

TkpPaset::TkpPaset(PaintState& s, std::function<void()> chooseFile, QWidget* parent)
    : QDialog(parent), s_(s), chooseFile_(std::move(chooseFile)) {
    setObjectName("TkpPaset");
    setWindowTitle(QStringLiteral("着色設定"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    Combo1 = new QComboBox;
    Combo1->setObjectName("Combo1");
    Combo1->addItems(
        {QStringLiteral("純色"), QStringLiteral("パターン"), QStringLiteral("ｸﾞﾗﾃﾞｰｼｮﾝ")});
    Combo2 = new QComboBox;
    Combo2->setObjectName("Combo2");
    Combo2->addItems({QStringLiteral("不透明"), QStringLiteral("半透明")});
    Command3 = new QPushButton(QStringLiteral("ﾊﾟﾀｰﾝ選択"));
    Command3->setObjectName("Command3");
    Command4 = new QPushButton(QStringLiteral("ｸﾞﾗﾃﾞｰｼｮﾝ選択"));
    Command4->setObjectName("Command4");
    Command1 = new QPushButton(QStringLiteral("O K"));
    Command1->setObjectName("Command1");
    Command2 = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"));
    Command2->setObjectName("Command2");
    LEAD1 = new QLabel;
    LEAD1->setObjectName("LEAD1");
    LEAD1->setFixedSize(1920 / 15, 1920 / 15);
    auto* left = new QVBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{Combo1, Combo2, Command3, Command4})
        left->addWidget(w);
    left->addStretch(1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Command1);
    buttons->addWidget(Command2);
    left->addLayout(buttons);
    auto* row = new QHBoxLayout(this);
    row->addLayout(left);
    row->addWidget(LEAD1, 0, Qt::AlignTop);

    // The dialog's copy of the swatch's setting, shown in the lists.
    GradientStyle = s_.palette.gradientStyle;
    StyleFlag = s_.palette.styleFlag;
    ColourStyle = s_.palette.colourStyle;
    const int code = ColourStyle;
    if (code == 0 || (code >= 2 && code <= 6)) {
        Combo1->setCurrentIndex(fillKind(code) == FillKind::Pattern     ? 1
                                : fillKind(code) == FillKind::Gradation ? 2
                                                                        : 0);
        Combo2->setCurrentIndex(isHalfTransparent(code) ? 1 : 0);
        Command3->setEnabled(Combo1->currentIndex() == 1);
        Command4->setEnabled(Combo1->currentIndex() == 2);
    }
    connect(Combo1, &QComboBox::activated, this, [this] { kindOrOpacityChosen(true); });
    connect(Combo2, &QComboBox::activated, this, [this] { kindOrOpacityChosen(false); });
    connect(Command1, &QPushButton::clicked, this, [this] {
        s_.palette.gradientStyle = GradientStyle;
        s_.palette.colourStyle = ColourStyle;
        s_.palette.styleFlag = StyleFlag;
        accept();
    });
    connect(Command2, &QPushButton::clicked, this, &QDialog::reject);
    connect(Command3, &QPushButton::clicked, this, [this] {
        if (chooseFile_) chooseFile_();
        PaDsp();
    });
    connect(Command4, &QPushButton::clicked, this, [this] {
        TkpGrset picker(s_, this);
        picker.exec();
        if (picker.chosen) {
            GradientStyle = picker.chosen;
            PaDsp();
        }
    });
    greyAndCentre(this);
    PaDsp();
}

void TkpPaset::kindOrOpacityChosen(bool kind) {
    const int k = Combo1->currentIndex();
    if (k >= 0) {
        ColourStyle = colourStyleOf(k, Combo2->currentIndex() == 0 ? 0 : 1);
        StyleFlag = ColourStyle == kSolidOpaque ? 0 : 1;
        if (kind) {
            Command3->setEnabled(k == 1);
            Command4->setEnabled(k == 2);
        }
    }
    PaDsp();
}

void TkpPaset::PaDsp() {
    // The kind comes from the list: an index of none counts as solid.
    const int k = Combo1->currentIndex();
    const bool half = Combo2->currentIndex() != 0;
    const int code = colourStyleOf(k < 0 ? 0 : k, half ? 1 : 0);
    const QImage tile = patternTile(s_);
    FillColours colours{s_.palette.colors[3], s_.palette.colors[4], &tile};
    LEAD1->setPixmap(QPixmap::fromImage(
        colouringSample(LEAD1->size(), code, GradientStyle, colours, s_.CurBits)));
}

TkpGrset::TkpGrset(const PaintState& s, QWidget* parent) : QDialog(parent) {
    setObjectName("TkpGrset");
    setWindowTitle(QStringLiteral("ｸﾞﾗﾃﾞｰｼｮﾝ選択"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    auto* grid = new QGridLayout;
    grid->setSpacing(0);
    const FillColours colours{s.palette.colors[3], s.palette.colors[4], nullptr};
    const QSize cell(840 / 15, 840 / 15);
    for (size_t i = 0; i < kGradientStyles.size(); ++i) {
        auto* b = new QPushButton;
        b->setObjectName(QString("LEAD%1").arg(i));
        b->setFixedSize(cell);
        b->setIconSize(cell - QSize(4, 4));
        b->setIcon(QPixmap::fromImage(colouringSample(cell - QSize(4, 4), kGradationOpaque,
                                                      kGradientStyles[i], colours, s.CurBits)));
        b->setFlat(true);
        const int style = kGradientStyles[i];
        connect(b, &QPushButton::clicked, this, [this, style] {
            chosen = style;
            accept();
        });
        grid->addWidget(b, int(i / 6), int(i % 6));
        cells[i] = b;
    }
    Command1 = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"));
    Command1->setObjectName("Command1");
    connect(Command1, &QPushButton::clicked, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(Command1, 0, Qt::AlignHCenter);
    greyAndCentre(this);
}

}  // namespace pennwyl

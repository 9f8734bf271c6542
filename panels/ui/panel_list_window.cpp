// The CG panel list, change and move dialogs.
#include "panels/ui/panel_list_window.h"

#include <QColorDialog>
#include <QEvent>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "common/steps.h"
#include "common/ui/qt_text.h"
#include "common/ui/text_room.h"
#include "common/ui/twips.h"
#include "core/ui/palette_widgets.h"
#include "panels/cg_panel_display.h"
#include "panels/imaging_control.h"

namespace brak {

namespace {

const QColor kNumberColour(192, 255, 192);  // &H00C0FFC0
const QColor kUpperColour(255, 255, 192);   // &H00C0FFFF
const QColor kMoveColour(192, 255, 192);

using vb::q;

QLabel* cell(QWidget* parent, const QRect& r, Qt::Alignment align, const QColor* back = nullptr) {
    auto* l = new QLabel(parent);
    l->setGeometry(r);
    l->setFrameShape(QFrame::Box);
    l->setAlignment(align | Qt::AlignVCenter);
    if (back) fillBackground(l, *back);
    return l;
}

// A label whose size follows its text, at a place in twips.
QPushButton* button(QWidget* parent, const char* text, const QRect& r, const QString& name) {
    auto* b = new QPushButton(QString::fromUtf8(text), parent);
    b->setObjectName(name);
    b->setGeometry(r);
    return b;
}

// A picture shown whole inside its cell.
void showImage(QLabel* cell, const QImage& image) {
    if (image.isNull()) {
        cell->setPixmap(QPixmap());
        return;
    }
    const QSize room = cell->contentsRect().size();
    cell->setPixmap(QPixmap::fromImage(image.scaled(room, Qt::KeepAspectRatio)));
}

void showColour(QLabel* cell, Rgb c) {
    cell->setPixmap(QPixmap());
    fillBackground(cell, QColor(c.r, c.g, c.b));
}

// The picture of a row or of the change dialog by its kind; white behind a picture.
void showPanelPicture(App& app, QLabel* cell, const PanelPicture& p) {
    if (p.kind == PanelPicture::Colour) return showColour(cell, p.colour);
    fillBackground(cell, Qt::white);
    if (p.kind == PanelPicture::None || p.path.empty()) return showImage(cell, {});
    showImage(cell,
              loadPanelCellPicture(app, p.path, p.kind == PanelPicture::Model ? p.rotation : 0));
}

}  // namespace

void runModal(QDialog& dialog) {
    dialog.setWindowModality(Qt::ApplicationModal);
    QEventLoop loop;
    QObject::connect(&dialog, &QDialog::finished, &loop, &QEventLoop::quit);
    dialog.show();
    loop.exec(QEventLoop::DialogExec);
}

// Formkici -------------------------------------------------------------------------------

template <class F>
void Formkici::guarded(F&& f) {
    vb::guardEvent(app_.reporter(), f);
}

Formkici::Formkici(App& app, QWidget* parent) : QDialog(parent), app_(app) {
    setObjectName("Formkici");
    setWindowTitle(QStringLiteral("CGパネル一覧・変更"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(6390 / 15, 3720 / 15);
    const Qt::Alignment centre = Qt::AlignHCenter, right = Qt::AlignRight;
    static constexpr int kColumnX[6] = {1440, 2160, 2880, 3600, 4320, 5040};
    static constexpr const char* kUpper[6] = {"座標X1", "座標X2", "座標X3",
                                              "H1(mm)", "H2(mm)", "幅"};
    static constexpr const char* kLower[5] = {"      Y1", "      Y2", "      Y3", "L1(mm)",
                                              "L2(mm)"};
    for (int row = 0; row <= 5; ++row) {
        const int y = row == 0 ? 240 : 720 + 480 * (row - 1);
        const Qt::Alignment a = row == 0 ? centre : right;
        auto& l = labels_[size_t(row)];
        l[0] =
            cell(this, vb::twipsRect(120, y, 375, 495), row == 0 ? centre : right, &kNumberColour);
        const QColor white(255, 255, 255);
        l[1] = cell(this, vb::twipsRect(480, y, 975, 495), row == 0 ? centre : Qt::AlignLeft,
                    row == 1 ? &white : nullptr);
        for (int c = 0; c < 6; ++c) {
            l[size_t(2 + 2 * c)] =
                cell(this, vb::twipsRect(kColumnX[c], y, 735, 255), a, &kUpperColour);
            if (c < 5)
                l[size_t(3 + 2 * c)] = cell(this, vb::twipsRect(kColumnX[c], y + 240, 735, 255), a);
        }
        for (int c = 1; c <= 13; ++c)
            l[size_t(c - 1)]->setObjectName(QString("Label%1(%2)").arg(c).arg(row));
        if (row == 0) {
            l[0]->setText(QStringLiteral("No."));
            l[1]->setText(QStringLiteral("種類"));
            for (int c = 0; c < 6; ++c) l[size_t(2 + 2 * c)]->setText(QString::fromUtf8(kUpper[c]));
            for (int c = 0; c < 5; ++c) l[size_t(3 + 2 * c)]->setText(QString::fromUtf8(kLower[c]));
            cell(this, vb::twipsRect(5040, 480, 735, 255), centre)->setObjectName("Label14");
            continue;
        }
        // Values as long as the boxes of the change dialog can make them.
        for (int c = 2; c < 13; ++c) vb::reserveText(l[size_t(c)], {QStringLiteral("-999999")});
        vb::reserveText(l[1], {QStringLiteral("垂直透明"), QStringLiteral("水平三角")});
        vb::reserveText(l[0], {QStringLiteral("2999")});
        auto* b = button(this, "変更", vb::twipsRect(5040, y + 240, 735, 255),
                         QString("Command5(%1)").arg(row));
        connect(b, &QPushButton::clicked, this, [this, row] { Command5_Click(row); });
        change_[size_t(row - 1)] = b;
        auto* pic = cell(this, vb::twipsRect(5760, y, 495, 495), centre);
        pic->setObjectName(QString("LEAD1(%1)").arg(row - 1));
        pictures_[size_t(row - 1)] = pic;
    }
    commands_[0] = button(this, "先頭", vb::twipsRect(240, 3240, 735, 375), "Command1");
    commands_[1] = button(this, "前へ", vb::twipsRect(1200, 3240, 735, 375), "Command2");
    commands_[2] = button(this, "次へ", vb::twipsRect(2160, 3240, 855, 375), "Command3");
    commands_[3] = button(this, "閉じる", vb::twipsRect(5040, 3240, 1215, 375), "Command4");
    connect(commands_[0], &QPushButton::clicked, this, [this] {
        guarded([&] { panelListFirst(app_.s); });
        CgPanelListShow();
    });
    connect(commands_[1], &QPushButton::clicked, this, [this] {
        guarded([&] { panelListPrevious(app_.s); });
        CgPanelListShow();
    });
    connect(commands_[2], &QPushButton::clicked, this, [this] {
        guarded([&] { panelListNext(app_.s); });
        CgPanelListShow();
    });
    connect(commands_[3], &QPushButton::clicked, this, [this] { accept(); });
    vb::fitToText(this);
    setFixedSize(size());
    app_.s.PickPhase = 0;
    CgPanelListShow();
}

Formkici::~Formkici() = default;

void Formkici::showList(App& app, QWidget* parent) {
    Formkici list(app, parent);
    runModal(list);
}

void Formkici::done(int result) {
    app_.s.PickPhase = 0;
    QDialog::done(result);
}

void Formkici::CgPanelListShow() {
    guarded([&] {
        page_ = panelListPage(app_.s);
        for (int i = 1; i <= 5; ++i) {
            const PanelRow& row = page_.rows[size_t(i - 1)];
            auto& l = labels_[size_t(i)];
            l[0]->setText(q(row.number));
            l[1]->setText(q(row.kind));
            for (int c = 0; c < 11; ++c) l[size_t(c + 2)]->setText(q(row.cells[size_t(c)]));
            change_[size_t(i - 1)]->setEnabled(row.filled);
            QLabel* pic = pictures_[size_t(i - 1)];
            pic->setVisible(row.filled);
            if (row.filled) showPanelPicture(app_, pic, row.picture);
        }
        commands_[0]->setEnabled(page_.first);
        commands_[1]->setEnabled(page_.previous);
        commands_[2]->setEnabled(page_.next);
    });
}

void Formkici::Command5_Click(int row) {
    const int base = app_.s.PickPhase;
    app_.s.PickPhase = base + row;
    {
        Formkicisy change(app_, this, parentWidget());
        change.exec();
    }
    app_.s.PickPhase = base;
    CgPanelListShow();
    show();
}

// Formkicisy -----------------------------------------------------------------------------

template <class F>
void Formkicisy::guarded(F&& f) {
    vb::guardEvent(app_.reporter(), f);
}

Formkicisy::Formkicisy(App& app, QWidget* list, QWidget* parent) : QDialog(parent), app_(app) {
    setObjectName("Formkicisy");
    setWindowTitle(QStringLiteral("CGパネル変更"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    resize(4350 / 15, 2385 / 15);
    vb::twipsLabel(this, "No.", 100, 180);
    number_ = cell(this, vb::twipsRect(360, 120, 495, 255), Qt::AlignLeft);
    number_->setObjectName("Label1");
    vb::reserveText(number_, {QStringLiteral("2999")});
    vb::twipsLabel(this, "種類", 1000, 165);
    kindName_ = cell(this, vb::twipsRect(1440, 120, 1335, 255), Qt::AlignLeft);
    kindName_->setObjectName("Label2");
    vb::twipsLabel(this, "高さ", 120, 525);
    struct BoxPlace {
        const char* name;
        int cx, cy, bx, by, ux, uy;
    };
    // Text1(0 … 4): H1, L1, H2, L2, 幅.
    static constexpr BoxPlace kBoxes[5] = {{"H1", 480, 520, 720, 480, 1320, 600},
                                           {"L1", 480, 760, 720, 720, 1320, 840},
                                           {"H2", 1680, 520, 1920, 480, 2520, 600},
                                           {"L2", 1680, 760, 1920, 720, 2520, 840},
                                           {"幅", 240, 1005, 720, 960, 1320, 1080}};
    std::array<QLabel*, 5> captions{}, units{};
    for (int k = 0; k < 5; ++k) {
        const BoxPlace& b = kBoxes[k];
        captions[size_t(k)] = vb::twipsLabel(this, b.name, b.cx, b.cy);
        auto* t = new QLineEdit(this);
        t->setObjectName(QString("Text1(%1)").arg(k));
        t->setGeometry(vb::twipsRect(b.bx, b.by, 615, 270));
        t->setAlignment(Qt::AlignRight);
        t->setMaxLength(6);
        vb::reserveText(t, {QStringLiteral("-99999")});
        boxes_[size_t(k)] = t;
        units[size_t(k)] = vb::twipsLabel(this, "mm", b.ux, b.uy);
    }
    apply_ = button(this, "摘要", vb::twipsRect(1800, 1040, 855, 375), "Command1");
    auto* note = vb::twipsLabel(this, "※高さは地面から", 360, 1260);
    QFont small = note->font();
    small.setPointSizeF(8.25);
    note->setFont(small);
    note->adjustSize();
    QPalette red = note->palette();
    red.setColor(QPalette::WindowText, QColor(255, 0, 0));
    note->setPalette(red);
    static constexpr const char* kCorners[3] = {"座標1", "座標2", "座標3"};
    for (int k = 0; k < 3; ++k) {
        corners_[size_t(k)] = vb::twipsLabel(this, kCorners[k], 120, 1485 + 240 * k);
        auto* v = new QLabel(this);
        v->setGeometry(vb::twipsRect(720, 1485 + 240 * k, 1275, 255));
        v->setObjectName(QString("Label7(%1)").arg(k + 3));
        vb::reserveText(v, {QStringLiteral("-999999,-999999")});
        corners_[size_t(k + 3)] = v;
    }
    picture_ = cell(this, vb::twipsRect(3000, 120, 1215, 1215), Qt::AlignCenter);
    picture_->setObjectName("LEAD1");
    picture_->installEventFilter(this);
    move_ = button(this, "移動", vb::twipsRect(2520, 1440, 735, 375), "Command3");
    remove_ = button(this, "削除", vb::twipsRect(3480, 1440, 735, 375), "Command4");
    cancel_ = button(this, "中止", vb::twipsRect(2520, 1920, 1695, 375), "Command2");
    // Enter in a box presses no button, as in the other small dialogs of the program.
    for (QPushButton* b : findChildren<QPushButton*>()) b->setAutoDefault(false);
    vb::fitToText(this);
    setFixedSize(size());

    connect(apply_, &QPushButton::clicked, this, [this] {
        for (int k = 0; k < 5; ++k)
            view_.boxes[size_t(k)] = boxes_[size_t(k)]->text().toStdString();
        guarded([&] { panelChangeApply(app_, view_); });
        accept();
    });
    connect(cancel_, &QPushButton::clicked, this, [this] { reject(); });
    connect(move_, &QPushButton::clicked, this, [this] {
        {
            Formkicimv mover(app_, this);
            mover.exec();
        }
        guarded([&] { CgPanelDspSy(app_); });
    });
    connect(remove_, &QPushButton::clicked, this, [this] {
        bool gone = false;
        guarded([&] { gone = panelChangeDelete(app_); });
        if (gone) accept();
    });

    guarded([&] { view_ = panelChangeLoad(app_); });
    number_->setText(q(view_.number));
    kindName_->setText(q(view_.kindName));
    for (int k = 0; k < 5; ++k) {
        const bool shown = view_.boxShown[size_t(k)];
        boxes_[size_t(k)]->setText(q(view_.boxes[size_t(k)]));
        boxes_[size_t(k)]->setVisible(shown);
        captions[size_t(k)]->setVisible(shown);
        units[size_t(k)]->setVisible(shown);
    }
    corners_[3]->setText(q(view_.corners[0]));
    corners_[4]->setText(q(view_.corners[1]));
    corners_[5]->setText(q(view_.corners[2]));
    corners_[1]->setVisible(view_.secondCorner);
    corners_[4]->setVisible(view_.secondCorner);
    corners_[2]->setVisible(view_.thirdCorner);
    corners_[5]->setVisible(view_.thirdCorner);
    showPicture();
    if (list) list->hide();
}

void Formkicisy::showPicture() {
    guarded([&] { showPanelPicture(app_, picture_, view_.picture); });
}

void Formkicisy::done(int result) {
    if (!unloaded_) {
        unloaded_ = true;
        guarded([&] { panelRedraw(app_, false); });
    }
    QDialog::done(result);
}

bool Formkicisy::eventFilter(QObject* watched, QEvent* event) {
    if (watched == picture_ && event->type() == QEvent::MouseButtonPress) {
        if (view_.picture.kind == PanelPicture::Colour)
            colourClick();
        else
            textureClick();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void Formkicisy::textureClick() {
    bool allowed = false;
    guarded([&] { allowed = panelTextureChangeAllowed(app_, view_); });
    if (!allowed) return;
    QFileDialog d(this, QStringLiteral("テクスチャ画像選択"));
    d.setOption(QFileDialog::DontUseNativeDialog);
    d.setFileMode(QFileDialog::ExistingFile);
    d.setAcceptMode(QFileDialog::AcceptOpen);
    d.setNameFilter(QStringLiteral("Windows BMP(*.bmp)"));
    const QFileInfo start(q(app_.s.CgWallBmp));
    if (!app_.s.CgWallBmp.empty()) {
        d.setDirectory(start.path());
        d.selectFile(start.fileName());
    }
    if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty()) return;
    const std::string chosen = d.selectedFiles().first().toStdString();
    view_.picture.kind = PanelPicture::Texture;
    view_.picture.path = chosen;
    showPicture();
    app_.s.CgWallBmp = chosen;
}

void Formkicisy::colourClick() {
    const Rgb c = view_.picture.colour;
    const QColor chosen = QColorDialog::getColor(QColor(c.r, c.g, c.b), this);
    if (!chosen.isValid()) return;
    view_.picture.colour = {uint8_t(chosen.red()), uint8_t(chosen.green()), uint8_t(chosen.blue())};
    showPicture();
}

// Formkicimv -----------------------------------------------------------------------------

Formkicimv::Formkicimv(App& app, QWidget* parent) : QDialog(parent), app_(app) {
    setObjectName("Formkicimv");
    setWindowTitle(QStringLiteral("配置位置移動"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    resize(3240 / 15, 1920 / 15);
    fillBackground(this, kMoveColour);
    struct Place {
        const char* caption;
        int x, y;
    };
    static constexpr Place kButtons[4] = {{"上移動\r↑", 1120, 0},
                                          {"左移動←", 120, 600},
                                          {"→右移動", 2160, 600},
                                          {"↓\r下移動", 1120, 1200}};
    for (int k = 0; k < 4; ++k) {
        // The two-line captions: a carriage return between the parts, shown as a line break.
        QString text = QString::fromUtf8(kButtons[k].caption);
        text.replace('\r', '\n');
        auto* b = new QPushButton(text, this);
        b->setObjectName(QString("Command1(%1)").arg(k));
        b->setGeometry(vb::twipsRect(kButtons[k].x, kButtons[k].y, 975, 615));
        connect(b, &QPushButton::clicked, this, [this, k] {
            const std::string d = distance_->text().toStdString();
            vb::guardEvent(app_.reporter(), [&] { panelMove(app_, k, d); });
            accept();
        });
        buttons_[size_t(k)] = b;
    }
    vb::twipsLabel(this, "移動寸法", 1280, 680);
    distance_ = new QLineEdit(QStringLiteral("0"), this);
    distance_->setObjectName("Text1");
    distance_->setGeometry(vb::twipsRect(1160, 920, 735, 270));
    distance_->setAlignment(Qt::AlignRight);
    distance_->setMaxLength(6);
    vb::twipsLabel(this, "mm", 1880, 1040);
    cancel_ = button(this, "中止", vb::twipsRect(2400, 1440, 735, 375), "Command2");
    connect(cancel_, &QPushButton::clicked, this, [this] { reject(); });
    for (QPushButton* b : findChildren<QPushButton*>()) b->setAutoDefault(false);
    vb::fitToText(this);
    setFixedSize(size());
}

}  // namespace brak

// The print window.
#include "paint/ui/print_window.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>

#include "common/ui/twips.h"
#include "common/vb_format.h"
#include "paint/frame_texts.h"
#include "paint/imaging_errors.h"

namespace pennwyl {

namespace {

int paperCodeOf(QPageSize::PageSizeId id) {
    switch (id) {
        case QPageSize::A3:
            return kPaperA3;
        case QPageSize::A4:
            return kPaperA4;
        case QPageSize::A5:
            return kPaperA5;
        case QPageSize::JisB4:
            return kPaperB4;
        case QPageSize::JisB5:
            return kPaperB5;
        case QPageSize::Custom:
            return kPaperUser;
        default:
            return kPaperOther;
    }
}

constexpr int kPanelWidth = 1350 / 15;

}  // namespace

PrinterInfo printerInfo(const QPrinter& printer) {
    PrinterInfo p;
    QPageLayout l = printer.pageLayout();
    p.name = printer.printerName().toStdString();
    p.page = l.fullRect(QPageLayout::Millimeter).size();
    p.printable = l.paintRect(QPageLayout::Millimeter).size();
    p.paperCode = paperCodeOf(l.pageSize().id());
    p.portrait = l.orientation() == QPageLayout::Portrait;
    return p;
}

bool printerUsable(const QPrinter& printer) {
    if (printer.outputFormat() == QPrinter::PdfFormat) return !printer.outputFileName().isEmpty();
    return !printer.printerName().isEmpty();
}

TkpPrint::TkpPrint(QPrinter& printer, vb::MessageService& messages, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      printer_(printer),
      messages_(messages) {
    setObjectName("TkpPrint");
    setWindowTitle(QStringLiteral(" 印 刷　 ＆　 印刷プレビュー"));
    QSize screen(1024, 768);
    if (QScreen* s = QGuiApplication::primaryScreen()) screen = s->availableGeometry().size();
    setFixedSize(int(screen.width() * 0.7), int(screen.height() * 0.7));
    move((screen.width() - width()) / 2, (screen.height() - height()) / 2);

    Picture2 = new PagePreview(this);
    Picture2->setObjectName("Picture2");
    auto* panel = new QWidget(this);
    panel->setObjectName("Picture1");
    panel->setGeometry(width() - kPanelWidth, 0, kPanelWidth, height());
    Command1 = new QPushButton(QStringLiteral("印   刷"), panel);
    Command1->setObjectName("Command1");
    Command1->setGeometry(vb::twipsRect(120, 120, 1095, 375));
    Command4 = new QPushButton(QStringLiteral("閉 じ る"), panel);
    Command4->setObjectName("Command4");
    Command4->setGeometry(vb::twipsRect(120, 600, 1095, 375));
    Command3 = new QPushButton(QStringLiteral("プリンタ\n用紙選択"), panel);
    Command3->setObjectName("Command3");
    Command3->setGeometry(vb::twipsRect(120, 1080, 1095, 615));
    Label5 = new QLabel(panel);
    Label5->setObjectName("Label5");
    Label5->setWordWrap(true);
    Label5->setGeometry(vb::twipsRect(120, 1800, 1095, 495));
    auto* paper = new QGroupBox(QStringLiteral("用紙ｻｲｽﾞ"), panel);
    paper->setGeometry(vb::twipsRect(120, 2280, 1140, 1335));
    Label6 = new QLabel(paper);
    Label6->setObjectName("Label6");
    Label6->setGeometry(vb::twipsRect(90, 270, 960, 255));
    const char* paperCaps[] = {"横", "縦"};
    for (int i = 0; i < 2; ++i) {
        auto* cap = new QLabel(QString::fromUtf8(paperCaps[i]), paper);
        cap->setGeometry(vb::twipsRect(90, 600 + i * 360, 240, 255));
        auto* box = new QLineEdit(paper);
        box->setObjectName(QString("Text2_%1").arg(i));
        box->setEnabled(false);
        box->setGeometry(vb::twipsRect(330, 570 + i * 360, 480, 300));
        auto* mm = new QLabel("mm", paper);
        mm->setGeometry(vb::twipsRect(830, 600 + i * 360, 300, 255));
        Text2[size_t(i)] = box;
    }
    auto* margins = new QGroupBox(QStringLiteral("余白"), panel);
    margins->setGeometry(vb::twipsRect(120, 3720, 1095, 1695));
    const char* marginCaps[] = {"上", "左", "右", "下"};
    for (int i = 0; i < 4; ++i) {
        auto* cap = new QLabel(QString::fromUtf8(marginCaps[i]), margins);
        cap->setGeometry(vb::twipsRect(90, 300 + i * 330, 240, 255));
        auto* box = new QLineEdit("0", margins);
        box->setObjectName(QString("Text1_%1").arg(i));
        box->setGeometry(vb::twipsRect(330, 270 + i * 330, 450, 300));
        auto* mm = new QLabel("mm", margins);
        mm->setGeometry(vb::twipsRect(800, 300 + i * 330, 280, 255));
        Text1[size_t(i)] = box;
        if (i == 3) {
            box->setEnabled(false);
            continue;
        }
        connect(box, &QLineEdit::textEdited, this,
                [this, i](const QString& t) { marginTyped(i, t); });
        connect(box, &QLineEdit::editingFinished, this, [this, i] { marginLeft(i); });
    }
    connect(Command1, &QPushButton::clicked, this, [this] { print(); });
    connect(Command4, &QPushButton::clicked, this, [this] { accept(); });
    connect(Command3, &QPushButton::clicked, this, [this] { printerSetup(); });
    PsizeSet();
}

void TkpPrint::setPicture(const QImage& picture) {
    picture_ = picture;
    Picture2->picture = picture;
    PCHG();
}

void TkpPrint::showMargins() {
    const int values[] = {layout.MarginTop, layout.MarginLeft, layout.MarginRight,
                          layout.MarginBottom};
    for (int i = 0; i < 4; ++i) Text1[size_t(i)]->setText(QString::number(values[i]));
    Text2[0]->setText(QString::number(layout.PaperW));
    Text2[1]->setText(QString::number(layout.PaperH));
}

void TkpPrint::PsizeSet() {
    PrinterInfo info = printerInfo(printer_);
    Label5->setText(info.name.empty() ? QStringLiteral("(ﾌﾟﾘﾝﾀがありません)")
                                      : QString::fromStdString(info.name));
    layout.setFromPrinter(info);
    Label6->setText(QString::fromStdString(layout.paperLabel));
    showMargins();
    PCHG();
}

void TkpPrint::PCHG() {
    QRect area(120 / 15, 120 / 15, width() - kPanelWidth - 440 / 15, height() - 640 / 15);
    Picture2->layout = previewLayout(layout, area.size(), picture_.size());
    Picture2->setGeometry(QRect(area.topLeft(), Picture2->layout.page.size().toSize()));
    layout.updateBottom(picture_.size());
    Text1[3]->setText(QString::number(layout.MarginBottom));
    Picture2->update();
}

void TkpPrint::marginTyped(int index, const QString& text) {
    if (layout.typed(PrintLayout::Box(index), text.toStdString())) PCHG();
}

void TkpPrint::marginLeft(int index) {
    auto box = PrintLayout::Box(index);
    if (!layout.accepts(box, vb::Val(Text1[size_t(index)]->text().toStdString())))
        Text1[size_t(index)]->setText(QString::number(layout.margin(box)));
    PCHG();
}

void TkpPrint::print() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    struct Restore {
        ~Restore() { QApplication::restoreOverrideCursor(); }
    } restore;
    int err = 0;
    if (picture_.isNull() || !printerUsable(printer_)) {
        err = kImgPrinterError;
    } else {
        QPainter p;
        if (!p.begin(&printer_)) {
            err = kImgPrinterError;
        } else {
            // Millimetres from the printable area's corner, the painter's origin.
            QRectF mm = layout.pictureOnPrintable(picture_.size());
            const double dots = printer_.resolution() / 25.4;
            QRectF target(mm.left() * dots, mm.top() * dots, mm.width() * dots, mm.height() * dots);
            p.setRenderHint(QPainter::SmoothPixmapTransform);
            p.drawImage(target, picture_);
            if (!p.end()) err = kImgPrinterError;
        }
    }
    if (err)
        messages_.show({imagingErrorText(err), "ｴﾗｰ: 印刷", vb::Buttons::Ok, vb::Icon::None, 1});
}

void TkpPrint::printerSetup() {
    QPrintDialog d(&printer_, this);
    d.setOption(QAbstractPrintDialog::PrintToFile, true);
    if (d.exec() != QDialog::Accepted) return;  // cancelled: nothing changes
    PsizeSet();
}

void TkpPrint::resizeEvent(QResizeEvent* e) {
    QDialog::resizeEvent(e);
    PCHG();
}

void PagePreview::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    p.setPen(Qt::gray);
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    if (!picture.isNull()) {
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(layout.picture, picture);
    }
}

}  // namespace pennwyl

// The print window.
#include "paint/ui/print_window.h"

#include <QApplication>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>

#include "common/ui/print_job.h"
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

// The panel of buttons and boxes: wide enough for a four-digit millimetre value and its "mm"
// in the program's font; its controls fill it but for a margin of 120 twips each side.
constexpr int kPanelTwips = 1800;
constexpr int kPanelWidth = kPanelTwips / 15;
constexpr int kPanelInner = kPanelTwips - 240;

QString deviceLabel(const QPrinter& printer, const QFontMetrics& metrics, int width) {
    // Printing to a file has no printer name: the label names the file instead.
    if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty()) {
        const QString name = QFileInfo(printer.outputFileName()).fileName();
        return QStringLiteral("PDFﾌｧｲﾙ\n") + metrics.elidedText(name, Qt::ElideMiddle, width);
    }
    const QString name = printer.printerName();
    // Broken where it reads well: the narrow label would break it before its last character.
    return name.isEmpty() ? QStringLiteral("(ﾌﾟﾘﾝﾀが\nありません)") : name;
}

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
    Command1->setGeometry(vb::twipsRect(120, 120, kPanelInner, 375));
    Command4 = new QPushButton(QStringLiteral("閉 じ る"), panel);
    Command4->setObjectName("Command4");
    Command4->setGeometry(vb::twipsRect(120, 600, kPanelInner, 375));
    Command3 = new QPushButton(QStringLiteral("プリンタ\n用紙選択"), panel);
    Command3->setObjectName("Command3");
    Command3->setGeometry(vb::twipsRect(120, 1080, kPanelInner, 615));
    Label5 = new QLabel(panel);
    Label5->setObjectName("Label5");
    Label5->setWordWrap(true);
    Label5->setGeometry(vb::twipsRect(120, 1800, kPanelInner, 495));
    auto* paper = new QGroupBox(QStringLiteral("用紙ｻｲｽﾞ"), panel);
    paper->setGeometry(vb::twipsRect(120, 2280, kPanelInner, 1335));
    Label6 = new QLabel(paper);
    Label6->setObjectName("Label6");
    Label6->setGeometry(vb::twipsRect(90, 270, kPanelInner - 180, 255));
    // A row of a frame: its caption, the box and "mm" at the frame's right edge, the box
    // taking the room between, so that "mm" shows whole in the program's font.
    auto row = [](QGroupBox* frame, const char* caption, QLineEdit* box, int top) {
        auto* cap = new QLabel(QString::fromUtf8(caption), frame);
        cap->setGeometry(vb::twipsRect(90, top + 30, 240, 255));
        auto* mm = new QLabel("mm", frame);
        const int mmWidth = mm->fontMetrics().horizontalAdvance(mm->text()) + 2;
        const int right = frame->contentsRect().right() - 2;
        mm->setGeometry(right + 1 - mmWidth, (top + 30) / 15, mmWidth, 255 / 15);
        const int left = 330 / 15;
        box->setGeometry(left, top / 15, mm->x() - 2 - left, 300 / 15);
    };
    const char* paperCaps[] = {"横", "縦"};
    for (int i = 0; i < 2; ++i) {
        auto* box = new QLineEdit(paper);
        box->setObjectName(QString("Text2_%1").arg(i));
        box->setEnabled(false);
        row(paper, paperCaps[i], box, 570 + i * 360);
        Text2[size_t(i)] = box;
    }
    auto* margins = new QGroupBox(QStringLiteral("余白"), panel);
    margins->setGeometry(vb::twipsRect(120, 3720, kPanelInner, 1695));
    const char* marginCaps[] = {"上", "左", "右", "下"};
    for (int i = 0; i < 4; ++i) {
        auto* box = new QLineEdit("0", margins);
        box->setObjectName(QString("Text1_%1").arg(i));
        row(margins, marginCaps[i], box, 270 + i * 330);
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
    Label5->setText(deviceLabel(printer_, Label5->fontMetrics(), Label5->width()));
    Label5->setToolTip(printer_.outputFormat() == QPrinter::PdfFormat ? printer_.outputFileName()
                                                                      : QString());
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
    // Without a printer the print dialog offers the PDF printer; cancelled, nothing prints.
    if (!picture_.isNull() && !printerUsable(printer_)) {
        if (!vb::offerPdfWhenNoPrinter(printer_, this, jobName())) return;
        PsizeSet();
    }
    // A printer of the job's own: one that fails leaves the chosen one as it was.
    QPrinter job(QPrinter::HighResolution);
    vb::copyPrinterSetup(printer_, job);
    if (picture_.isNull() || !printerUsable(printer_)) {
        err = kImgPrinterError;
    } else {
        QPainter p;
        if (!p.begin(&job)) {
            err = kImgPrinterError;
        } else {
            // Millimetres from the printable area's corner, the painter's origin.
            QRectF mm = layout.pictureOnPrintable(picture_.size());
            const double dots = job.resolution() / 25.4;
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
    if (!vb::choosePrinter(printer_, this, jobName(), QAbstractPrintDialog::PrintToFile))
        return;  // cancelled: nothing changes
    PsizeSet();
}

QString TkpPrint::jobName() const {
    return jobName_.isEmpty() ? QStringLiteral("無題") : jobName_;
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

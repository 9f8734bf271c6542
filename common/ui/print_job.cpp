// The print dialog with its PDF proposal, the PDF printer where none is installed, and the
// printer of one job.
#include "common/ui/print_job.h"

#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

#include "common/files.h"

namespace vb {

QString proposedPdfPath(const QString& jobName) {
    QString folder = QString::fromStdString(documentsFolder());
    if (!QFileInfo(folder).isDir()) folder = QDir::currentPath();
    return QDir(folder).filePath(jobName + QStringLiteral(".pdf"));
}

bool printerInstalled() {
    return !QPrinterInfo::availablePrinterNames().isEmpty();
}

bool choosePrinter(QPrinter& printer, QWidget* parent, const QString& jobName,
                   QAbstractPrintDialog::PrintDialogOptions options) {
    QPrintDialog dialog(&printer, parent);
    dialog.setObjectName(QStringLiteral("PrinterSetup"));
    if (options) dialog.setOptions(dialog.options() | options);
    if (auto* file = dialog.findChild<QLineEdit*>(QStringLiteral("filename")))
        file->setText(printer.outputFormat() == QPrinter::PdfFormat &&
                              !printer.outputFileName().isEmpty()
                          ? printer.outputFileName()
                          : proposedPdfPath(jobName));
    return dialog.exec() == QDialog::Accepted;
}

bool printerReady(const QPrinter& printer) {
    if (printer.outputFormat() == QPrinter::PdfFormat) return !printer.outputFileName().isEmpty();
    return !printer.printerName().isEmpty() && printer.isValid();
}

bool offerPdfWhenNoPrinter(QPrinter& printer, QWidget* parent, const QString& jobName) {
    if (printerReady(printer)) return true;
    return choosePrinter(printer, parent, jobName) && printerReady(printer);
}

void copyPrinterSetup(const QPrinter& from, QPrinter& to) {
    if (from.outputFormat() == QPrinter::PdfFormat) {
        to.setOutputFormat(QPrinter::PdfFormat);
        to.setOutputFileName(from.outputFileName());
    } else {
        to.setOutputFormat(QPrinter::NativeFormat);
        to.setPrinterName(from.printerName());
    }
    to.setPageLayout(from.pageLayout());
    to.setCopyCount(from.copyCount());
    to.setCollateCopies(from.collateCopies());
    to.setDuplex(from.duplex());
    to.setColorMode(from.colorMode());
    to.setFullPage(from.fullPage());
    to.setPageOrder(from.pageOrder());
    to.setDocName(from.docName());
}

}  // namespace vb

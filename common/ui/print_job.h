// Printing in all three programs: the print dialog that proposes a PDF file for a job printed
// into a file, the PDF printer offered where no printer is installed, and a printer of its own
// for each job, so that a job that fails leaves the chosen printer as it was for the next one.
#pragma once

#include <QAbstractPrintDialog>
#include <QString>

class QPrinter;
class QWidget;

namespace vb {

// The PDF file proposed for a job printed into a file: the job's name in the documents folder,
// else in the home folder, else in the current folder; no folder is made for a proposal the
// user may never take.
QString proposedPdfPath(const QString& jobName);

// Whether the desktop has a printer installed.
bool printerInstalled();

// The print dialog on `printer`, proposing the job's PDF as the file to print into (the dialog
// would otherwise make a name of the document title in the current folder). True on OK.
bool choosePrinter(QPrinter& printer, QWidget* parent, const QString& jobName,
                   QAbstractPrintDialog::PrintDialogOptions options = {});

// Whether `printer` can take a job: a PDF printer with its file named, or a printer of the
// desktop.
bool printerReady(const QPrinter& printer);

// Before a job on `printer`: where it cannot take one (no printer is installed and no file is
// chosen), the print dialog offers the PDF printer with the job's PDF. False when the user
// cancels it; true when the printer is ready.
bool offerPdfWhenNoPrinter(QPrinter& printer, QWidget* parent, const QString& jobName);

// Gives `to`, a printer made for one job, the choices of `from`: the printer or the PDF file,
// the page and its orientation, copies, duplex, colour and the document's name.
void copyPrinterSetup(const QPrinter& from, QPrinter& to);

}  // namespace vb

// The printed fittings list: ruled pages with the title, the drawing-set name, the date and the
// page number, one grid row a line in print columns; a row whose item is pushed past its column
// takes the lines it needs, and the rules and page breaks follow the lines taken.
#pragma once

#include <QFont>
#include <chrono>
#include <string>

#include "schedules/fittings_list.h"

class QPagedPaintDevice;
class QPaintDevice;

namespace brak {

// The printer font: IPA Gothic (fixed pitch, so a full-width character is two print columns)
// at 10 points.
QFont listPrintFont();

// h and w: the height and width of "あ"; column: the width of one print column (a half-width
// character); linesPerPage: the lines a page holds for rows, Int(printable height / h) - 9.
struct ListPageMetrics {
    double h = 0, w = 0, column = 0;
    int linesPerPage = 0;
};
ListPageMetrics listPageMetrics(QPaintDevice& device, const QFont& font);

// Today's date as the printout shows it: mm-dd-yyyy.
std::string listDate(std::chrono::system_clock::time_point now);

// Prints the grid's rows as the grid shows them onto `device`. Returns the number of pages
// printed, or 0 when the device could not be opened for painting.
int printFittingsList(QPagedPaintDevice& device, const FittingsGrid& grid,
                      const std::string& setName, const std::string& date,
                      const QFont& font = listPrintFont());

}  // namespace brak

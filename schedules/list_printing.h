// The printed fittings list: ruled pages with the title, the drawing-set name, the date and the
// page number, one grid row a line in print columns; a row whose item is pushed past its column
// takes the lines it needs, and the rules and page breaks follow the lines taken.
#pragma once

#include <QFont>
#include <QFontMetricsF>
#include <QString>
#include <array>
#include <chrono>
#include <string>
#include <vector>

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

// The table of a printout, in print columns from its left edge: the column rules (the table's
// left edge, the lines between the columns and its right edge), and the captions and each
// row's texts inside their columns with a column of room at each side, so that no rule runs
// through a text. Every column is as wide as its widest text; where the page is too narrow the
// name and the accessories wrap onto more lines of their row.
struct ListTableLayout {
    struct Text {
        int line;       // line of the row, from 0
        double column;  // where it starts
        double width;   // how wide it is
        QString text;
    };
    struct Row {
        int lines = 1;
        std::vector<Text> texts;
    };
    std::vector<double> rules;
    double width = 0;
    std::vector<Text> captions;
    std::vector<Row> rows;
};
ListTableLayout listTableLayout(const QFontMetricsF& fm, double column, double pageColumns,
                                const std::vector<std::array<std::string, 9>>& rows);

// Today's date as the printout shows it, as Japanese dates are written: 2026/12/19.
std::string listDate(std::chrono::system_clock::time_point now);

// Prints the grid's rows as the grid shows them onto `device`. Returns the number of pages
// printed, or 0 when the device could not be opened for painting.
int printFittingsList(QPagedPaintDevice& device, const FittingsGrid& grid,
                      const std::string& setName, const std::string& date,
                      const QFont& font = listPrintFont());

}  // namespace brak

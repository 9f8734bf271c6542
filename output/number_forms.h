// The number forms of the output files, in one place: every number written into a plot file
// (and, through the same functions, the other output files) is formatted here.
#pragma once

#include <string>

namespace brak::numfmt {

// Which precision a floating value is printed with: a Single keeps 7 significant digits, a
// Double 15.
enum class Precision { Single, Double };

// The plot-file form N(v): a sign place (one blank, or "-"), the digits, one trailing blank.
// Whole values have no decimal point; fractions have no zero before the point (".16").
std::string plotNumber(long long v);
std::string plotNumber(double v, Precision p);
// The same forms appended to `out`; the floating form returns the value that Val reads back
// from its text.
void appendPlotNumber(std::string& out, long long v);
double appendPlotNumber(std::string& out, double v, Precision p);

// The general print form of a Double in the export files (DXF.DUM, DXF): the plot form at
// fifteen significant digits, " 12.5 ", "-40100 ", " .25 ".
std::string printNumber(double v);
// The signed number form inside SXF features: the same without the trailing blank.
std::string signedNumber(double v);
void appendSignedNumber(std::string& out, double v);

}  // namespace brak::numfmt

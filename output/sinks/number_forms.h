// The number forms of the output files, in one place: every number written into a plot file
// (and, through the same functions, the other output files) is formatted here.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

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
// The room putPlotNumber needs at its place.
constexpr size_t kPlotNumberRoom = 22;
// The whole-number form written at `at`, which has kPlotNumberRoom bytes of room; returns its end.
char* putPlotNumber(char* at, long long v);
double appendPlotNumber(std::string& out, double v, Precision p);

// The general print form of a Double in the export files (DXF.DUM, DXF): the plot form at
// fifteen significant digits, " 12.5 ", "-40100 ", " .25 ".
std::string printNumber(double v);
// The signed number form inside SXF features: the same without the trailing blank.
std::string signedNumber(double v);
void appendSignedNumber(std::string& out, double v);

// The signed forms of Doubles a writer printed, kept by their values: the ends of a line share
// their coordinates with each other and with the lines near it, so most of them are formatted
// once.
class RecentNumbers {
  public:
    // The room putSigned needs at its place.
    static constexpr size_t kRoom = 48;
    // The signed form of v (" 12.5", "-40100") written at `at`, which has kRoom bytes of room;
    // returns its end and sets `back` to the value Val reads from the text. A kept form is
    // copied here, in the caller's own loop; only a value not kept costs a call.
    char* putSigned(char* at, double v, double& back) {
        const auto bits = std::bit_cast<uint64_t>(v);
        Entry& e = entries_[(bits * 0x9e3779b97f4a7c15ull) >> (64 - kBits)];
        if (e.bits != bits) return putNew(e, at, v, back);
        std::memcpy(at, e.text, 32);
        back = e.back;
        return at + e.length;
    }

  private:
    // Each value has one place, by a hash of its bit pattern; a value found there in place of
    // another is formatted and takes it. Every place starts with 0.
    static constexpr unsigned kBits = 8;
    struct Entry {
        uint64_t bits = 0;
        double back = 0;
        int length = 2;
        char text[kRoom] = " 0";
    };
    // Formats v at `at` and keeps its form in `e`, in place of the value that was there.
    [[gnu::noinline]] static char* putNew(Entry& e, char* at, double v, double& back);
    Entry entries_[1u << kBits];
};

}  // namespace brak::numfmt

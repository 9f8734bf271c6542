// The intermediate records of the DXF and SXF export (DXF.DUM): one primitive a line, in
// 1/100 mm of paper from the centre of the sheet's drawing area. The generators append them
// through DxfDumWriter; the conversion reads them back and hands them to the file writers,
// which take plain DxfDumRecord lists so that every export that reads its own records can use
// them.
#pragma once

#include <array>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/beside.h"
#include "common/large_buffer.h"
#include "output/sinks/number_forms.h"

namespace brak {

// The number of characters of a record's text (UTF-8), as the writers count them.
int textLength(std::string_view utf8);
// The single character (UTF-8) of a Shift_JIS code: one byte up to 255, else two.
std::string sjisCharacter(uint16_t code);

// Record kinds.
enum DxfDumKind : int {
    kDumLine = 1,       // solid line x1, y1, x2, y2
    kDumDotted = 2,     // dotted line
    kDumDashDot = 3,    // dash-dot line
    kDumCircle = 4,     // circle cx, cy, r
    kDumArc = 5,        // arc cx, cy, r, a1, a2 (degrees, a2 ≥ a1, up to 720)
    kDumTextAngle = 6,  // text x, y, angle, height, text
    kDumTextLevel = 7,  // text x, y, height, text
    kDumLine2 = 8,      // solid line on the second line layer
    kDumCircle2 = 9,    // circle on the second line layer
};
// A record that a sheet leaves out as a repeat of an earlier one, marked where it stands: the
// writers make nothing of it. No record read from DXF.DUM has this kind.
constexpr int kDumLeftOut = std::numeric_limits<int>::min();

constexpr const char* kDxfDumFileName = "DXF.DUM";

// From this many records on, where a second processor can help, the DXF and SXF writers make
// the entities in pieces, on their own thread and on a thread beside, and write them in order.
constexpr size_t kRecordsSplit = 4096;

// The records of a sheet in pieces of about equal count: kPieces from kRecordsSplit records on
// where a second processor can make some of them, else one.
struct Pieces {
    static constexpr size_t kPieces = 16;
    size_t records = 0, count = 1;
    explicit Pieces(size_t n)
        : records(n), count(n >= kRecordsSplit && vb::secondProcessor() ? kPieces : 1) {}
    // The first record of piece k (of piece `count`: the end).
    size_t from(size_t k) const { return records * k / count; }
    size_t size(size_t k) const { return from(k + 1) - from(k); }
};

// Writes the records of `pieces` into `o`: `make(into, k, from, to)` makes piece k, records
// `from` to `to`. One piece is made into `o` itself; of several each is made into a writer of
// its own with room for `bytesEach` a record, here or on a thread beside, and appended to `o`
// here in order as soon as it is made.
template <class Out, class Make>
void writeInPieces(Out& o, const Pieces& pieces, size_t bytesEach, Make&& make) {
    if (pieces.count == 1) return make(o, 0, 0, pieces.records);
    std::vector<std::optional<Out>> made(pieces.count);
    vb::makeInOrder(
        pieces.count,
        [&](size_t k) {
            make(made[k].emplace(pieces.size(k) * bytesEach), k, pieces.from(k),
                 pieces.from(k + 1));
        },
        [&](size_t k) {
            o.append(std::move(*made[k]));
            made[k].reset();
        });
}

// A number's print form in DXF.DUM: its first byte and its length. Five bytes, packed, so
// that a record's five fit beside its kind.
struct [[gnu::packed]] DumPrinted {
    uint32_t at = 0;
    uint8_t length = 0;
};

// A sheet holds over a hundred thousand records, each written, moved and read several times on
// the way to the file: the print forms' places are packed beside the kind, before the values.
struct DxfDumRecord {
    int kind = 0;
    // Where each slot's number stands in the DXF.DUM bytes the records were made with, in the
    // print form the DXF prints that value with (sign place, digits, trailing blank); length 0
    // where that is not known.
    std::array<DumPrinted, 5> printed{};
    // The numeric slots as the reader fills them: x1, y1, x2, y2 of a line; cx, cy, r, a1, a2
    // of an arc; x, y, angle (or direction code), height of a kind-6 text; x, y, height of a
    // kind-7 text.
    std::array<double, 5> v{};
    std::string text;  // UTF-8
};

// What the third slot of a kind-6 text holds: its angle in degrees (the standard drawings'
// export) or a direction code, 1 horizontal and 0 vertical (the detailed plans' export).
enum class TextSlot { Angle, DirectionCode };
constexpr int kTextCodeVertical = 0;
constexpr int kTextCodeHorizontal = 1;

// Whether `r` repeats `prev`: the same kind and the same five numeric slots (texts are not
// compared).
inline bool dumRepeats(const DxfDumRecord& prev, const DxfDumRecord& r) {
    return prev.kind == r.kind && prev.v == r.v;
}

// The print form of slot `i` of `r` as it stands in `dum`, the DXF.DUM bytes the record was made
// with; empty when it is not known there.
std::string_view printedSlot(const DxfDumRecord& r, size_t i, std::string_view dum);

// The standard reading of record after record, as readStandardDxfDum does it: each record's
// slots start as the previous record's, a record that repeats the previous one is dropped, a
// record cut short ends it. A slot a record does not read holds the value of the record kept
// before it, and that record's place of it.
class DxfDumReading {
  public:
    std::vector<DxfDumRecord> out;

    // Reads one record from `c` (a cursor over one line's fields); false when the record was
    // cut short: nothing after it is read.
    template <class Cursor>
    bool add(Cursor& c);
    // A record of `kind` that read its first `count` numeric slots, `v` with their places
    // `printed`; the slots after them keep the previous record's. Dropped when it repeats the
    // previous record.
    void keep(int kind, size_t count, const double* v, const DumPrinted* printed,
              std::string&& text);
    // A record of `kind` made in its place at the end of `out`, its slots those of the record
    // before, for the caller to set the slots it reads; settle() then drops it when it repeats
    // the record before. A sheet's records are made where they stay: a record put together
    // first and copied whole would wait for its pieces to be stored.
    DxfDumRecord& start(int kind) {
        // A copy of the record before, made in its place: a record cleared first would be
        // stored twice.
        DxfDumRecord& r = out.empty() ? out.emplace_back() : out.emplace_back(out.back());
        r.kind = kind;
        r.text.clear();
        return r;
    }
    void settle() {
        if (out.size() > 1 && dumRepeats(out[out.size() - 2], out.back())) out.pop_back();
    }

    // The records of `later`, another reading's, as this reading goes on with them, each
    // slot's place moved on by `placeBase`; the records of `later` are moved out.
    void append(DxfDumReading&& later, size_t placeBase);
};

// A DXF.DUM line's kind field: its kind literal ("4,"), or its kind as a printed number and the
// comma (" 1 ,", at most 13 bytes for an int), in room of its own, so that it is copied whole.
struct DumKindField {
    std::array<char, 16> text{};
    size_t size = 0;
    constexpr explicit DumKindField(std::string_view field) : size(field.size()) {
        std::copy(field.begin(), field.end(), text.begin());
    }
};

// Appends record lines (CP932, CR LF) to a buffer.
class DxfDumWriter {
  public:
    // A line of the generators' line writer: the kind as a printed number (kind 0 is 1).
    void line(int kind, double x1, double y1, double x2, double y2);
    // A line written with the kind literal "1,".
    void literalLine(double x1, double y1, double x2, double y2);
    void circle(bool secondLayer, double cx, double cy, double r);
    void arc(double cx, double cy, double r, double a1, double a2);
    void textWithAngle(double x, double y, double angle, double height, const std::string& text);
    void levelText(double x, double y, double height, const std::string& text);

    // Room for `bytes` in all, so that a long export is not copied as it grows.
    void reserve(size_t bytes);
    // The lines of `later`, written on a writer of their own, as if they had been written here:
    // the bytes and the records follow these, the records as reading on from these lines
    // would read them.
    void append(DxfDumWriter&& later);
    std::string_view bytes() const { return {bytes_.data(), written_}; }
    // The bytes, moved out of the writer.
    std::string take() {
        bytes_.resize(written_);
        written_ = 0;
        return std::move(bytes_);
    }
    long long records() const { return records_; }

    // The records as readStandardDxfDum reads bytes() back, made as each line is written from
    // the values of its numbers' texts, without reading the text again, each slot with where
    // its text stands in bytes(). Once a line is written that the reading takes otherwise than
    // it was written (a line of a kind that reads other fields, a text that holds a line end, a
    // number too large for a double), they are read back from the bytes.
    std::vector<DxfDumRecord> standardRecords() const;
    // The same records, moved out of the writer (which then hands on none).
    std::vector<DxfDumRecord> takeStandardRecords();

  private:
    // The most numbers a line has.
    static constexpr size_t kMaxNumbers = 5;
    // The most bytes of a line's kind field, its numbers, their commas and its end.
    static constexpr size_t kLineRoom = 32 + kMaxNumbers * (numfmt::RecentNumbers::kRoom + 2) + 2;
    // Room for `n` bytes after those written; returns where they go.
    char* room(size_t n) {
        if (bytes_.size() - written_ < n) grow(n);
        return bytes_.data() + written_;
    }
    void grow(size_t n);
    // The print form of v at `at`, its value read back into `back` and its place into `place`;
    // returns its end.
    char* number(char* at, double v, double& back, DumPrinted& place);
    // A line of the field `kind` (its kind literal, or its kind as a printed number and the
    // comma), `values` and their commas, and the line's end where the last number ends it;
    // returns its record of kind `recordKind`, which has `values` for its first slots, to be
    // settled.
    DxfDumRecord& numbers(const DumKindField& kind, int recordKind,
                          std::initializer_list<double> values, bool lastEndsLine);
    // The text that ends a line, and the record's text as it is read back.
    std::string text(const std::string& utf8);
    // The record `r` of the line just written, whose first `count` slots it read: kept unless
    // it repeats the record before; none are kept any more once the reading takes a line
    // otherwise than it was written.
    void settle(const DxfDumRecord& r, size_t count);

    // The bytes written, and room after them: bytes_ is longer than the bytes, so that a line
    // is made where it stays.
    std::string bytes_;
    size_t written_ = 0;
    DxfDumReading reading_;
    // The record of a line once records are read back from the bytes: it is not kept.
    DxfDumRecord unkept_;
    // Set once a line is written that the records are to be read back from the bytes for.
    bool fromBytes_ = false;
    // The kind of the last line of the line writer, its field and whether the reading takes
    // its line as written: a drawing writes many lines of one kind in a row.
    int lineKind_ = kDumLine;
    DumKindField lineKindField_{" 1 ,"};
    bool lineKindRead_ = true;
    numfmt::RecentNumbers recent_;
    long long records_ = 0;
};

// Reads the records of the standard drawings' export, where the third slot of a kind-6 text
// is its angle in degrees. A number field ends at its comma (blanks around it ignored); a text
// is the rest of its line, leading blanks dropped; a record cut short ends the reading; a
// record whose kind and five numeric slots equal the previous record's is dropped (slots a kind
// does not read keep the previous record's values). A number too large for a double is
// VbError(6).
std::vector<DxfDumRecord> readStandardDxfDum(std::string_view bytes);

}  // namespace brak

namespace brak {

// The half extents of the sheet's drawing area in 1/100 mm for a paper code (A1 to A4; any
// other code as A1).
struct ExportSheet {
    int hx, hy;
};
ExportSheet exportSheet(int paperCode);

}  // namespace brak

// DXF.DUM records: the writer of the generators and the reader of the standard export.
#include "output/sinks/dxf_dum.h"
#include "common/large_buffer.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <string_view>

#include "common/cp932.h"
#include "common/vb_error.h"
#include "common/vb_format.h"
#include "common/vb_types.h"
#include "output/sinks/number_forms.h"

namespace brak {

using namespace std::string_view_literals;

int textLength(std::string_view utf8) {
    int n = 0;
    for (unsigned char c : utf8) n += (c & 0xC0) != 0x80;
    return n;
}

std::string sjisCharacter(uint16_t code) {
    std::string bytes;
    if (code > 255) bytes += char(code >> 8);
    bytes += char(code & 0xFF);
    return vb::fromCp932(bytes);
}

namespace {

// How many numeric slots a record of `kind` reads; the slots after them keep the values of the
// record before.
size_t slotsRead(int kind) {
    switch (kind) {
        case kDumLine:
        case kDumDotted:
        case kDumDashDot:
        case kDumLine2:
        case kDumTextAngle:
            return 4;
        case kDumArc:
            return 5;
        default:
            return 3;
    }
}

// The kind literals of the lines written with one.
constexpr DumKindField kLiteralOne{"1,"}, kLiteralFour{"4,"}, kLiteralFive{"5,"}, kLiteralSix{"6,"},
    kLiteralSeven{"7,"}, kLiteralNine{"9,"};

}  // namespace

void DxfDumWriter::reserve(size_t bytes) {
    vb::reserveLarge(bytes_, bytes);
    // A record line is some 60 bytes.
    vb::reserveLarge(reading_.out, bytes / 60 + 1);
}

void DxfDumWriter::grow(size_t n) {
    // The room is made a piece at a time, so that its bytes are written again while they are
    // still in the cache, and within the room reserved, so that the bytes are not moved.
    constexpr size_t kPiece = size_t(16) << 10;
    const size_t size = written_ + std::max(n, kPiece);
    bytes_.resize(written_ + n <= bytes_.capacity() ? std::min(size, bytes_.capacity()) : size);
}

// Inlined into the loop over a line's numbers, with the kept form's copy: a number costs a call
// only when it is formatted.
[[gnu::always_inline]] inline char* DxfDumWriter::number(char* at, double v, double& back,
                                                         DumPrinted& place) {
    char* end = recent_.putSigned(at, v, back);
    *end++ = ' ';
    // Past 4 GiB the place is not kept, and the file stage formats the value again.
    const size_t where = size_t(at - bytes_.data());
    place = where <= UINT32_MAX && end - at <= UINT8_MAX
                ? DumPrinted{uint32_t(where), uint8_t(end - at)}
                : DumPrinted{};
    return end;
}

// Inlined into each kind's writer with its count of numbers, as the record's settling is.
[[gnu::always_inline]] inline DxfDumRecord& DxfDumWriter::numbers(
    const DumKindField& kind, int recordKind, std::initializer_list<double> values,
    bool lastEndsLine) {
    ++records_;
    DxfDumRecord& r = fromBytes_ ? unkept_ : reading_.start(recordKind);
    // The line is made in its place after the bytes written.
    char* const line = room(kLineRoom);
    std::copy(kind.text.begin(), kind.text.end(), line);
    char* p = line + kind.size;
    size_t i = 0;
    for (double v : values) {
        p = number(p, v, r.v[i], r.printed[i]);
        if (++i < values.size() || !lastEndsLine) *p++ = ',';
    }
    if (lastEndsLine) {
        *p++ = '\r';
        *p++ = '\n';
    }
    written_ += size_t(p - line);
    return r;
}

[[gnu::always_inline]] inline void DxfDumWriter::settle(const DxfDumRecord& r, size_t count) {
    if (&r == &unkept_) return;
    for (size_t i = 0; i < count; ++i) fromBytes_ = fromBytes_ || std::isnan(r.v[i]);
    if (!fromBytes_)
        reading_.settle();
    else
        reading_.out.pop_back();
}

std::string DxfDumWriter::text(const std::string& utf8) {
    const std::string cp932 = vb::toCp932(utf8);
    fromBytes_ = fromBytes_ || cp932.find('\n') != std::string::npos;
    char* p = room(cp932.size() + 2);
    p = std::copy(cp932.begin(), cp932.end(), p);
    *p++ = '\r';
    *p++ = '\n';
    written_ += cp932.size() + 2;
    // The text field is the rest of the line, its leading blanks dropped.
    std::string_view rest = cp932;
    while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
    return vb::fromCp932(rest);
}

void DxfDumWriter::line(int kind, double x1, double y1, double x2, double y2) {
    if (kind == 0) kind = kDumLine;
    if (kind != lineKind_) {
        lineKind_ = kind;
        lineKindField_ = DumKindField(numfmt::printNumber(double(kind)) + ",");
        // A kind that reads no four numbers after its own reads the line otherwise than
        // written.
        lineKindRead_ =
            kind == kDumLine || kind == kDumDotted || kind == kDumDashDot || kind == kDumLine2;
    }
    fromBytes_ = fromBytes_ || !lineKindRead_;
    settle(numbers(lineKindField_, kind, {x1, y1, x2, y2}, true), 4);
}

void DxfDumWriter::literalLine(double x1, double y1, double x2, double y2) {
    settle(numbers(kLiteralOne, kDumLine, {x1, y1, x2, y2}, true), 4);
}

void DxfDumWriter::circle(bool secondLayer, double cx, double cy, double r) {
    settle(numbers(secondLayer ? kLiteralNine : kLiteralFour,
                   secondLayer ? kDumCircle2 : kDumCircle, {cx, cy, r}, true),
           3);
}

void DxfDumWriter::arc(double cx, double cy, double r, double a1, double a2) {
    settle(numbers(kLiteralFive, kDumArc, {cx, cy, r, a1, a2}, true), 5);
}

void DxfDumWriter::textWithAngle(double x, double y, double angle, double height,
                                 const std::string& text) {
    DxfDumRecord& r = numbers(kLiteralSix, kDumTextAngle, {x, y, angle, height}, false);
    r.text = this->text(text);
    settle(r, 4);
}

void DxfDumWriter::levelText(double x, double y, double height, const std::string& text) {
    DxfDumRecord& r = numbers(kLiteralSeven, kDumTextLevel, {x, y, height}, false);
    r.text = this->text(text);
    settle(r, 3);
}

namespace {

// The comma-separated fields of one line, the last one being the rest of the line.
struct FieldCursor {
    std::string_view line;
    size_t at = 0;
    bool next(std::string_view& field) {
        if (at > line.size()) return false;
        const size_t comma = line.find(',', at);
        if (comma == std::string_view::npos) {
            field = line.substr(at);
            at = line.size() + 1;
        } else {
            field = line.substr(at, comma - at);
            at = comma + 1;
        }
        return true;
    }
    bool number(double& v, DumPrinted& printed) {
        std::string_view f;
        if (!next(f)) return false;
        // A field read from bytes need not be in the print form (" 1.50", "+2").
        printed = {};
        bool overflow = false;
        v = vb::Val(f, &overflow);
        if (overflow) vb::throwError(vb::kErrOverflow);
        return true;
    }
    bool rest(std::string& text) {
        if (at > line.size()) return false;
        std::string_view r = line.substr(at);
        while (!r.empty() && r.front() == ' ') r.remove_prefix(1);
        text = vb::fromCp932(r);
        at = line.size() + 1;
        return true;
    }
};

}  // namespace

template <class Cursor>
bool DxfDumReading::add(Cursor& c) {
    std::array<double, 5> v{};
    std::array<DumPrinted, 5> printed{};
    double kind = 0;
    DumPrinted kindPrinted;
    auto slot = [&](size_t i) { return c.number(v[i], printed[i]); };
    if (!c.number(kind, kindPrinted) || !slot(0) || !slot(1) || !slot(2)) return false;
    const int k = vb::CInt(kind);
    std::string text;
    bool whole = true;
    switch (k) {
        case kDumLine:
        case kDumDotted:
        case kDumDashDot:
        case kDumLine2:
            whole = slot(3);
            break;
        case kDumArc:
            whole = slot(3) && slot(4);
            break;
        case kDumTextAngle:
            whole = slot(3) && c.rest(text);
            break;
        case kDumTextLevel:
            whole = c.rest(text);
            break;
        default:
            break;
    }
    if (!whole) return false;
    keep(k, slotsRead(k), v.data(), printed.data(), std::move(text));
    return true;
}

void DxfDumReading::keep(int kind, size_t count, const double* v, const DumPrinted* printed,
                         std::string&& text) {
    DxfDumRecord& r = start(kind);
    for (size_t i = 0; i < count && i < r.v.size(); ++i) {
        r.v[i] = v[i];
        r.printed[i] = printed[i];
    }
    r.text = std::move(text);
    settle();
}

void DxfDumReading::append(DxfDumReading&& later, size_t placeBase) {
    if (later.out.empty()) return;  // it read no line
    // The slots that no record of `later` kept has read so far hold its reading's first values;
    // read on from here they hold those of this reading's last record.
    struct Slots {
        int kind = std::numeric_limits<int>::min();  // of no record
        std::array<DumPrinted, 5> printed{};
        std::array<double, 5> v{};
    };
    Slots before;
    if (!out.empty()) before = {out.back().kind, out.back().printed, out.back().v};
    size_t carriedFrom = 0;
    auto carry = [&](DxfDumRecord& r) {
        for (DumPrinted& p : r.printed) {
            if (p.length == 0) continue;
            const size_t place = p.at + placeBase;
            p = place <= UINT32_MAX ? DumPrinted{uint32_t(place), p.length} : DumPrinted{};
        }
        if (carriedFrom == r.v.size()) return;
        carriedFrom = std::max(carriedFrom, slotsRead(r.kind));
        for (size_t i = carriedFrom; i < r.v.size(); ++i) {
            r.v[i] = before.v[i];
            r.printed[i] = before.printed[i];
        }
    };
    // The first record of `later` follows this reading's last, which it may repeat; left out,
    // it carries nothing on to the records after it.
    DxfDumRecord& first = later.out.front();
    carry(first);
    const bool repeat = before.kind == first.kind && before.v == first.v;
    if (repeat) carriedFrom = 0;
    std::for_each(later.out.begin() + 1, later.out.end(), carry);
    out.insert(out.end(), std::make_move_iterator(later.out.begin() + (repeat ? 1 : 0)),
               std::make_move_iterator(later.out.end()));
    later.out.clear();
}

std::vector<DxfDumRecord> readStandardDxfDum(std::string_view bytes) {
    DxfDumReading reading;
    vb::reserveLarge(reading.out, size_t(std::count(bytes.begin(), bytes.end(), '\n')) + 1);
    size_t pos = 0;
    while (pos < bytes.size()) {
        size_t end = bytes.find('\n', pos);
        if (end == std::string_view::npos) end = bytes.size();
        std::string_view line = bytes.substr(pos, end - pos);
        pos = end + 1;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        FieldCursor c{line};
        if (!reading.add(c)) break;
    }
    return std::move(reading.out);
}

void DxfDumWriter::append(DxfDumWriter&& later) {
    const size_t base = written_;
    const std::string_view bytes = later.bytes();
    std::copy(bytes.begin(), bytes.end(), room(bytes.size()));
    written_ += bytes.size();
    records_ += later.records_;
    // Once the records are to be read from the bytes, none are made from the lines.
    if (fromBytes_) return;
    fromBytes_ = later.fromBytes_;
    if (!fromBytes_) reading_.append(std::move(later.reading_), base);
}

std::vector<DxfDumRecord> DxfDumWriter::standardRecords() const {
    if (fromBytes_) return readStandardDxfDum(bytes());
    return reading_.out;
}

std::vector<DxfDumRecord> DxfDumWriter::takeStandardRecords() {
    if (fromBytes_) return readStandardDxfDum(bytes());
    return std::move(reading_.out);
}

std::string_view printedSlot(const DxfDumRecord& r, size_t i, std::string_view dum) {
    const DumPrinted p = r.printed[i];
    if (p.length == 0 || p.at > dum.size() || dum.size() - p.at < p.length) return {};
    return dum.substr(p.at, p.length);
}

ExportSheet exportSheet(int paperCode) {
    switch (paperCode) {
        case 2:
            return {28200, 19750};
        case 3:
            return {19500, 13600};
        case 4:
            return {13600, 9520};
        default:
            return {40100, 28450};
    }
}

}  // namespace brak

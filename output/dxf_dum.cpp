// DXF.DUM records: the writer of the generators and the reader of the standard export.
#include "output/dxf_dum.h"
#include "common/large_buffer.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "common/cp932.h"
#include "common/vb_error.h"
#include "common/vb_format.h"
#include "common/vb_types.h"
#include "output/number_forms.h"

namespace brak {

// Writes drawing records as lines of comma-separated text, each led by its kind number, and reads
// such lines back into DxfDumRecord values. The writer appends to one byte buffer and counts its
// records; a text is converted to CP932 and put last, so the reader can take the remainder of the
// line for it. The reader walks a line with a FieldCursor, starts from the numeric slots of the
// record before and drops immediate repeats. Character helpers and a table of sheet extents serve
// the generators that feed the writer.
int textLength(std::string_view utf8) {
    int n = 0;
    for (unsigned char c : utf8) n += (c & 0xC0) != 0x80;
    return n;
}

std::string sjisCharacter(uint16_t code) {
    std::string bytes;
    // The high byte goes first: 0x82A0 becomes the bytes 82 A0, while a code up to 255 stays one
    // byte.
    if (code > 255) bytes += char(code >> 8);
    bytes += char(code & 0xFF);
    return vb::fromCp932(bytes);
}

void DxfDumWriter::numbers(std::initializer_list<double> values, bool lastEndsLine) {
    size_t i = 0;
    for (double v : values) {
        numfmt::appendPlotNumber(bytes_, v, numfmt::Precision::Double);
        // Without lastEndsLine the last number keeps its comma and the line stays open, so the
        // caller must add the text and the line end itself.
        if (++i < values.size() || !lastEndsLine) bytes_ += ',';
    }
    if (lastEndsLine) bytes_ += "\r\n";
}

void DxfDumWriter::line(int kind, double x1, double y1, double x2, double y2) {
    numfmt::appendPlotNumber(bytes_, double(kind == 0 ? 1 : kind), numfmt::Precision::Double);
    bytes_ += ',';
    numbers({x1, y1, x2, y2}, true);
    ++records_;
}

void DxfDumWriter::literalLine(double x1, double y1, double x2, double y2) {
    bytes_ += "1,";
    numbers({x1, y1, x2, y2}, true);
    ++records_;
}

void DxfDumWriter::circle(bool secondLayer, double cx, double cy, double r) {
    bytes_ += secondLayer ? "9," : "4,";
    numbers({cx, cy, r}, true);
    ++records_;
}

void DxfDumWriter::arc(double cx, double cy, double r, double a1, double a2) {
    bytes_ += "5,";
    numbers({cx, cy, r, a1, a2}, true);
    ++records_;
}

void DxfDumWriter::textWithAngle(double x, double y, double angle, double height,
                                 const std::string& text) {
    bytes_ += "6,";
    numbers({x, y, angle, height}, false);
    bytes_ += vb::toCp932(text);
    bytes_ += "\r\n";
    ++records_;
}

void DxfDumWriter::levelText(double x, double y, double height, const std::string& text) {
    bytes_ += "7,";
    numbers({x, y, height}, false);
    bytes_ += vb::toCp932(text);
    bytes_ += "\r\n";
    ++records_;
}

namespace {

// The comma-separated fields of one line, the last one being the rest of the line.
struct FieldCursor {
    std::string_view line;
    size_t at = 0;
    bool next(std::string_view& field) {
        // One past the length means used up; a position equal to the length still leaves one empty
        // field, so "4," yields 4, then an empty field, then false.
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
    bool number(double& v) {
        std::string_view f;
        if (!next(f)) return false;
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

std::vector<DxfDumRecord> readStandardDxfDum(std::string_view bytes) {
    std::vector<DxfDumRecord> out;
    vb::reserveLarge(out, size_t(std::count(bytes.begin(), bytes.end(), '\n')) + 1);
    // The kind and the numeric slots of the record before (its text is never compared).
    DxfDumRecord prev;
    prev.kind = std::numeric_limits<int>::min();
    size_t pos = 0;
    while (pos < bytes.size()) {
        size_t end = bytes.find('\n', pos);
        if (end == std::string_view::npos) end = bytes.size();
        std::string_view line = bytes.substr(pos, end - pos);
        pos = end + 1;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        FieldCursor c{line};
        DxfDumRecord r;
        // Slots this kind does not read keep the previous record's values, so they compare equal
        // in dumRepeats and only the kind and the fields read decide.
        r.v = prev.v;
        double kind = 0;
        // A line with fewer than four numeric fields, a blank one included, ends the reading; the
        // records before it are still returned.
        if (!c.number(kind) || !c.number(r.v[0]) || !c.number(r.v[1]) || !c.number(r.v[2])) break;
        r.kind = vb::CInt(kind);
        bool whole = true;
        switch (r.kind) {
            case kDumLine:
            case kDumDotted:
            case kDumDashDot:
            case kDumLine2:
                whole = c.number(r.v[3]);
                break;
            case kDumArc:
                whole = c.number(r.v[3]) && c.number(r.v[4]);
                break;
            case kDumTextAngle:
                whole = c.number(r.v[3]) && c.rest(r.text);
                break;
            case kDumTextLevel:
                whole = c.rest(r.text);
                break;
            default:
                break;
        }
        if (!whole) break;
        // Only neighbours are compared: A, A, B, A gives A, B, A.
        const bool repeat = dumRepeats(prev, r);
        prev.kind = r.kind;
        prev.v = r.v;
        if (!repeat) out.push_back(std::move(r));
    }
    return out;
}

bool dumRepeats(const DxfDumRecord& prev, const DxfDumRecord& r) {
    return prev.kind == r.kind && prev.v == r.v;
}

}  // namespace brak

namespace brak {

// Extents taken off ten times a sheet coordinate: with the default sheet, x 4010 gives 40100 -
// 40100 = 0. Codes other than 2, 3 and 4 get the largest sheet.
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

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

void DxfDumWriter::reserve(size_t bytes) {
    vb::reserveLarge(bytes_, bytes);
    // A record line is some 60 bytes.
    vb::reserveLarge(reading_.out, bytes / 60 + 1);
}

// Inlined into the loop over a line's numbers, with the kept form's copy: a number costs a call
// only when it is formatted.
[[gnu::always_inline]] inline char* DxfDumWriter::number(char* line, char* at, double v) {
    Written& w = line_;
    char* end = recent_.putSigned(at, v, w.numbers[w.count]);
    *end++ = ' ';
    // Past 4 GiB the place is not kept, and the file stage formats the value again.
    const size_t place = bytes_.size() + size_t(at - line);
    if (place <= UINT32_MAX && end - at <= UINT8_MAX)
        w.printed[w.count] = {uint32_t(place), uint8_t(end - at)};
    ++w.count;
    return end;
}

void DxfDumWriter::numbers(std::initializer_list<double> values, bool lastEndsLine) {
    // The numbers of a line, their commas and its end are made in one piece and appended at
    // once.
    char line[kMaxNumbers * (numfmt::RecentNumbers::kRoom + 2) + 2];
    char* p = line;
    size_t i = 0;
    for (double v : values) {
        p = number(line, p, v);
        if (++i < values.size() || !lastEndsLine) *p++ = ',';
    }
    if (lastEndsLine) {
        *p++ = '\r';
        *p++ = '\n';
    }
    bytes_.append(line, size_t(p - line));
}

void DxfDumWriter::text(const std::string& utf8) {
    Written& w = line_;
    w.hasText = true;
    w.text = vb::toCp932(utf8);
    lineEndInText_ = lineEndInText_ || w.text.find('\n') != std::string::npos;
    bytes_ += w.text;
    bytes_ += "\r\n"sv;
}

void DxfDumWriter::begin(int kind) {
    line_.count = 0;
    line_.hasText = false;
    if (kind == 0) return;
    line_.numbers[0] = kind;
    line_.printed[0] = {};
    line_.count = 1;
}

void DxfDumWriter::line(int kind, double x1, double y1, double x2, double y2) {
    begin();
    numbers({double(kind == 0 ? 1 : kind), x1, y1, x2, y2}, true);
    end();
}

void DxfDumWriter::literalLine(double x1, double y1, double x2, double y2) {
    begin(kDumLine);
    bytes_ += "1,"sv;
    numbers({x1, y1, x2, y2}, true);
    end();
}

void DxfDumWriter::circle(bool secondLayer, double cx, double cy, double r) {
    begin(secondLayer ? kDumCircle2 : kDumCircle);
    bytes_ += secondLayer ? "9," : "4,";
    numbers({cx, cy, r}, true);
    end();
}

void DxfDumWriter::arc(double cx, double cy, double r, double a1, double a2) {
    begin(kDumArc);
    bytes_ += "5,"sv;
    numbers({cx, cy, r, a1, a2}, true);
    end();
}

void DxfDumWriter::textWithAngle(double x, double y, double angle, double height,
                                 const std::string& text) {
    begin(kDumTextAngle);
    bytes_ += "6,"sv;
    numbers({x, y, angle, height}, false);
    this->text(text);
    end();
}

void DxfDumWriter::levelText(double x, double y, double height, const std::string& text) {
    begin(kDumTextLevel);
    bytes_ += "7,"sv;
    numbers({x, y, height}, false);
    this->text(text);
    end();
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

// The fields of one written line, as a FieldCursor would read them from its text. A text read
// as a number, or numbers read as a text, are reads the line's values cannot answer: `strange`
// is then set, and the line is to be read from its text.
struct WrittenCursor {
    const DxfDumWriter::Written& w;
    bool& strange;
    size_t at = 0;
    [[gnu::always_inline]] bool number(double& v, DumPrinted& printed) {
        if (at < w.count) {
            printed = w.printed[at];
            v = w.numbers[at++];
            if (std::isnan(v)) vb::throwError(vb::kErrOverflow);
            return true;
        }
        strange = strange || w.hasText;
        return false;
    }
    bool rest(std::string& text) {
        if (at < w.count) strange = true;
        if (at < w.count || !w.hasText) return false;
        std::string_view r = w.text;
        while (!r.empty() && r.front() == ' ') r.remove_prefix(1);
        text = vb::fromCp932(r);
        at = w.count + 1;
        return true;
    }
};

}  // namespace

DxfDumReading::DxfDumReading() {
    prev_.kind = std::numeric_limits<int>::min();
}

template <class Cursor>
bool DxfDumReading::add(Cursor& c) {
    // Made in its place at the end of the list, and taken off again when it is not kept. A
    // reading that throws is never used.
    DxfDumRecord& r = out.emplace_back();
    r.v = prev_.v;
    r.printed = prev_.printed;
    double kind = 0;
    DumPrinted kindPrinted;
    auto slot = [&](size_t i) { return c.number(r.v[i], r.printed[i]); };
    if (!c.number(kind, kindPrinted) || !slot(0) || !slot(1) || !slot(2)) {
        out.pop_back();
        return false;
    }
    r.kind = vb::CInt(kind);
    bool whole = true;
    switch (r.kind) {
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
            whole = slot(3) && c.rest(r.text);
            break;
        case kDumTextLevel:
            whole = c.rest(r.text);
            break;
        default:
            break;
    }
    if (!whole) {
        out.pop_back();
        return false;
    }
    const bool repeat = dumRepeats(prev_, r);
    prev_.kind = r.kind;
    prev_.v = r.v;
    prev_.printed = r.printed;
    if (repeat) out.pop_back();
    return true;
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

}  // namespace

void DxfDumReading::append(DxfDumReading&& later, size_t placeBase) {
    if (later.out.empty()) return;  // it read no line
    auto rebase = [placeBase](DxfDumRecord& r) {
        for (DumPrinted& p : r.printed) {
            if (p.length == 0) continue;
            const size_t place = p.at + placeBase;
            p = place <= UINT32_MAX ? DumPrinted{uint32_t(place), p.length} : DumPrinted{};
        }
    };
    // The slots that no record of `later` has read so far hold its reading's first values;
    // read on from here they hold those of this reading's last record.
    const DxfDumRecord before = prev_;
    size_t carriedFrom = 0;
    auto carry = [&](DxfDumRecord& r) {
        for (size_t i = carriedFrom; i < r.v.size(); ++i) {
            r.v[i] = before.v[i];
            r.printed[i] = before.printed[i];
        }
    };
    for (DxfDumRecord& r : later.out) {
        rebase(r);
        if (carriedFrom == r.v.size()) continue;
        carriedFrom = std::max(carriedFrom, slotsRead(r.kind));
        carry(r);
    }
    rebase(later.prev_);
    carry(later.prev_);
    // The first record of `later` follows this reading's last, which it may repeat.
    const bool repeat = dumRepeats(before, later.out.front());
    out.insert(out.end(), std::make_move_iterator(later.out.begin() + (repeat ? 1 : 0)),
               std::make_move_iterator(later.out.end()));
    later.out.clear();
    prev_.kind = later.prev_.kind;
    prev_.v = later.prev_.v;
    prev_.printed = later.prev_.printed;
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
    const size_t base = bytes_.size();
    bytes_ += later.bytes_;
    records_ += later.records_;
    lineEndInText_ = lineEndInText_ || later.lineEndInText_;
    // The lines here were read up to one that stopped the reading: no line after it is read.
    if (strange_ || cutShort_ || failed_) return;
    reading_.append(std::move(later.reading_), base);
    strange_ = later.strange_;
    cutShort_ = later.cutShort_;
    failed_ = later.failed_;
}

void DxfDumWriter::end() {
    ++records_;
    if (strange_ || cutShort_ || failed_) return;
    WrittenCursor c{line_, strange_};
    try {
        cutShort_ = !reading_.add(c);
    } catch (const vb::VbError&) {
        failed_ = std::current_exception();
    }
}

bool DxfDumWriter::readFromBytes() const {
    if (lineEndInText_) return true;
    // The lines were read in their order up to the first that failed, was read otherwise
    // than written or was cut short: only one of these is ever set.
    if (failed_) std::rethrow_exception(failed_);
    return strange_;
}

std::vector<DxfDumRecord> DxfDumWriter::standardRecords() const {
    if (readFromBytes()) return readStandardDxfDum(bytes_);
    return reading_.out;
}

std::vector<DxfDumRecord> DxfDumWriter::takeStandardRecords() {
    if (readFromBytes()) return readStandardDxfDum(bytes_);
    return std::move(reading_.out);
}

bool dumRepeats(const DxfDumRecord& prev, const DxfDumRecord& r) {
    return prev.kind == r.kind && prev.v == r.v;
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

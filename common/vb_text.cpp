// Sequential text files: Write #, Print #, Input #, Line Input #.
#include "common/vb_text.h"

#include <cmath>
#include <limits>

#include "common/cp932.h"
#include "common/vb_error.h"
#include "common/vb_format.h"

namespace vb {

namespace {

// A float is written at the seven digits of a Single, an int or a double at up to fifteen. The
// last branch takes a float for granted: std::get throws std::bad_variant_access for a text item,
// so isText has to be asked first.
void appendNumberItem(std::string& out, const TextItem& item) {
    if (auto* i = std::get_if<int>(&item))
        appendNumberText(out, *i);
    else if (auto* d = std::get_if<double>(&item))
        appendNumberText(out, *d);
    else
        appendNumberText(out, std::get<float>(item), true);
}

bool isText(const TextItem& item) {
    return std::holds_alternative<std::string_view>(item) ||
           std::holds_alternative<const char*>(item);
}

std::string_view textOf(const TextItem& item) {
    if (auto* s = std::get_if<std::string_view>(&item)) return *s;
    return std::get<const char*>(item);
}

// Position of the first of the delimiters at or after `from`, or the end of the text. A plain
// loop: find_first_of looks each character up in the set with a call of its own.
template <char... Delimiters>
size_t findAny(std::string_view text, size_t from) {
    size_t i = from;
    while (i < text.size() && ((text[i] != Delimiters) && ...)) ++i;
    return i;
}

// Appends one line through `items`, then CRLF; a line that cannot be written leaves nothing.
template <class Items>
void appendLine(std::string& out, Items&& items) {
    // The items go straight into `out`, so its length beforehand is all that is needed to cut a
    // half-written line off again.
    const size_t start = out.size();
    try {
        items();
    } catch (...) {
        out.resize(start);
        throw;
    }
    out += "\r\n";
}

}  // namespace

void TextWriter::appendText(std::string_view text) {
    if (text != lastText_) {
        // The bytes are encoded aside and the text is stored only afterwards, so an appendCp932
        // that throws leaves the remembered text and its bytes still belonging together.
        std::string bytes;
        appendCp932(bytes, text);
        lastText_.assign(text);
        lastBytes_ = std::move(bytes);
    }
    out_ += lastBytes_;
}

void TextWriter::write(std::initializer_list<TextItem> items) {
    appendLine(out_, [&] {
        bool first = true;
        for (const TextItem& item : items) {
            if (!first) out_ += ',';
            first = false;
            if (isText(item)) {
                out_ += '"';
                appendText(textOf(item));
                out_ += '"';
            } else {
                appendNumberItem(out_, item);
            }
        }
    });
}

void TextWriter::print(std::initializer_list<TextItem> items) {
    appendLine(out_, [&] {
        for (const TextItem& item : items) {
            if (isText(item)) {
                appendText(textOf(item));
            } else {
                const size_t at = out_.size();
                appendNumberItem(out_, item);
                // A number that is not negative gets a blank in the place of the sign, and each
                // number a blank after it: 3 and -2 print as " 3 -2 ".
                if (out_[at] != '-') out_.insert(at, 1, ' ');
                out_ += ' ';
            }
        }
    });
}

// Field reads stop in front of their line end, so one pending CR, LF or CRLF is looked past here
// on a copy of the position. Without that, a loop on eof would try one more field after the last
// line and get kErrPastEnd.
bool TextReader::eof() const {
    size_t p = pos_;
    if (p < in_.size() && in_[p] == '\r') ++p;
    if (p < in_.size() && in_[p] == '\n') ++p;
    return p >= in_.size() || in_[p] == '\x1a';
}

void TextReader::skipBlanks() {
    while (pos_ < in_.size() && (in_[pos_] == ' ' || in_[pos_] == '\t')) ++pos_;
}

// Returns the field's undecoded bytes. Just one line end is stepped over, so in "a", an empty
// line, "b" the middle read gives an empty field.
std::string_view TextReader::rawField() {
    // Reading the next field moves over the line end that closed the previous one.
    if (pos_ < in_.size() && (in_[pos_] == '\r' || in_[pos_] == '\n')) {
        if (in_[pos_] == '\r') ++pos_;
        if (pos_ < in_.size() && in_[pos_] == '\n') ++pos_;
    }
    skipBlanks();
    if (pos_ >= in_.size() || in_[pos_] == '\x1a') throwError(kErrPastEnd);
    const std::string_view in = in_;
    std::string_view field;
    if (in_[pos_] == '"') {
        // A quote left open ends at the line end: it never pulls in the lines after it.
        size_t close = findAny<'"', '\r', '\n'>(in, pos_ + 1);
        field = in.substr(pos_ + 1, close - pos_ - 1);
        // Set when the input ran out before a closing quote or a line end was found.
        quoteCut_ = close >= in_.size();
        pos_ = close < in_.size() && in_[close] == '"' ? close + 1 : close;
        // Anything up to the delimiter after a closing quote is dropped.
        while (pos_ < in_.size() && in_[pos_] != ',' && in_[pos_] != '\r' && in_[pos_] != '\n')
            ++pos_;
    } else {
        quoteCut_ = false;
        size_t end = findAny<',', '\r', '\n'>(in, pos_);
        field = in.substr(pos_, end - pos_);
        while (!field.empty() && (field.back() == ' ' || field.back() == '\t'))
            field.remove_suffix(1);
        pos_ = end;
    }
    // The comma is consumed with its field, a line end is left for the next read.
    if (pos_ < in_.size() && in_[pos_] == ',') ++pos_;
    return field;
}

// Follows rawField's steps on a copy of the position and moves pos_ only when the number runs
// right up to a delimiter or the end. On false, as for "12 ,", rawField can read the same field
// afresh, but `v` may already have been overwritten.
bool TextReader::plainNumberField(double& v) {
    size_t p = pos_;
    if (p < in_.size() && in_[p] == '\r') ++p;
    if (p < in_.size() && in_[p] == '\n') ++p;
    while (p < in_.size() && (in_[p] == ' ' || in_[p] == '\t')) ++p;
    const char* const end = in_.data() + in_.size();
    const char* e = readPlainNumber(in_.data() + p, end, v);
    if (!e || (e != end && *e != ',' && *e != '\r' && *e != '\n')) return false;
    pos_ = size_t(e - in_.data());
    if (e != end && *e == ',') ++pos_;
    quoteCut_ = false;
    return true;
}

bool TextReader::nextFieldQuoted() const {
    size_t p = pos_;
    if (p < in_.size() && in_[p] == '\r') ++p;
    if (p < in_.size() && in_[p] == '\n') ++p;
    while (p < in_.size() && (in_[p] == ' ' || in_[p] == '\t')) ++p;
    return p < in_.size() && in_[p] == '"';
}

std::string TextReader::inputString() {
    return fromCp932(rawField());
}

void TextReader::inputString(std::string& into) {
    const std::string_view raw = rawField();
    // A field with the same bytes as the last one decoded here takes its text from the cache.
    if (raw == lastRaw_) {
        into.assign(lastText_);
        return;
    }
    fromCp932(raw, into);
    lastRaw_ = raw;
    lastText_.assign(into);
}

// A field that is no number, or one too large for a double, reads as 0 without an error.
double TextReader::inputNumber() {
    double v;
    if (plainNumberField(v)) return v;
    return Val(rawField());
}

float TextReader::inputSingle() {
    double v;
    if (plainNumberField(v)) return static_cast<float>(v);  // at most 15 digits: in range
    bool overflow = false;
    v = Val(rawField(), &overflow);
    // 1E39 fits a double but not a Single, so Val's own overflow flag is not enough.
    if (overflow || std::fabs(v) > std::numeric_limits<float>::max()) throwError(kErrOverflow);
    return static_cast<float>(v);
}

double TextReader::inputDouble() {
    const std::string_view field = rawField();
    const size_t first = field.find_first_not_of(" \t");
    // Val would turn "abc" into 0; here it raises kErrOverflow. Only the first character after
    // blanks is tested, so "12abc" still reads as 12, "&HFF" as 255, and an empty field as 0.
    if (first != std::string_view::npos) {
        const char c = field[first];
        if (!(c >= '0' && c <= '9') && c != '+' && c != '-' && c != '.' && c != '&')
            throwError(kErrOverflow);
    }
    bool overflow = false;
    const double v = Val(field, &overflow);
    if (overflow) throwError(kErrOverflow);
    return v;
}

// Takes the rest of the current line with its commas and quotes, and unlike the field reads
// consumes the line end. Straight after a field that closed its line, the result is therefore an
// empty string.
std::string TextReader::lineInput() {
    if (pos_ >= in_.size()) throwError(kErrPastEnd);
    size_t end = findAny<'\r', '\n'>(in_, pos_);
    const std::string_view line = in_.substr(pos_, end - pos_);
    pos_ = end;
    if (pos_ < in_.size() && in_[pos_] == '\r') ++pos_;
    if (pos_ < in_.size() && in_[pos_] == '\n') ++pos_;
    return fromCp932(line);
}

}  // namespace vb

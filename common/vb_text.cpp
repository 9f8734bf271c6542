// Sequential text files: Write #, Print #, Input #, Line Input #.
#include "common/vb_text.h"

#include <cmath>
#include <limits>

#include "common/cp932.h"
#include "common/vb_error.h"
#include "common/vb_format.h"

namespace vb {

namespace {

struct ItemText {
    bool quoted;
    std::string text;
};

std::string numberItem(const TextItem& item) {
    if (auto* i = std::get_if<int>(&item)) return numberText(*i);
    if (auto* d = std::get_if<double>(&item)) return numberText(*d);
    return numberText(std::get<float>(item), true);
}

bool isText(const TextItem& item) {
    return std::holds_alternative<std::string>(item) || std::holds_alternative<const char*>(item);
}

std::string textOf(const TextItem& item) {
    if (auto* s = std::get_if<std::string>(&item)) return *s;
    return std::get<const char*>(item);
}

}  // namespace

void TextWriter::write(std::initializer_list<TextItem> items) {
    std::string line;
    bool first = true;
    for (const TextItem& item : items) {
        if (!first) line += ',';
        first = false;
        if (isText(item))
            line += "\"" + toCp932(textOf(item)) + "\"";
        else
            line += numberItem(item);
    }
    out_ += line + "\r\n";
}

void TextWriter::print(std::initializer_list<TextItem> items) {
    std::string line;
    for (const TextItem& item : items) {
        if (isText(item)) {
            line += toCp932(textOf(item));
        } else {
            std::string n = numberItem(item);
            line += (n[0] == '-' ? n : " " + n) + " ";
        }
    }
    out_ += line + "\r\n";
}

bool TextReader::eof() const {
    size_t p = pos_;
    if (p < in_.size() && in_[p] == '\r') ++p;
    if (p < in_.size() && in_[p] == '\n') ++p;
    return p >= in_.size() || in_[p] == '\x1a';
}

void TextReader::skipBlanks() {
    while (pos_ < in_.size() && (in_[pos_] == ' ' || in_[pos_] == '\t')) ++pos_;
}

std::string TextReader::rawField() {
    // Reading the next field moves over the line end that closed the previous one.
    if (pos_ < in_.size() && (in_[pos_] == '\r' || in_[pos_] == '\n')) {
        if (in_[pos_] == '\r') ++pos_;
        if (pos_ < in_.size() && in_[pos_] == '\n') ++pos_;
    }
    skipBlanks();
    if (pos_ >= in_.size() || in_[pos_] == '\x1a') throwError(kErrPastEnd);
    std::string field;
    if (in_[pos_] == '"') {
        // A quote left open ends at the line end: it never pulls in the lines after it.
        size_t close = in_.find_first_of("\"\r\n", pos_ + 1);
        if (close == std::string::npos) close = in_.size();
        field = in_.substr(pos_ + 1, close - pos_ - 1);
        pos_ = close < in_.size() && in_[close] == '"' ? close + 1 : close;
        // Anything up to the delimiter after a closing quote is dropped.
        while (pos_ < in_.size() && in_[pos_] != ',' && in_[pos_] != '\r' && in_[pos_] != '\n')
            ++pos_;
    } else {
        size_t end = in_.find_first_of(",\r\n", pos_);
        if (end == std::string::npos) end = in_.size();
        field = in_.substr(pos_, end - pos_);
        while (!field.empty() && (field.back() == ' ' || field.back() == '\t')) field.pop_back();
        pos_ = end;
    }
    if (pos_ < in_.size() && in_[pos_] == ',') ++pos_;
    return field;
}

std::string TextReader::inputString() {
    return fromCp932(rawField());
}

double TextReader::inputNumber() {
    return Val(rawField());
}

float TextReader::inputSingle() {
    bool overflow = false;
    double v = Val(rawField(), &overflow);
    if (overflow || std::fabs(v) > std::numeric_limits<float>::max()) throwError(kErrOverflow);
    return static_cast<float>(v);
}

std::string TextReader::lineInput() {
    if (pos_ >= in_.size()) throwError(kErrPastEnd);
    size_t end = in_.find_first_of("\r\n", pos_);
    if (end == std::string::npos) end = in_.size();
    std::string line = in_.substr(pos_, end - pos_);
    pos_ = end;
    if (pos_ < in_.size() && in_[pos_] == '\r') ++pos_;
    if (pos_ < in_.size() && in_[pos_] == '\n') ++pos_;
    return fromCp932(line);
}

}  // namespace vb

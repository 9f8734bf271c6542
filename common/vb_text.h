// The sequential text files of the classic run time: Write # and Print # output, Input # and
// Line Input # reading. Files are CP932 with CRLF line ends; numbers never depend on the locale.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <variant>

namespace vb {

// One item of a Write # or Print # list. A float is a Single (seven significant digits). A text
// is viewed, not copied: an item lives only for the one write or print call it is given to.
using TextItem = std::variant<std::string_view, const char*, int, double, float>;

class TextWriter {
  public:
    // Write #: strings in double quotes, numbers bare, separated by commas, then CRLF.
    void write(std::initializer_list<TextItem> items);
    // Print # with ";" between items: strings as they are, a number with its sign blank (or
    // "-") and one trailing blank, then CRLF.
    void print(std::initializer_list<TextItem> items);
    // The CP932 bytes written so far. Throws VbError(52) if a text cannot be held in CP932.
    const std::string& bytes() const { return out_; }

  private:
    // Appends the CP932 of a text; the text written last is kept with its bytes, since a list
    // often writes the same text line after line.
    void appendText(std::string_view text);
    std::string out_;
    std::string lastText_, lastBytes_;
};

class TextReader {
  public:
    // `bytes` are the whole file in CP932.
    explicit TextReader(std::string bytes)
        : own_(std::make_shared<const std::string>(std::move(bytes))), in_(*own_) {}
    // Reads `bytes` where they lie, without a copy; they outlive the reader.
    static TextReader over(std::string_view bytes) { return TextReader(bytes, nullptr); }

    // True when nothing but the end of the file is left (a final line end counts as nothing).
    bool eof() const;
    // Input # into a String: a quoted field without its quotes (a quote left open ends at the
    // line end), or an unquoted field up to the next comma or line end with blanks trimmed.
    // Past the end: VbError(62).
    std::string inputString();
    // The same into `into`, whose room is reused.
    void inputString(std::string& into);
    // Input # into a number (Val of the field; an empty field is 0).
    double inputNumber();
    // Input # into a Single: as inputNumber, but a number too large for a Single (1E+39,
    // 1E+400) is VbError(6), as it is for the classic run time.
    float inputSingle();
    // Input # into a Double that must hold the value written: a number too large for a Double
    // (1E+400, a number of a million digits) or a word in a number's place ("nan", "inf") is
    // VbError(6).
    double inputDouble();
    // Whether the next field is a quoted text (a bare number is not): what a Variant read by
    // Input # would hold.
    bool nextFieldQuoted() const;
    // Line Input #: the rest of the current line without its line end. Past the end: VbError(62).
    std::string lineInput();
    // Byte offset of the next thing to be read.
    size_t position() const { return pos_; }
    // Whether the last field read was a quoted text that the end of the bytes cut off before
    // its closing quote or line end: a file cut short inside it.
    bool quoteCutAtEnd() const { return quoteCut_; }

  private:
    // The next field as it stands in the file; valid until the reader goes.
    TextReader(std::string_view bytes, std::nullptr_t) : in_(bytes) {}
    std::string_view rawField();
    // Reads the next field when it is a plain number (see readPlainNumber) closed at once by a
    // comma, a line end or the end of the bytes, giving the value Val reads from it: the common
    // field of a list, read where it lies. False, with nothing read, for any other field.
    bool plainNumberField(double& v);
    void skipBlanks();
    std::shared_ptr<const std::string> own_;  // the bytes when the reader holds them
    std::string_view in_;
    size_t pos_ = 0;
    bool quoteCut_ = false;
    // The quoted field read last and its text: a list often holds one text line after line.
    std::string_view lastRaw_;
    std::string lastText_;
};

}  // namespace vb

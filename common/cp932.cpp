// CP932 conversion through glibc iconv, a character at a time: each thread asks iconv once
// for each character it meets and keeps the answer, so that converting many short texts (the
// fields of a file) costs a table look-up a character. Plain ASCII is the same bytes in both
// encodings and is not looked up.
#include "common/cp932.h"

#include <iconv.h>

#include <cerrno>
#include <cstring>
#include <optional>
#include <utility>
#include <vector>

#include "common/large_buffer.h"
#include "common/vb_error.h"

namespace vb {

namespace {

// What iconv makes of one character, as the bytes of one character of the source.
struct Char {
    enum State : int8_t { Unknown, Converted, Refused, Incomplete };
    State state = Unknown;
    uint8_t length = 0;  // the converted bytes
    char bytes[6] = {};
};

class Converter {
  public:
    Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {
        if (cd_ == reinterpret_cast<iconv_t>(-1))
            throwError(kErrOutOfMemory, "iconv cannot convert CP932");
    }
    ~Converter() { iconv_close(cd_); }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    // The conversion of `source`, the bytes of one character: converted only when all of them
    // are; Incomplete when they are the start of a longer character.
    Char one(std::string_view source) {
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        Char c;
        char* in = const_cast<char*>(source.data());
        size_t inLeft = source.size(), outLeft = sizeof c.bytes;
        char* out = c.bytes;
        const size_t r = iconv(cd_, &in, &inLeft, &out, &outLeft);
        const int err = errno;
        if (r != static_cast<size_t>(-1) && inLeft == 0) {
            c.state = Char::Converted;
            c.length = static_cast<uint8_t>(out - c.bytes);
        } else {
            c.state = err == EINVAL ? Char::Incomplete : Char::Refused;
        }
        return c;
    }

  private:
    iconv_t cd_;
};

// The characters of one direction met so far, by slot.
class Memo {
  public:
    // The count is not named "slots": Qt defines that word away wherever its headers are read.
    Memo(const char* to, const char* from, size_t count) : conv_(to, from), known_(count) {}
    const Char& at(size_t slot, std::string_view source) {
        Char& c = known_[slot];
        if (c.state == Char::Unknown) c = conv_.one(source);
        return c;
    }
    Char ask(std::string_view source) { return conv_.one(source); }

  private:
    Converter conv_;
    std::vector<Char> known_;
};

// UTF-8 to CP932: slots for the two-byte sequences (2048) and the three-byte ones (65536).
Memo& encoder() {
    thread_local Memo memo("CP932", "UTF-8", 2048 + 65536);
    return memo;
}
// CP932 to UTF-8: slots for the single bytes (256) and the byte pairs (65536).
Memo& decoder() {
    thread_local Memo memo("UTF-8", "CP932", 256 + 65536);
    return memo;
}

// Length in bytes of the UTF-8 sequence starting with byte c (1 for a stray byte).
size_t utf8Len(unsigned char c) {
    if (c < 0x80) return 1;
    if ((c & 0xE0) == 0xC0) return 2;
    if ((c & 0xF0) == 0xE0) return 3;
    if ((c & 0xF8) == 0xF0) return 4;
    return 1;
}

bool continuation(unsigned char c) {
    return (c & 0xC0) == 0x80;
}

// The encoder's slot of a whole two- or three-byte sequence, or nothing (asked each time).
std::optional<size_t> encoderSlot(std::string_view s) {
    auto b = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
    if (s.size() == 2 && utf8Len(b(0)) == 2 && continuation(b(1)))
        return (size_t(b(0) & 0x1F) << 6) | (b(1) & 0x3F);
    if (s.size() == 3 && utf8Len(b(0)) == 3 && continuation(b(1)) && continuation(b(2)))
        return 2048 + ((size_t(b(0) & 0x0F) << 12) | (size_t(b(1) & 0x3F) << 6) | (b(2) & 0x3F));
    return std::nullopt;
}

}  // namespace

namespace {

// What the decoder makes of bytes that are not CP932 (U+FFFD), and what the code page's own
// conversion writes for them: its default character "・".
constexpr std::string_view kDamaged = "\xEF\xBF\xBD";
constexpr std::string_view kDefaultChar = "\x81\x45";

// Appends to `bytes` the CP932 of every character of `utf8` that has one, and to `refused` those
// that have none (or are no UTF-8). Runs of plain ASCII go over as they are; a mark of bytes
// that were not CP932 is written as the default character.
void encodeAppend(std::string_view utf8, std::string& bytes, std::string& refused) {
    Memo* memo = nullptr;  // taken at the first character that is not ASCII
    for (size_t i = 0; i < utf8.size();) {
        size_t run = i;
        while (run < utf8.size() && static_cast<unsigned char>(utf8[run]) < 0x80) ++run;
        bytes.append(utf8.data() + i, run - i);
        i = run;
        if (i == utf8.size()) break;
        const unsigned char c = static_cast<unsigned char>(utf8[i]);
        const std::string_view source = utf8.substr(i, std::min(utf8Len(c), utf8.size() - i));
        if (source == kDamaged) {
            bytes += kDefaultChar;
            i += source.size();
            continue;
        }
        if (!memo) memo = &encoder();
        std::optional<size_t> slot = encoderSlot(source);
        const Char ch = slot ? memo->at(*slot, source) : memo->ask(source);
        if (ch.state == Char::Converted)
            bytes.append(ch.bytes, ch.length);
        else
            refused.append(source);
        i += source.size();
    }
}

[[noreturn]] void refuse(const std::string& refused) {
    throwError(kErrBadFileName, "cannot be written in CP932: " + refused);
}

}  // namespace

Cp932Encoded encodeCp932(std::string_view utf8) {
    Cp932Encoded result;
    result.bytes.reserve(utf8.size());
    encodeAppend(utf8, result.bytes, result.unencodable);
    return result;
}

void encodeCp932(std::string_view utf8, Cp932Encoded& into) {
    encodeAppend(utf8, into.bytes, into.unencodable);
}

std::string encodedBytes(Cp932Encoded&& e) {
    if (!e.ok()) refuse(e.unencodable);
    return std::move(e.bytes);
}

Cp932Writer::Cp932Writer(size_t expected) {
    // A piece of a large file is made in the room it takes, not grown into it by copies.
    if (expected >= kLargeBuffer)
        reserveLarge(e_.bytes, expected);
    else
        e_.bytes.reserve(expected);
}

Cp932Writer::Cp932Writer(Sink sink) : sink_(std::move(sink)) {
    e_.bytes.reserve(kPiece + 2 * kRoom);
}

void Cp932Writer::finish() {
    flush();
    sink_(encodedBytes(std::move(e_)));
}

void Cp932Writer::encode(std::string_view utf8) {
    flush();
    encodeAppend(utf8, e_.bytes, e_.unencodable);
}

std::string Cp932Writer::bytes() && {
    flush();
    return encodedBytes(std::move(e_));
}

void Cp932Writer::flush() {
    e_.bytes.append(pending_, used_);
    used_ = 0;
    if (sink_ && e_.bytes.size() >= kPiece) {
        sink_(e_.bytes);
        e_.bytes.clear();
    }
}

void Cp932Writer::append(Cp932Writer&& later) {
    later.flush();
    e_.unencodable += later.e_.unencodable;
    if (!sink_) {
        flush();
        e_.bytes += later.e_.bytes;
        return;
    }
    // Handed on as they are, after what is here: no copy of a large piece.
    flush();
    if (!e_.bytes.empty()) sink_(e_.bytes);
    e_.bytes.clear();
    if (!later.e_.bytes.empty()) sink_(later.e_.bytes);
}

void Cp932Writer::asciiAtOnce(std::string_view s) {
    flush();
    e_.bytes += s;
}

std::string toCp932(std::string_view utf8) {
    std::string bytes;
    bytes.reserve(utf8.size());
    appendCp932(bytes, utf8);
    return bytes;
}

void appendCp932(std::string& out, std::string_view utf8) {
    const size_t start = out.size();
    std::string refused;
    encodeAppend(utf8, out, refused);
    if (refused.empty()) return;
    out.resize(start);
    refuse(refused);
}

std::string fromCp932(std::string_view bytes) {
    std::string out;
    fromCp932(bytes, out);
    return out;
}

void fromCp932(std::string_view bytes, std::string& out) {
    out.clear();
    out.reserve(bytes.size());
    Memo* memo = nullptr;  // taken at the first byte that is not ASCII
    for (size_t i = 0; i < bytes.size();) {
        size_t run = i;
        while (run < bytes.size() && static_cast<unsigned char>(bytes[run]) < 0x80) ++run;
        out.append(bytes.data() + i, run - i);
        i = run;
        if (i == bytes.size()) break;
        const unsigned char c = static_cast<unsigned char>(bytes[i]);
        if (!memo) memo = &decoder();
        const Char& single = memo->at(c, bytes.substr(i, 1));
        if (single.state == Char::Converted) {
            out.append(single.bytes, single.length);
            ++i;
            continue;
        }
        if (single.state == Char::Incomplete && i + 1 < bytes.size()) {
            const unsigned char t = static_cast<unsigned char>(bytes[i + 1]);
            const Char& pair = memo->at(256 + (size_t(c) << 8 | t), bytes.substr(i, 2));
            if (pair.state == Char::Converted) {
                out.append(pair.bytes, pair.length);
                i += 2;
                continue;
            }
        }
        // Not CP932: one byte (or a lead byte with its trail) is skipped and marked.
        const bool lead = (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
        out += "\xEF\xBF\xBD";
        i += lead && bytes.size() - i >= 2 ? 2 : 1;
    }
}

int cp932Length(std::string_view utf8) {
    Cp932Encoded e = encodeCp932(utf8);
    int extra = 0;
    for (size_t i = 0; i < e.unencodable.size();
         i += utf8Len(static_cast<unsigned char>(e.unencodable[i])))
        extra += 2;
    return static_cast<int>(e.bytes.size()) + extra;
}

}  // namespace vb

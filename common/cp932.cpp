// CP932 conversion through glibc iconv, one converter each way a thread, opened once; text of
// plain ASCII (the same bytes in both) does not go through it.
#include "common/cp932.h"

#include <iconv.h>

#include <cerrno>
#include <cstring>

#include "common/vb_error.h"

namespace vb {

namespace {

class Converter {
  public:
    Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {
        if (cd_ == reinterpret_cast<iconv_t>(-1))
            throwError(kErrOutOfMemory, "iconv cannot convert CP932");
    }
    ~Converter() { iconv_close(cd_); }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    // Converts one chunk; returns false when the input at `in` cannot be converted.
    // `in` advances past what was converted.
    bool convert(const char*& in, size_t& inLeft, std::string& out) {
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        char buf[256];
        while (inLeft > 0) {
            char* o = buf;
            size_t oLeft = sizeof buf;
            char* i = const_cast<char*>(in);
            size_t r = iconv(cd_, &i, &inLeft, &o, &oLeft);
            int err = errno;
            out.append(buf, static_cast<size_t>(o - buf));
            in = i;
            if (r == static_cast<size_t>(-1)) {
                if (err == E2BIG) continue;
                return false;
            }
        }
        return true;
    }

  private:
    iconv_t cd_;
};

// Length in bytes of the UTF-8 sequence starting with byte c (1 for a stray byte).
size_t utf8Len(unsigned char c) {
    if (c < 0x80) return 1;
    if ((c & 0xE0) == 0xC0) return 2;
    if ((c & 0xF0) == 0xE0) return 3;
    if ((c & 0xF8) == 0xF0) return 4;
    return 1;
}

// The converters, each opened at its first use. The state of one is reset at the start of
// every conversion.
Converter& toCp932Converter() {
    thread_local Converter conv("CP932", "UTF-8");
    return conv;
}
Converter& fromCp932Converter() {
    thread_local Converter conv("UTF-8", "CP932");
    return conv;
}

// Length of the leading ASCII bytes: in both encodings they are the same characters (in CP932
// a trail byte may lie in the ASCII range, so only the part before the first other byte is
// plain ASCII).
size_t asciiPrefix(std::string_view text) {
    size_t n = 0;
    while (n < text.size() && static_cast<unsigned char>(text[n]) < 0x80) ++n;
    return n;
}

}  // namespace

Cp932Encoded encodeCp932(std::string_view utf8) {
    Cp932Encoded result;
    const size_t ascii = asciiPrefix(utf8);
    result.bytes.assign(utf8.data(), ascii);
    if (ascii == utf8.size()) return result;
    Converter& conv = toCp932Converter();
    const char* in = utf8.data() + ascii;
    size_t left = utf8.size() - ascii;
    while (!conv.convert(in, left, result.bytes)) {
        size_t n = std::min(utf8Len(static_cast<unsigned char>(*in)), left);
        result.unencodable.append(in, n);
        in += n;
        left -= n;
    }
    return result;
}

std::string toCp932(std::string_view utf8) {
    Cp932Encoded e = encodeCp932(utf8);
    if (!e.ok()) throwError(kErrBadFileName, "cannot be written in CP932: " + e.unencodable);
    return e.bytes;
}

std::string fromCp932(std::string_view bytes) {
    const size_t ascii = asciiPrefix(bytes);
    std::string out(bytes.data(), ascii);
    if (ascii == bytes.size()) return out;
    Converter& conv = fromCp932Converter();
    const char* in = bytes.data() + ascii;
    size_t left = bytes.size() - ascii;
    while (!conv.convert(in, left, out)) {
        // Skip one byte (or a lead byte with its trail) and mark it.
        unsigned char c = static_cast<unsigned char>(*in);
        size_t n = ((c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC)) && left >= 2 ? 2 : 1;
        out += "\xEF\xBF\xBD";
        in += n;
        left -= n;
    }
    return out;
}

int cp932Length(std::string_view utf8) {
    if (asciiPrefix(utf8) == utf8.size()) return static_cast<int>(utf8.size());
    Cp932Encoded e = encodeCp932(utf8);
    int extra = 0;
    for (size_t i = 0; i < e.unencodable.size();
         i += utf8Len(static_cast<unsigned char>(e.unencodable[i])))
        extra += 2;
    return static_cast<int>(e.bytes.size()) + extra;
}

}  // namespace vb

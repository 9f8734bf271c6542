// The DXF file's group-code pairs, read one at a time from its bytes: a line of the code and a
// line of the value in the ASCII form (CR LF, LF or CR line ends), or a code of one or two bytes
// and a value in the type its code's range gives in the binary form. The tokenizer the reading
// of the sections pulls its pairs from; it keeps no pair, and a value is a view into the bytes.
#pragma once

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string_view>

#include "common/dxf_reader.h"

namespace dxf::detail {

constexpr int kUnknownCode = -100000;

struct Pair {
    int code = kUnknownCode;
    std::string_view text;  // an ASCII value, or a binary string
    double num = 0;
    bool binaryNumber = false;
    double number() const { return binaryNumber ? num : leadingNumber(text); }
    int integer() const {
        const double v = number();
        if (!std::isfinite(v) || std::abs(v) > 2e9) return 0;
        return int(v);
    }
    bool is(int c, std::string_view t) const { return code == c && text == t; }
};

constexpr std::string_view kBinarySentinel{"AutoCAD Binary DXF\r\n\x1a\0", 22};

class PairSource {
  public:
    explicit PairSource(std::string_view d) : d_(d) {
        if (d_.substr(0, kBinarySentinel.size()) == kBinarySentinel) {
            binary_ = true;
            pos_ = kBinarySentinel.size();
            // Files of R13 and later give every code in two bytes: the first, 0, is followed by a
            // second 0, where a one-byte code would be followed by the text "SECTION".
            wideCodes_ = d_.size() > pos_ + 1 && d_[pos_ + 1] == 0;
        }
    }
    bool binary() const { return binary_; }

    bool next(Pair& p) { return binary_ ? nextBinary(p) : nextAscii(p); }

  private:
    // The next line: up to a CR or an LF (most lines of a DXF file are a few characters long).
    std::optional<std::string_view> line() {
        if (pos_ >= d_.size()) return std::nullopt;
        const char* begin = d_.data() + pos_;
        const char* end = d_.data() + d_.size();
        const char* q = begin;
        while (q != end && *q != '\n' && *q != '\r') ++q;
        const size_t n = size_t(q - begin);
        std::string_view l = d_.substr(pos_, n);
        size_t e = pos_ + n;
        if (e < d_.size() && d_[e] == '\r') ++e;
        if (e < d_.size() && d_[e] == '\n') ++e;
        pos_ = e;
        return l;
    }

    static int codeOf(std::string_view l) {
        size_t i = 0;
        while (i < l.size() && (l[i] == ' ' || l[i] == '\t')) ++i;
        size_t e = l.size();
        while (e > i && (l[e - 1] == ' ' || l[e - 1] == '\t')) --e;
        int v = 0;
        auto r = std::from_chars(l.data() + i, l.data() + e, v);
        if (r.ec != std::errc() || r.ptr != l.data() + e || i == e) return kUnknownCode;
        return v;
    }

    bool nextAscii(Pair& p) {
        auto c = line();
        if (!c) return false;
        auto v = line();
        if (!v) return false;
        p.code = codeOf(*c);
        p.text = *v;
        p.binaryNumber = false;
        return true;
    }

    // The value types of the code ranges the format defines; every other code, as the format's
    // strings and the markers 100 to 102, holds a text ended by a zero byte.
    enum class Type { Text, Real, Int16, Int32, Int64, Bool, Chunk };
    static Type typeOf(int c) {
        if (c >= 10 && c <= 59) return Type::Real;
        if (c >= 60 && c <= 79) return Type::Int16;
        if (c >= 90 && c <= 99) return Type::Int32;
        if (c >= 110 && c <= 149) return Type::Real;
        if (c >= 160 && c <= 169) return Type::Int64;
        if (c >= 170 && c <= 179) return Type::Int16;
        if (c >= 210 && c <= 239) return Type::Real;
        if (c >= 270 && c <= 289) return Type::Int16;
        if (c >= 290 && c <= 299) return Type::Bool;
        if (c >= 310 && c <= 319) return Type::Chunk;
        if (c >= 370 && c <= 389) return Type::Int16;
        if (c >= 400 && c <= 409) return Type::Int16;
        if (c >= 420 && c <= 429) return Type::Int32;
        if (c >= 440 && c <= 459) return Type::Int32;
        if (c >= 460 && c <= 469) return Type::Real;
        if (c == 1004) return Type::Chunk;
        if (c >= 1010 && c <= 1059) return Type::Real;
        if (c >= 1060 && c <= 1070) return Type::Int16;
        if (c == 1071) return Type::Int32;
        return Type::Text;
    }

    template <class T>
    bool take(T& v) {
        if (pos_ > d_.size() || d_.size() - pos_ < sizeof(T)) return false;
        std::memcpy(&v, d_.data() + pos_, sizeof(T));  // the format is little-endian, as we are
        pos_ += sizeof(T);
        return true;
    }

    bool nextBinary(Pair& p) {
        int code;
        if (wideCodes_) {
            int16_t c;
            if (!take(c)) return false;
            code = c;
        } else {
            uint8_t c;
            if (!take(c)) return false;
            code = c;
            if (c == 255) {
                int16_t w;
                if (!take(w)) return false;
                code = w;
            }
        }
        p.code = code;
        p.text = {};
        p.binaryNumber = true;
        p.num = 0;
        switch (typeOf(code)) {
            case Type::Text: {
                if (pos_ >= d_.size()) return false;
                const void* z = std::memchr(d_.data() + pos_, 0, d_.size() - pos_);
                if (!z) return false;
                const size_t n = size_t(static_cast<const char*>(z) - (d_.data() + pos_));
                p.text = d_.substr(pos_, n);
                p.binaryNumber = false;
                pos_ += n + 1;
                return true;
            }
            case Type::Real: {
                double v;
                if (!take(v)) return false;
                p.num = v;
                return true;
            }
            case Type::Int16: {
                int16_t v;
                if (!take(v)) return false;
                p.num = v;
                return true;
            }
            case Type::Int32: {
                int32_t v;
                if (!take(v)) return false;
                p.num = v;
                return true;
            }
            case Type::Int64: {
                int64_t v;
                if (!take(v)) return false;
                p.num = double(v);
                return true;
            }
            case Type::Bool: {
                uint8_t v;
                if (!take(v)) return false;
                p.num = v;
                return true;
            }
            case Type::Chunk: {
                uint8_t n;
                if (!take(n) || d_.size() - pos_ < n) return false;
                pos_ += n;
                return true;
            }
        }
        return false;
    }

    std::string_view d_;
    size_t pos_ = 0;
    bool binary_ = false, wideCodes_ = false;
};

}  // namespace dxf::detail

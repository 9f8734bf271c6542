// CP932 (Shift_JIS with the Windows extensions) at the file boundary; UTF-8 in memory.
#pragma once

#include <cstddef>
#include <cstring>
#include <functional>
#include <string>
#include <string_view>

namespace vb {

struct Cp932Encoded {
    std::string bytes;        // the CP932 bytes of every character that could be encoded
    std::string unencodable;  // the characters (UTF-8) that CP932 cannot hold, in order
    bool ok() const { return unencodable.empty(); }
};

// UTF-8 to CP932. Characters without a CP932 code are left out of `bytes` and listed in
// `unencodable`; nothing becomes "?". U+FFFD (bytes read that were not CP932) is written "・".
Cp932Encoded encodeCp932(std::string_view utf8);
// The same appended to `into`, for a writer that encodes its file piece by piece.
void encodeCp932(std::string_view utf8, Cp932Encoded& into);
// The bytes of such an encoding; throws VbError(52) naming the characters that could not be
// encoded, as toCp932 does.
std::string encodedBytes(Cp932Encoded&& e);

// A file's text encoded to CP932 as it is written, for a writer of many small pieces (group
// codes, separators, numbers): the ASCII pieces, which CP932 keeps as they are, gather in a
// small buffer that goes into the bytes when it is full or a text goes through the encoder, so
// that the file grows a few times a record and not once a piece.
class Cp932Writer {
  public:
    static constexpr size_t kRoom = 1024;
    // `expected`: the room taken for the bytes at once.
    explicit Cp932Writer(size_t expected);
    // A writer that hands its bytes on to `sink` as they are made, in pieces of some kPiece
    // bytes, so that a large file goes to its place while the rest is made.
    using Sink = std::function<void(std::string_view)>;
    static constexpr size_t kPiece = size_t(1) << 20;
    explicit Cp932Writer(Sink sink);
    // The place for the next `n` (at most kRoom) bytes, all ASCII, written there directly;
    // commit() takes the end of what was written.
    char* room(size_t n) {
        if (n > kRoom - used_) flush();
        return pending_ + used_;
    }
    void commit(char* end) { used_ = size_t(end - pending_); }
    // Bytes known to be ASCII.
    void ascii(std::string_view s) {
        if (s.size() > kRoom) return asciiAtOnce(s);
        char* p = room(s.size());
        std::memcpy(p, s.data(), s.size());
        used_ += s.size();
    }
    // UTF-8 text through the encoder; short ASCII text is copied as it is, checked on the way.
    void text(std::string_view utf8) {
        if (utf8.size() <= kShort) {
            char* p = room(kShort);
            unsigned char high = 0;
            for (char c : utf8) {
                high |= static_cast<unsigned char>(c);
                *p++ = c;
            }
            if (high < 0x80) return commit(p);
        }
        encode(utf8);
    }
    // The bytes of `later`, a writer without a sink made on its own, as if they had been
    // written here: its characters that could not be encoded come after these.
    void append(Cp932Writer&& later);
    // The bytes; throws VbError(52) naming the characters that could not be encoded, as
    // encodedBytes does.
    std::string bytes() &&;
    // Hands on the last piece of a writer with a sink; throws as bytes() does, the last piece
    // then kept back.
    void finish();

  private:
    static constexpr size_t kShort = 16;
    void flush();
    void asciiAtOnce(std::string_view s);
    void encode(std::string_view utf8);
    Cp932Encoded e_;
    Sink sink_;
    char pending_[kRoom];
    size_t used_ = 0;
};

// UTF-8 to CP932; throws VbError(52) naming the first character that cannot be encoded.
std::string toCp932(std::string_view utf8);
// The same appended to `out` (a writer building a file); on the error `out` is as it was.
void appendCp932(std::string& out, std::string_view utf8);

// CP932 to UTF-8. A byte sequence that is not CP932 becomes U+FFFD (written back as "・").
std::string fromCp932(std::string_view bytes);
// The same into `out`, whose room is reused (a reader converting many fields).
void fromCp932(std::string_view bytes, std::string& out);

// Number of bytes the text takes in CP932 (unencodable characters count 2).
int cp932Length(std::string_view utf8);

}  // namespace vb

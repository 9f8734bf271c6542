// A deflate stream (raw, without a zlib wrapper) made of runs, for the render tool's PNG.
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace garvine {

// A deflate stream of runs: a run of three or more equal bytes is the byte and repeats of it at
// distance 1, any other byte a literal; each block's Huffman codes are built from its own counts.
// This is what zlib's run strategy finds in a picture, without keeping the window and the hash
// chains that it brings up to date at every byte; a run of zero bytes the caller knows of
// costs a few steps for every 258 bytes, whatever its length.
class RunDeflate {
  public:
    explicit RunDeflate(std::vector<uint8_t>& out) : out_(out), syms_(new uint16_t[kBlock]) {}

    // Each byte that differs from the one before it ends that one's run and starts its own as a
    // literal; every other byte goes on with the run. The bytes that differ are found eight at
    // a time: those of the word and of the word moved on by a byte that differ.
    void bytes(const uint8_t* p, size_t n) {
        const uint8_t* const end = p + n;
        if (p != end && !have_) literal(*p++);  // the stream's first byte
        const uint8_t* counted = p;             // the run's bytes before it are counted
        uint8_t before = last_;                 // the byte before p
        auto differs = [&](const uint8_t* q) {
            extend(size_t(q - counted));
            endRun();
            literal(*q);
            counted = q + 1;
        };
        for (; end - p >= 8; p += 8) {
            uint64_t v;
            std::memcpy(&v, p, 8);
            const uint64_t changed = v ^ (v << 8 | before);
            before = uint8_t(v >> 56);
            // The top bit of each byte that is not zero.
            constexpr uint64_t kLow = 0x7F7F7F7F7F7F7F7Full;
            for (uint64_t m = (((changed & kLow) + kLow) | changed) & ~kLow; m; m &= m - 1)
                differs(p + std::countr_zero(m) / 8);
        }
        for (; p != end; before = *p++)
            if (*p != before) differs(p);
        extend(size_t(end - counted));
    }
    void zeros(size_t n) {
        if (n == 0) return;
        if (!have_ || last_ != 0) endRun(), literal(0), --n;
        extend(n);
    }
    // The last block, and the stream's end on a byte.
    void finish() {
        endRun();
        block(true);
        if (bits_.n) out_.push_back(uint8_t(bits_.acc)), bits_ = Bits{};
    }

  private:
    static constexpr size_t kBlock = size_t(16) << 10;  // symbols a block holds at most
    struct Sym {
        uint16_t code;   // 0..255 a literal, 257..285 a length
        uint16_t extra;  // a length's extra bits
    };

    void literal(uint8_t b) {
        last_ = b, have_ = true;
        add({b, 0});
    }
    // The run of the last byte goes on for n more bytes.
    void extend(size_t n) {
        run_ += n;
        if (run_ >= 258) {
            longest(run_ / 258);
            run_ %= 258;
        }
    }
    // k lengths of 258 in a row (code 285), held as one entry and their count where there are
    // several: a long white run takes a few steps and a few bytes of the block, which still
    // ends after its kBlock-th symbol.
    void longest(size_t k) {
        while (k) {
            const size_t n = std::min(k, room_);
            if (n == 1)
                syms_[stored_++] = 285;
            else
                syms_[stored_++] = kSeveral, syms_[stored_++] = uint16_t(n);
            count_[285] += uint32_t(n);
            k -= n;
            if ((room_ -= n) == 0) block(false);
        }
    }
    void endRun() {
        if (run_ >= 3) {
            const int i = kLengthCode[run_];
            add({uint16_t(257 + i), uint16_t(run_ - size_t(kLengthBase[i]))});
        } else {
            for (; run_; --run_) add({last_, 0});
        }
        run_ = 0;
    }
    void add(Sym s) {
        syms_[stored_++] = uint16_t(s.code | s.extra << 9);
        ++count_[s.code];
        if (--room_ == 0) block(false);
    }

    // Code lengths of at most `limit` bits for the counts, the most frequent shortest.
    static void lengths(const uint32_t* count, int n, int limit, uint8_t* len);
    // The canonical codes of the lengths, each reversed to go out first bit first.
    static void codes(const uint8_t* len, int n, uint16_t* code);
    // The symbols held, as one block with its own codes.
    void block(bool last);
    // The stream's bits not yet written, n of them (under 8 between blocks), and where a block
    // writes its next bytes. A block works on a copy of its own, which stays in registers where
    // the bytes it writes could otherwise be taken to change it.
    struct Bits {
        uint64_t acc = 0;
        int n = 0;
        uint8_t* at = nullptr;
        // A value of k bits (at most 32), lowest bit first, into the stream's bits, which fill
        // each byte from its lowest bit: eight bytes written each time, into room the block
        // made for them, and the whole bytes among them passed, so that no branch waits on
        // how many bits there are.
        void put(unsigned v, int k) {
            acc |= uint64_t(v) << n;
            n += k;
            uint8_t bytes[8];
            for (int i = 0; i < 8; ++i) bytes[i] = uint8_t(acc >> 8 * i);
            std::memcpy(at, bytes, 8);
            at += n >> 3, acc >>= n & ~7, n &= 7;
        }
    };

    static constexpr int kLengthBase[29] = {3,  4,  5,  6,   7,   8,   9,   10,  11, 13,
                                            15, 17, 19, 23,  27,  31,  35,  43,  51, 59,
                                            67, 83, 99, 115, 131, 163, 195, 227, 258};
    static constexpr int kLengthExtra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                             2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};

    // The length code of each run left over (3..257 bytes), less 257.
    static const std::array<uint8_t, 258> kLengthCode;

    std::vector<uint8_t>& out_;
    // The block's symbols in stored_ entries, room_ short of kBlock symbols: each a code in its
    // low 9 bits and its extra bits (at most 5) above them, or kSeveral and a count of code 285
    // (two or more, so that a block's symbols never take more than kBlock entries).
    static constexpr uint16_t kSeveral = 511;
    std::unique_ptr<uint16_t[]> syms_;
    size_t stored_ = 0, room_ = kBlock;
    uint32_t count_[286] = {};  // how often each literal and length code is held
    uint8_t last_ = 0;          // the last byte of the stream, when there is one
    bool have_ = false;
    size_t run_ = 0;  // the bytes of its run not yet given as symbols
    Bits bits_;
};

}  // namespace garvine

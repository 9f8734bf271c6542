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

    void bytes(const uint8_t* p, size_t n) {
        const uint8_t* const end = p + n;
        while (p < end) {
            if (have_ && *p == last_) {
                // How far the run goes on, eight bytes at a time where it can: the first byte
                // that differs is the lowest of the word's that differ.
                const uint8_t* q = p;
                const uint64_t word = 0x0101010101010101ull * last_;
                for (uint64_t v; end - q >= 8; q += 8) {
                    std::memcpy(&v, q, 8);
                    if (v != word) {
                        q += std::countr_zero(v ^ word) / 8;
                        break;
                    }
                }
                if (end - q < 8)
                    while (q < end && *q == last_) ++q;
                extend(size_t(q - p));
                p = q;
            } else {
                // Literals for as long as each byte differs from the one before it.
                endRun();
                literal(*p++);
                while (p < end && *p != last_) literal(*p++);
            }
        }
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
        // each byte from its lowest bit: four bytes at a time, into room the block made for them.
        void put(unsigned v, int k) {
            acc |= uint64_t(v) << n;
            if ((n += k) >= 32) {
                const uint8_t bytes[4] = {uint8_t(acc), uint8_t(acc >> 8), uint8_t(acc >> 16),
                                          uint8_t(acc >> 24)};
                std::memcpy(at, bytes, 4);
                at += 4, acc >>= 32, n -= 32;
            }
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

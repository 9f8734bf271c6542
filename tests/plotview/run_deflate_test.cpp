// The render tool's run deflate, read back by zlib's inflate: runs of every length across the
// calls and blocks, every byte value, counts skewed enough that Huffman codes outgrow the
// format's fifteen bits, and long runs of zeros given by their count.
#include <gtest/gtest.h>
#include <zlib.h>

#include <optional>
#include <random>
#include <string>
#include <vector>

#include "plotview/raster/run_deflate.h"

using garvine::RunDeflate;

namespace {

// The raw inflate of `stream`; nothing when zlib finds it damaged or unfinished.
std::optional<std::vector<uint8_t>> inflated(std::vector<uint8_t> stream, size_t expected) {
    z_stream z{};
    if (inflateInit2(&z, -15) != Z_OK) return std::nullopt;
    std::vector<uint8_t> out(expected + 16);
    z.next_in = stream.data();
    z.avail_in = uInt(stream.size());
    z.next_out = out.data();
    z.avail_out = uInt(out.size());
    const int rc = inflate(&z, Z_FINISH);
    const bool whole = rc == Z_STREAM_END && z.avail_in == 0;
    out.resize(z.total_out);
    inflateEnd(&z);
    if (!whole) return std::nullopt;
    return out;
}

// A piece of input: bytes, or a count of zeros.
struct Piece {
    std::vector<uint8_t> bytes;
    size_t zeros = 0;
};

}  // namespace

TEST(RunDeflate, ZlibReadsBackWhatWasGiven) {
    std::mt19937 rng(5);
    auto randomBytes = [&](size_t n, int values) {
        std::vector<uint8_t> v(n);
        for (auto& b : v) b = uint8_t(rng() % unsigned(values));
        return v;
    };
    // Runs of every length from 1 to 600 of alternating bytes, so that every length code and
    // extra bit is used, and runs that end exactly at and one past 258.
    std::vector<uint8_t> runs;
    for (size_t len = 1; len <= 600; ++len)
        runs.insert(runs.end(), len, uint8_t(len % 2 ? 7 : 200));
    // Byte values of Fibonacci counts, each after a zero so that none makes a run: an optimal
    // code for a block of them is deeper than fifteen bits.
    std::vector<uint8_t> skewed;
    for (uint64_t i = 0, a = 1, b = 2; i < 17; ++i, std::swap(a, b), b += a)
        for (uint64_t k = 0; k < a; ++k) skewed.push_back(0), skewed.push_back(uint8_t(i * 11 + 1));
    const std::pair<const char*, std::vector<Piece>> cases[] = {
        {"nothing", {}},
        {"one byte", {{{9}, 0}}},
        {"one zero", {{{}, 1}}},
        {"zeros by count", {{{}, 2}, {{}, 3}, {{}, 257}, {{}, 258}, {{}, 259}, {{}, 3000001}}},
        {"zeros by count and given", {{{0, 0}, 1}, {{}, 300}, {{0, 5, 5, 5, 0}, 4}, {{5}, 258}}},
        {"every byte value, at random", {{randomBytes(200000, 256), 0}}},
        {"sparse ink", {{randomBytes(50000, 2), 700}, {{}, 70000}, {randomBytes(90000, 3), 1}}},
        {"runs of every length", {{runs, 0}, {runs, 10}, {runs, 0}}},
        {"skewed counts", {{skewed, 0}}},
    };
    for (const auto& [name, pieces] : cases) {
        SCOPED_TRACE(name);
        std::vector<uint8_t> expected, stream;
        RunDeflate deflate(stream);
        for (const Piece& p : pieces) {
            deflate.bytes(p.bytes.data(), p.bytes.size());
            expected.insert(expected.end(), p.bytes.begin(), p.bytes.end());
            deflate.zeros(p.zeros);
            expected.insert(expected.end(), p.zeros, 0);
        }
        deflate.finish();
        const auto back = inflated(stream, expected.size());
        ASSERT_TRUE(back.has_value());
        EXPECT_TRUE(*back == expected);
        // Runs cost a few bits for every 258 bytes.
        if (std::string(name) == "zeros by count") {
            EXPECT_LT(stream.size(), 3000u);
        }
    }
}

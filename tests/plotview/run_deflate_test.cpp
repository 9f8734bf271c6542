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

// Byte values of Fibonacci counts, each after a zero so that none makes a run: an optimal code
// for a block of them is deeper than fifteen bits, and is cut to them.
std::vector<uint8_t> skewedCounts() {
    std::vector<uint8_t> skewed;
    for (uint64_t i = 0, a = 1, b = 2; i < 17; ++i, std::swap(a, b), b += a)
        for (uint64_t k = 0; k < a; ++k) skewed.push_back(0), skewed.push_back(uint8_t(i * 11 + 1));
    return skewed;
}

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
    const std::pair<const char*, std::vector<Piece>> cases[] = {
        {"nothing", {}},
        {"one byte", {{{9}, 0}}},
        {"one zero", {{{}, 1}}},
        {"zeros by count", {{{}, 2}, {{}, 3}, {{}, 257}, {{}, 258}, {{}, 259}, {{}, 3000001}}},
        {"zeros by count and given", {{{0, 0}, 1}, {{}, 300}, {{0, 5, 5, 5, 0}, 4}, {{5}, 258}}},
        {"every byte value, at random", {{randomBytes(200000, 256), 0}}},
        {"sparse ink", {{randomBytes(50000, 2), 700}, {{}, 70000}, {randomBytes(90000, 3), 1}}},
        {"runs of every length", {{runs, 0}, {runs, 10}, {runs, 0}}},
        {"skewed counts", {{skewedCounts(), 0}}},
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

// The stream's bytes stay as they are whatever way the runs are held: a picture's PNG is the
// same file from one version to the next. Blocks that end inside long white runs, after one
// length of 258, among literals, and pictures of sparse rows, against their check values.
TEST(RunDeflate, TheStreamKeepsItsBytes) {
    std::mt19937 rng(11);
    auto sparseRows = [&](int rows, size_t width, int inkEvery) {
        std::vector<Piece> pieces;
        for (int y = 0; y < rows; ++y) {
            std::vector<uint8_t> row(width, 0);
            for (size_t x = rng() % unsigned(inkEvery); x < width;
                 x += 1 + rng() % unsigned(inkEvery))
                row[x] = uint8_t(1 << (rng() % 8));
            pieces.push_back({{}, 1 + rng() % 700});
            pieces.push_back({row, 0});
        }
        return pieces;
    };
    const size_t block = size_t(16) << 10;  // the symbols a block holds
    auto literals = [](size_t n) {          // n bytes, each a literal of its own
        std::vector<uint8_t> v(n);
        for (size_t i = 0; i < n; ++i) v[i] = uint8_t(1 + i % 2);
        return v;
    };
    const std::pair<const char*, std::vector<Piece>> cases[] = {
        {"white over blocks", {{{}, block * 258 * 2 + 5}}},
        {"white from one short of a block", {{literals(block - 2), 0}, {{}, 258 * 3 + 1}}},
        {"one length before a block's end",
         {{{1, 2, 3}, 0}, {{}, (block - 4) * 258}, {{9}, 258}, {{}, 1000}}},
        {"literals then white", {{literals(block - 100), 0}, {{}, 1 << 22}, {literals(9), 0}}},
        {"sparse rows", sparseRows(900, 300, 40)},
        {"dense rows", sparseRows(300, 600, 3)},
        {"codes deeper than fifteen bits", {{skewedCounts(), 0}}},
    };
    const std::pair<size_t, uLong> wanted[] = {
        {8233, 0xa4ca06d0},  {3101, 0xba010544},  {4131, 0xd4d109f6}, {7177, 0xe24b9b3f},
        {23356, 0x81572414}, {58710, 0xa8f89fc1}, {3934, 0x2234d44f},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const auto& [name, pieces] = cases[i];
        SCOPED_TRACE(name);
        std::vector<uint8_t> stream;
        RunDeflate deflate(stream);
        size_t total = 0;
        for (const Piece& p : pieces) {
            deflate.bytes(p.bytes.data(), p.bytes.size());
            deflate.zeros(p.zeros);
            total += p.bytes.size() + p.zeros;
        }
        deflate.finish();
        ASSERT_TRUE(inflated(stream, total).has_value());
        EXPECT_EQ(stream.size(), wanted[i].first);
        EXPECT_EQ(crc32(0, stream.data(), uInt(stream.size())), wanted[i].second);
    }
}

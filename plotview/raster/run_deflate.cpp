// The run deflate's blocks: their Huffman codes and how they are written.
#include "plotview/raster/run_deflate.h"

#include <algorithm>
#include <functional>
#include <queue>
#include <utility>

namespace garvine {

const std::array<uint8_t, 258> RunDeflate::kLengthCode = [] {
    std::array<uint8_t, 258> t{};
    for (int n = 3; n < 258; ++n) {
        int i = 27;
        while (kLengthBase[i] > n) --i;
        t[size_t(n)] = uint8_t(i);
    }
    return t;
}();

// Code lengths of at most `limit` bits for the counts, the most frequent shortest: a Huffman
// tree's depths, its deepest leaves then moved up as JPEG's tables do, which keeps the code
// complete. A lone symbol is given a second, unused one beside it, so that its one-bit code is
// complete too.
void RunDeflate::lengths(const uint32_t* count, int n, int limit, uint8_t* len) {
    std::vector<int> used;
    used.reserve(size_t(n));
    for (int i = 0; i < n; ++i) {
        len[i] = 0;
        if (count[i]) used.push_back(i);
    }
    if (used.size() < 2) {
        const int other = !used.empty() && used[0] == 0 ? 1 : 0;
        len[other] = 1;
        len[used.empty() ? 1 - other : used[0]] = 1;
        return;
    }
    std::stable_sort(used.begin(), used.end(), [&](int a, int b) { return count[a] > count[b]; });
    // The tree of the used symbols, merging the two least frequent nodes again and again.
    struct Node {
        uint64_t weight;
        int parent;
    };
    // (Each of them taken at once at its most, so that a block's first codes take no fresh
    // pages as they grow.)
    std::vector<Node> nodes;
    nodes.reserve(2 * used.size());
    using Entry = std::pair<uint64_t, int>;
    std::vector<Entry> entries;
    entries.reserve(used.size());
    std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> queue(std::greater<Entry>(),
                                                                              std::move(entries));
    for (int k = 0; k < int(used.size()); ++k) {
        nodes.push_back({count[used[size_t(k)]], -1});
        queue.push({nodes.back().weight, k});
    }
    while (queue.size() > 1) {
        const Entry a = queue.top();
        queue.pop();
        const Entry b = queue.top();
        queue.pop();
        nodes.push_back({a.first + b.first, -1});
        const int parent = int(nodes.size()) - 1;
        nodes[size_t(a.second)].parent = nodes[size_t(b.second)].parent = parent;
        queue.push({a.first + b.first, parent});
    }
    std::vector<int> perLength(size_t(std::max<size_t>(used.size(), 2)) + 1, 0);
    int deepest = 0;
    for (size_t k = 0; k < used.size(); ++k) {
        int d = 0;
        for (int at = int(k); nodes[size_t(at)].parent >= 0; at = nodes[size_t(at)].parent) ++d;
        ++perLength[size_t(d)];
        deepest = std::max(deepest, d);
    }
    for (int i = deepest; i > limit; --i)
        while (perLength[size_t(i)] > 0) {
            int j = i - 2;
            while (perLength[size_t(j)] == 0) --j;
            perLength[size_t(i)] -= 2;
            ++perLength[size_t(i - 1)];
            perLength[size_t(j + 1)] += 2;
            --perLength[size_t(j)];
        }
    size_t k = 0;
    for (int l = 1; l <= std::min(deepest, limit); ++l)
        for (int c = perLength[size_t(l)]; c > 0; --c) len[used[k++]] = uint8_t(l);
}

// The canonical codes of the lengths, each reversed to go out first bit first.
void RunDeflate::codes(const uint8_t* len, int n, uint16_t* code) {
    int perLength[16] = {};
    for (int i = 0; i < n; ++i) ++perLength[len[i]];
    perLength[0] = 0;
    int next[16] = {};
    for (int l = 1, c = 0; l < 16; ++l) next[l] = c = (c + perLength[l - 1]) << 1;
    for (int i = 0; i < n; ++i) {
        if (!len[i]) continue;
        unsigned c = unsigned(next[len[i]]++), r = 0;
        for (int b = 0; b < len[i]; ++b) r |= ((c >> b) & 1u) << (len[i] - 1 - b);
        code[i] = uint16_t(r);
    }
}

// The symbols held, as one block with its own codes; the one distance code is 1 bit long.
void RunDeflate::block(bool last) {
    uint32_t* const count = count_;
    count[256] = 1;         // the block's end
    count[0] += !count[0];  // a second symbol, so that the code is complete
    uint8_t len[287];       // the literal and length codes, then the distance code
    lengths(count, 286, 15, len);
    len[286] = 1;
    int nlit = 286;
    while (len[nlit - 1] == 0) --nlit;
    // The code lengths, run-length coded as the format has it: 16 repeats the last length
    // 3..6 times, 17 and 18 give 3..10 and 11..138 zeros.
    std::vector<Sym> header;
    std::vector<uint8_t> all(len, len + nlit);
    all.push_back(1);
    for (size_t i = 0; i < all.size();) {
        size_t j = i;
        while (j < all.size() && all[j] == all[i]) ++j;
        size_t run = j - i;
        if (all[i] == 0) {
            while (run >= 11) {
                const size_t r = std::min<size_t>(run, 138);
                header.push_back({18, uint16_t(r - 11)}), run -= r;
            }
            if (run >= 3) header.push_back({17, uint16_t(run - 3)}), run = 0;
        } else {
            header.push_back({all[i], 0}), --run;
            while (run >= 3) {
                const size_t r = std::min<size_t>(run, 6);
                header.push_back({16, uint16_t(r - 3)}), run -= r;
            }
        }
        for (; run; --run) header.push_back({all[i], 0});
        i = j;
    }
    uint32_t clCount[19] = {};
    for (const Sym& s : header) ++clCount[s.code];
    uint8_t clLen[19];
    uint16_t clCode[19] = {};
    lengths(clCount, 19, 7, clLen);
    codes(clLen, 19, clCode);
    static const int order[19] = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};
    int ncl = 19;
    while (ncl > 4 && clLen[order[ncl - 1]] == 0) --ncl;
    // Room for the block's bits, as many as the counts and the header say (the symbol 0 added
    // to complete the code among them), after the bits held, and for put's last four bytes.
    static const int clExtra[19] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 3, 7};
    size_t bits = size_t(bits_.n) + 17 + 3 * size_t(ncl);
    for (const Sym& s : header) bits += size_t(clLen[s.code] + clExtra[s.code]);
    for (int c = 0; c < 286; ++c)
        bits += size_t(count[c]) * size_t(len[c] + (c > 256 ? kLengthExtra[c - 257] + 1 : 0));
    const size_t start = out_.size();
    out_.resize(start + bits / 8 + 4);
    Bits w = bits_;
    w.at = out_.data() + start;
    auto put = [&w](unsigned v, int n) { w.put(v, n); };
    put(last ? 1 : 0, 1), put(2, 2);  // BFINAL, BTYPE 10: own codes
    put(unsigned(nlit - 257), 5), put(0, 5), put(unsigned(ncl - 4), 4);
    for (int i = 0; i < ncl; ++i) put(clLen[order[i]], 3);
    for (const Sym& s : header) put(clCode[s.code], clLen[s.code]), put(s.extra, clExtra[s.code]);
    uint16_t code[286] = {};
    codes(len, 286, code);
    // A long white run's lengths of 258 in a row, as many at once as 32 bits hold.
    const unsigned longest = code[285];
    const int longestBits = len[285] + 1;
    const size_t together = size_t(32 / longestBits);
    unsigned several = 0;
    for (size_t k = 0; k < together; ++k) several |= longest << (k * size_t(longestBits));
    for (size_t i = 0; i < stored_; ++i) {
        const unsigned c = syms_[i] & 511u, extra = syms_[i] >> 9;
        if (c >= 285) {  // one length of 258, or kSeveral and their count
            size_t n = c == 285 ? 1 : syms_[++i];
            for (; n >= together; n -= together) put(several, int(together) * longestBits);
            for (; n; --n) put(longest, longestBits);
        } else if (c > 256) {  // the length's code, its extra bits and distance 1's code 0 at once
            put(code[c] | extra << len[c], len[c] + kLengthExtra[c - 257] + 1);
        } else {
            put(code[c], len[c]);
        }
    }
    put(code[256], len[256]);
    for (; w.n >= 8; w.n -= 8, w.acc >>= 8) *w.at++ = uint8_t(w.acc);
    out_.resize(size_t(w.at - out_.data()));
    bits_ = w;
    stored_ = 0, room_ = kBlock;
    std::fill_n(count_, 286, 0u);
}
}  // namespace garvine

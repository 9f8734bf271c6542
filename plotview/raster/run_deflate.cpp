// The run deflate's blocks: their Huffman codes and how they are written.
#include "plotview/raster/run_deflate.h"

#include <algorithm>
#include <span>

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
    // (At most the 286 literal and length codes, and the tree's nodes above them.)
    int used[286];
    int k = 0;
    for (int i = 0; i < n; ++i) {
        len[i] = 0;
        if (count[i]) used[k++] = i;
    }
    if (k < 2) {
        const int other = k && used[0] == 0 ? 1 : 0;
        len[other] = 1;
        len[k ? used[0] : 1 - other] = 1;
        return;
    }
    // The symbols from the most frequent on, each leaf of the tree numbered by its place there.
    std::stable_sort(used, used + k, [&](int a, int b) { return count[a] > count[b]; });
    // The tree, merging the two lightest nodes again and again, the lower number first among
    // equal weights: the leaves from the lightest on, and the merged nodes as they are made,
    // which come in order of weight and number, taken from the front of the two queues.
    uint64_t weight[2 * 286];
    int parent[2 * 286], leaves[286];
    for (int i = 0; i < k; ++i) weight[i] = count[used[i]], leaves[i] = i;
    std::stable_sort(leaves, leaves + k, [&](int a, int b) { return weight[a] < weight[b]; });
    int nextLeaf = 0, nextMerged = k, nodes = k;
    auto lightest = [&] {
        if (nextLeaf < k && (nextMerged == nodes || weight[leaves[nextLeaf]] <= weight[nextMerged]))
            return leaves[nextLeaf++];
        return nextMerged++;
    };
    while (nodes < 2 * k - 1) {
        const int a = lightest(), b = lightest();
        weight[nodes] = weight[a] + weight[b];
        parent[a] = parent[b] = nodes++;
    }
    // Each node's depth from its parent's, which is numbered after it.
    int depth[2 * 286];
    depth[nodes - 1] = 0;
    int perLength[287] = {}, deepest = 0;
    for (int i = nodes - 2; i >= 0; --i) {
        depth[i] = depth[parent[i]] + 1;
        if (i < k) ++perLength[depth[i]], deepest = std::max(deepest, depth[i]);
    }
    for (int i = deepest; i > limit; --i)
        while (perLength[i] > 0) {
            int j = i - 2;
            while (perLength[j] == 0) --j;
            perLength[i] -= 2;
            ++perLength[i - 1];
            perLength[j + 1] += 2;
            --perLength[j];
        }
    int at = 0;
    for (int l = 1; l <= std::min(deepest, limit); ++l)
        for (int c = perLength[l]; c > 0; --c) len[used[at++]] = uint8_t(l);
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
    // (Each length gives at most one symbol of the header.)
    uint8_t all[287];
    std::copy(len, len + nlit, all);
    all[nlit] = 1;
    const size_t lengthCount = size_t(nlit) + 1;
    Sym header[287];
    size_t headerSize = 0;
    auto headerSym = [&](uint16_t code, uint16_t extra) { header[headerSize++] = {code, extra}; };
    for (size_t i = 0; i < lengthCount;) {
        size_t j = i;
        while (j < lengthCount && all[j] == all[i]) ++j;
        size_t run = j - i;
        if (all[i] == 0) {
            while (run >= 11) {
                const size_t r = std::min<size_t>(run, 138);
                headerSym(18, uint16_t(r - 11)), run -= r;
            }
            if (run >= 3) headerSym(17, uint16_t(run - 3)), run = 0;
        } else {
            headerSym(all[i], 0), --run;
            while (run >= 3) {
                const size_t r = std::min<size_t>(run, 6);
                headerSym(16, uint16_t(r - 3)), run -= r;
            }
        }
        for (; run; --run) headerSym(all[i], 0);
        i = j;
    }
    const std::span<const Sym> symbols(header, headerSize);
    uint32_t clCount[19] = {};
    for (const Sym& s : symbols) ++clCount[s.code];
    uint8_t clLen[19];
    uint16_t clCode[19] = {};
    lengths(clCount, 19, 7, clLen);
    codes(clLen, 19, clCode);
    static const int order[19] = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};
    int ncl = 19;
    while (ncl > 4 && clLen[order[ncl - 1]] == 0) --ncl;
    // Room for the block's bits, as many as the counts and the header say (the symbol 0 added
    // to complete the code among them), after the bits held, and for put's last eight bytes.
    static const int clExtra[19] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 3, 7};
    size_t bits = size_t(bits_.n) + 17 + 3 * size_t(ncl);
    for (const Sym& s : symbols) bits += size_t(clLen[s.code] + clExtra[s.code]);
    for (int c = 0; c < 286; ++c)
        bits += size_t(count[c]) * size_t(len[c] + (c > 256 ? kLengthExtra[c - 257] + 1 : 0));
    const size_t start = out_.size();
    out_.resize(start + bits / 8 + 8);
    Bits w = bits_;
    w.at = out_.data() + start;
    auto put = [&w](unsigned v, int n) { w.put(v, n); };
    put(last ? 1 : 0, 1), put(2, 2);  // BFINAL, BTYPE 10: own codes
    put(unsigned(nlit - 257), 5), put(0, 5), put(unsigned(ncl - 4), 4);
    for (int i = 0; i < ncl; ++i) put(clLen[order[i]], 3);
    for (const Sym& s : symbols) put(clCode[s.code], clLen[s.code]), put(s.extra, clExtra[s.code]);
    uint16_t code[286] = {};
    codes(len, 286, code);
    // The bits each symbol takes: its code, and a length's extra bits and distance 1's code 0
    // (one bit) after it.
    uint8_t symbolBits[286];
    for (int c = 0; c < 286; ++c)
        symbolBits[c] = uint8_t(len[c] + (c > 256 ? kLengthExtra[c - 257] + 1 : 0));
    // A long white run's lengths of 258 in a row, as many at once as 32 bits hold.
    const unsigned longest = code[285];
    const int longestBits = len[285] + 1;
    const size_t together = size_t(32 / longestBits);
    unsigned several = 0;
    for (size_t k = 0; k < together; ++k) several |= longest << (k * size_t(longestBits));
    for (size_t i = 0; i < stored_; ++i) {
        const unsigned c = syms_[i] & 511u, extra = syms_[i] >> 9;
        if (c == kSeveral) {  // and their count
            size_t n = syms_[++i];
            for (; n >= together; n -= together) put(several, int(together) * longestBits);
            for (; n; --n) put(longest, longestBits);
        } else {  // a literal, or a length's code, its extra bits and distance 1's code at once
            put(code[c] | extra << len[c], symbolBits[c]);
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

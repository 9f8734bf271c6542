// The drawing's tables of layers, blocks and multiline styles, found by name within their
// bounds, and the memory the drawing holds.
#include <unordered_map>

#include "common/dxf_reader.h"
#include "common/dxf_store.h"

namespace dxf {

namespace detail {

std::string upperAscii(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    return s;
}

}  // namespace detail

using namespace detail;

namespace {

template <class T>
int indexOf(std::unordered_map<std::string, int>& index, std::vector<T>& table, size_t bound,
            std::string_view name) {
    std::string key = upperAscii(std::string(name.substr(0, kMaxName)));
    if (auto at = index.find(key); at != index.end()) return at->second;
    if (table.size() >= bound) return -1;
    const int i = int(table.size());
    table.emplace_back();
    table.back().name = std::string(name.substr(0, kMaxName));
    index.emplace(std::move(key), i);
    return i;
}

}  // namespace

int Drawing::layerIndex(std::string_view name) {
    const int i = indexOf(layerIndex_, layers, kMaxLayers, name);
    if (i >= 0) return i;
    // Past the bound every new name shares one more layer, shown as a layer no table names.
    endedEarly = true;
    return indexOf(layerIndex_, layers, kMaxLayers + 1, "\x01");
}

int Drawing::blockIndex(std::string_view name) {
    const int i = indexOf(blockIndex_, blocks, kMaxBlocks, name);
    if (i < 0) endedEarly = true;
    return i;
}

int Drawing::mlineStyleIndex(std::string_view name) {
    const int i = indexOf(styleIndex_, mlineStyles, kMaxStyles, name);
    if (i < 0) endedEarly = true;
    return i;
}

size_t Drawing::heldBytes() const {
    // A map entry and a table entry each: the key, the name and the nodes around them.
    constexpr size_t kEntry = 128;
    size_t n = store.size() + modelSpace.size() * sizeof(Span);
    for (const Layer& l : layers) n += kEntry + 2 * l.name.size();
    for (const Block& b : blocks) n += kEntry + 2 * b.name.size();
    for (const MLineStyle& s : mlineStyles)
        n += kEntry + 2 * s.name.size() + s.offsets.size() * sizeof(double);
    return n + mlineStyleByHandle.size() * 32;
}

}  // namespace dxf

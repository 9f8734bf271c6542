// The drawing's compact store of entities, as the reading of the sections writes it and the walk
// reads it back, and the bounds of the drawing's tables of names.
//
// Each entity is stored as its kind (code 0, one byte) and the pairs the walk uses, each as
// one byte of its code and its value: a number of the real ranges in 8 bytes, any other in 4
// (a layer, a block or a style by its number in the drawing's tables); a VERTEX of a POLYLINE
// follows its polyline as the mark 1 and its own pairs; an MLINE's style handle is code 5 in
// 8 bytes. No stored pair takes twice the bytes of its text in the file.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace dxf::detail {

// Names are told apart by their first kMaxName bytes; the tables keep at most this many
// entries (a drawing has some hundreds), so that a file of names alone cannot fill the memory.
constexpr size_t kMaxName = 1024;
constexpr size_t kMaxLayers = size_t(1) << 16, kMaxBlocks = size_t(1) << 18,
                 kMaxStyles = size_t(1) << 12, kMaxStyleElements = 64;

// A name as the tables tell it apart from others: its ASCII letters in upper case.
std::string upperAscii(std::string s);

constexpr uint8_t kKindMark = 0, kVertexMark = 1, kHandleCode = 5;

inline bool realCode(int c) {
    return (c >= 10 && c <= 59) || (c >= 210 && c <= 239);
}

// The bytes of a stored value after its code.
inline size_t valueBytes(uint8_t c) {
    if (c == kKindMark) return 1;
    if (c == kVertexMark) return 0;
    if (c == kHandleCode || realCode(c)) return 8;
    return 4;
}

struct Item {
    uint8_t code = 0;
    double real = 0;
    int32_t integer = 0;
    uint64_t handle = 0;
};

// The pairs of one stored entity, from `at` up to the next entity or `end`.
class Cursor {
  public:
    Cursor(const std::vector<uint8_t>& s, size_t at, size_t end) : s_(s), pos_(at), end_(end) {}
    size_t pos() const { return pos_; }
    bool next(Item& it) {
        if (pos_ >= end_ || s_[pos_] == kKindMark) return false;
        it.code = s_[pos_++];
        const uint8_t* v = s_.data() + pos_;
        if (it.code == kHandleCode) {
            std::memcpy(&it.handle, v, 8);
        } else if (realCode(it.code)) {
            std::memcpy(&it.real, v, 8);
        } else if (it.code != kVertexMark) {
            std::memcpy(&it.integer, v, 4);
            it.real = it.integer;
        }
        pos_ += valueBytes(it.code);
        return true;
    }

  private:
    const std::vector<uint8_t>& s_;
    size_t pos_, end_;
};

}  // namespace dxf::detail

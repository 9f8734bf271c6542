// A set of the values seen so far, for the writers that leave out what repeats: the values in
// the order they came, and a small table of their hashes probed in place, eight bytes a slot, so
// that the table of a drawing of tens of thousands of lines stays in the cache and a value is
// read again only where its hash matches.
#pragma once

#include <algorithm>
#include <bit>
#include <cstdint>
#include <vector>

namespace brak {

// `Hash` maps a key to 64 bits whose high bits choose the slot.
template <class Key, class Hash>
class SeenSet {
  public:
    // Whether k was not in the set; it is afterwards.
    bool insert(const Key& k) {
        if (2 * (keys_.size() + 1) > slots_.size()) grow();
        const uint64_t h = Hash{}(k);
        const size_t mask = slots_.size() - 1;
        for (size_t i = size_t(h >> shift_);; i = (i + 1) & mask) {
            Slot& s = slots_[i];
            if (s.entry == 0) {
                keys_.push_back(k);
                s = {uint32_t(h), uint32_t(keys_.size())};
                return true;
            }
            if (s.tag == uint32_t(h) && keys_[s.entry - 1] == k) return false;
        }
    }
    void clear() {
        if (keys_.empty()) return;
        keys_.clear();
        std::fill(slots_.begin(), slots_.end(), Slot{});
    }

  private:
    struct Slot {
        uint32_t tag = 0;    // the hash's low half
        uint32_t entry = 0;  // 1 + the key's index in keys_, 0 for a free slot
    };
    void grow() {
        slots_.assign(std::max<size_t>(1024, 2 * slots_.size()), Slot{});
        const size_t mask = slots_.size() - 1;
        shift_ = 64 - std::countr_zero(slots_.size());
        for (size_t e = 0; e < keys_.size(); ++e) {
            const uint64_t h = Hash{}(keys_[e]);
            size_t i = size_t(h >> shift_);
            while (slots_[i].entry != 0) i = (i + 1) & mask;
            slots_[i] = {uint32_t(h), uint32_t(e + 1)};
        }
    }
    std::vector<Key> keys_;
    std::vector<Slot> slots_;
    int shift_ = 64;
};

}  // namespace brak

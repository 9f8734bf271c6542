// An array with explicit bounds per index, rank 1 to 4, re-sized (and emptied) by ReDim,
// with every access checked: a wrong index or rank throws VbError(9). Emptying costs what was
// used: the array keeps the end of the part ever handed out for writing since it was last
// emptied, and only that part is cleared.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>
#include <initializer_list>
#include <span>
#include <type_traits>
#include <vector>

#include "common/vb_error.h"

namespace vb {

struct Bounds {
    int lo;
    int hi;
};

template <class T>
class VbArray {
  public:
    static constexpr int kMaxRank = 4;

    VbArray() = default;
    VbArray(std::initializer_list<Bounds> dims) { ReDim(dims); }

    // Re-sizes to the given bounds; every element becomes T{} (0 or empty).
    void ReDim(std::initializer_list<Bounds> dims) {
        if (dims.size() < 1 || dims.size() > kMaxRank) throwError(kErrSubscript);
        rank_ = static_cast<int>(dims.size());
        std::size_t total = 1;
        int d = 0;
        for (const Bounds& b : dims) {
            if (b.hi < b.lo) throwError(kErrSubscript);
            lo_[d] = b.lo;
            len_[d] = b.hi - b.lo + 1;
            total *= static_cast<std::size_t>(len_[d]);
            ++d;
        }
        if (data_.size() == total) {
            clear();
        } else {
            data_.assign(total, T{});
            touched_ = 0;
        }
    }

    // Sets every element back to T{} keeping the bounds. Only the elements up to the last one
    // handed out for writing can differ from T{}: a load empties tables of several hundred
    // kilobytes of which an input may use a few entries. Numbers are cleared as bytes.
    void clear() {
        const std::size_t n = std::min(touched_, data_.size());
        touched_ = 0;
        if (n == 0) return;
        if constexpr (std::is_trivially_copyable_v<T>) {
            if (zeroIsDefault()) {
                std::memset(static_cast<void*>(data_.data()), 0, n * sizeof(T));
                return;
            }
        }
        const auto end = data_.begin() + static_cast<std::ptrdiff_t>(n);
        if constexpr (requires(T & e) { e.clear(); }) {
            for (auto it = data_.begin(); it != end; ++it) it->clear();  // texts: no copy
        } else {
            std::fill(data_.begin(), end, T{});
        }
    }

    int rank() const { return rank_; }
    int LBound(int dim = 1) const { return lo_[checkDim(dim)]; }
    int UBound(int dim = 1) const {
        int d = checkDim(dim);
        return lo_[d] + len_[d] - 1;
    }
    std::size_t size() const { return data_.size(); }
    bool empty() const { return data_.empty(); }

    // True when the indexes are inside the current bounds and rank.
    template <class... I>
    bool inBounds(I... idx) const {
        if (static_cast<int>(sizeof...(I)) != rank_) return false;
        const int ix[] = {static_cast<int>(idx)...};
        for (int d = 0; d < rank_; ++d)
            if (ix[d] < lo_[d] || ix[d] >= lo_[d] + len_[d]) return false;
        return true;
    }

    template <class... I>
    T& operator()(I... idx) {
        const std::size_t at = offset(static_cast<int>(idx)...);
        if (at >= touched_) touched_ = at + 1;
        return data_[at];
    }
    template <class... I>
    const T& operator()(I... idx) const {
        return data_[offset(static_cast<int>(idx)...)];
    }

    // The elements of one entry, side by side: the first index over its whole range, the other
    // indexes given (checked once, as an access is). Writable elements count as used.
    template <class... I>
    std::span<const T> entry(I... rest) const {
        const std::size_t at = offset(lo_[0], static_cast<int>(rest)...);
        return {data_.data() + at, static_cast<std::size_t>(len_[0])};
    }
    template <class... I>
    std::span<T> entry(I... rest) {
        const std::size_t at = offset(lo_[0], static_cast<int>(rest)...);
        const std::size_t end = at + static_cast<std::size_t>(len_[0]);
        if (end > touched_) touched_ = end;
        return {data_.data() + at, static_cast<std::size_t>(len_[0])};
    }

    // The first N elements of one entry, read with one check of the indexes, as entry() reads
    // them; an entry of fewer elements is out of bounds.
    template <std::size_t N, class... I>
    std::array<T, N> fields(I... rest) const {
        const std::span<const T> e = entry(rest...);
        if (e.size() < N) throwError(kErrSubscript);
        std::array<T, N> out;
        std::copy_n(e.begin(), N, out.begin());
        return out;
    }

    // Entries of a rank-3 array at the middle index `mid`, with the last index from `from` up to
    // `to` or the array's end, found with one check for them all: entries(mid, from, to)[k] is
    // entry(mid, from + k). Empty where `mid` or `from` lies outside the bounds.
    class Entries {
      public:
        std::size_t size() const { return count_; }
        std::span<const T> operator[](std::size_t k) const {
            return {first_ + k * stride_, fields_};
        }

      private:
        friend class VbArray;
        const T* first_ = nullptr;
        std::size_t count_ = 0, stride_ = 0, fields_ = 0;
    };
    Entries entries(int mid, int from, int to) const {
        Entries e;
        if (!inBounds(lo_[0], mid, from) || to < from) return e;
        e.first_ = data_.data() + offset(lo_[0], mid, from);
        e.count_ = static_cast<std::size_t>(std::min(to, lo_[2] + len_[2] - 1) - from + 1);
        e.stride_ = static_cast<std::size_t>(len_[0]) * static_cast<std::size_t>(len_[1]);
        e.fields_ = static_cast<std::size_t>(len_[0]);
        return e;
    }

    // Raw storage, first index fastest. Writable storage counts as used whole.
    const std::vector<T>& raw() const { return data_; }
    std::vector<T>& raw() {
        touched_ = data_.size();
        return data_;
    }

  private:
    int checkDim(int dim) const {
        if (dim < 1 || dim > rank_) throwError(kErrSubscript);
        return dim - 1;
    }
    template <class... I>
    std::size_t offset(I... idx) const {
        static_assert(sizeof...(I) >= 1 && sizeof...(I) <= kMaxRank);
        if (static_cast<int>(sizeof...(I)) != rank_) throwError(kErrSubscript);
        const int ix[] = {idx...};
        std::size_t off = 0, stride = 1;
        for (int d = 0; d < rank_; ++d) {
            int rel = ix[d] - lo_[d];
            if (rel < 0 || rel >= len_[d]) throwError(kErrSubscript);
            off += static_cast<std::size_t>(rel) * stride;
            stride *= static_cast<std::size_t>(len_[d]);
        }
        return off;
    }

    int rank_ = 0;
    std::array<int, kMaxRank> lo_{};
    std::array<int, kMaxRank> len_{};
    std::vector<T> data_;
    // Elements from here on have not been handed out for writing since the array was last
    // emptied, so they still hold T{}.
    std::size_t touched_ = 0;

    // Whether T{} is all zero bytes.
    static bool zeroIsDefault() {
        static const bool zero = [] {
            T t{};
            unsigned char b[sizeof(T)];
            std::memcpy(b, static_cast<const void*>(&t), sizeof(T));
            for (unsigned char c : b)
                if (c != 0) return false;
            return true;
        }();
        return zero;
    }
};

}  // namespace vb

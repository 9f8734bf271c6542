// Room for large texts and tables made at once (an output file, the records read back): the
// room is taken before anything is written and, where the system offers them, backed by huge
// pages, so that filling tens of megabytes takes a page fault every 2 MiB and not every 4 KiB.
// Room that is never written is never touched.
#pragma once

#include <sys/mman.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <vector>

namespace vb {

// Advises huge pages for the whole 2 MiB pages within [p, p + bytes); a hint that changes no
// content (the call fails quietly where huge pages are not offered).
inline void adviseHugePages(const void* p, size_t bytes) {
#ifdef MADV_HUGEPAGE
    constexpr uintptr_t kHuge = uintptr_t(2) << 20;
    const uintptr_t first = (reinterpret_cast<uintptr_t>(p) + kHuge - 1) & ~(kHuge - 1);
    const uintptr_t end = (reinterpret_cast<uintptr_t>(p) + bytes) & ~(kHuge - 1);
    if (end > first) madvise(reinterpret_cast<void*>(first), end - first, MADV_HUGEPAGE);
#else
    (void)p, (void)bytes;
#endif
}

// Below this the room is left to grow as usual: a small buffer is reused from the heap run
// after run, and a room taken at once costs more than its growth.
constexpr size_t kLargeBuffer = size_t(4) << 20;

// Room for `bytes` in an empty text, advised before it is filled.
inline void reserveLarge(std::string& s, size_t bytes) {
    if (bytes < kLargeBuffer) return;
    s.reserve(bytes);
    adviseHugePages(s.data(), s.capacity());
}
template <class T>
void reserveLarge(std::vector<T>& v, size_t count) {
    if (count * sizeof(T) < kLargeBuffer) return;
    v.reserve(count);
    adviseHugePages(v.data(), v.capacity() * sizeof(T));
}

// Room for `bytes` that starts on a 2 MiB page and fills whole ones, all advised, so that every
// page of it can be a huge page; null where there is none. It is given back with std::free.
inline void* allocateLarge(size_t bytes) {
    constexpr size_t kHuge = size_t(2) << 20;
    const size_t room = (bytes + kHuge - 1) / kHuge * kHuge;
    void* p = std::aligned_alloc(kHuge, room);
    if (p) adviseHugePages(p, room);
    return p;
}
// An allocator whose large allocations (`from` bytes and more, kLargeBuffer unless said) are
// allocateLarge's; smaller ones are the heap's as usual.
template <class T, size_t from = kLargeBuffer>
struct LargeAllocator {
    using value_type = T;
    template <class U>
    struct rebind {
        using other = LargeAllocator<U, from>;
    };
    LargeAllocator() = default;
    template <class U>
    LargeAllocator(const LargeAllocator<U, from>&) {}
    T* allocate(size_t n) {
        const size_t bytes = n * sizeof(T);
        if (bytes < from) return std::allocator<T>().allocate(n);
        void* p = allocateLarge(bytes);
        if (!p) throw std::bad_alloc();
        return static_cast<T*>(p);
    }
    void deallocate(T* p, size_t n) {
        if (n * sizeof(T) < from)
            std::allocator<T>().deallocate(p, n);
        else
            std::free(p);
    }
    template <class U>
    bool operator==(const LargeAllocator<U, from>&) const {
        return true;
    }
};

}  // namespace vb

#pragma once
// The allocator of the large per-voxel buffers of an inference (the score
// and weight sums): memory mapped fresh from the system, which gives it
// zeroed, with transparent huge pages asked for, and not value-initialised
// again by the vector. Zeroing a few hundred megabytes on one thread and
// faulting them in 4 KiB pages would take longer than several patch runs;
// so the pages are first touched where the sums are first added to, by the
// threads that blend the windows.
//
// A std::vector<T, AlocadorVolume<T>> built with a size holds zeros; resize
// and the constructor without a value leave new elements as the memory
// holds them (zero when fresh), so only fresh vectors may rely on it.

#include <cstddef>
#include <new>
#include <type_traits>
#include <utility>

#include <sys/mman.h>

template <typename T>
class AlocadorVolume {
    static_assert(std::is_trivial<T>::value, "only plain numbers are held");

public:
    using value_type = T;

    AlocadorVolume() noexcept = default;
    template <typename U>
    AlocadorVolume(const AlocadorVolume<U>&) noexcept {}

    T* allocate(size_t n) {
        if (n == 0) n = 1;
        if (n > size_t(-1) / sizeof(T)) throw std::bad_alloc();
        void* p = ::mmap(nullptr, n * sizeof(T), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (p == MAP_FAILED) throw std::bad_alloc();
        ::madvise(p, n * sizeof(T), MADV_HUGEPAGE);
        return static_cast<T*>(p);
    }
    void deallocate(T* p, size_t n) noexcept { ::munmap(p, (n ? n : 1) * sizeof(T)); }

    /// Default-initialisation: no write (the fresh mapping is zero).
    template <typename U>
    void construct(U* p) noexcept(std::is_nothrow_default_constructible<U>::value) {
        ::new (static_cast<void*>(p)) U;
    }
    template <typename U, typename... A>
    void construct(U* p, A&&... a) {
        ::new (static_cast<void*>(p)) U(std::forward<A>(a)...);
    }

    template <typename U>
    bool operator==(const AlocadorVolume<U>&) const noexcept {
        return true;
    }
    template <typename U>
    bool operator!=(const AlocadorVolume<U>&) const noexcept {
        return false;
    }
};

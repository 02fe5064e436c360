/*
 * Both functions shrink a buffer to the whole pages inside it and pass those to madvise, whose
 * result is ignored; a buffer holding no whole page is left alone.
 */
#include "data/large_pages.h"

#include <cstdint>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace invoicedesk {

void adviseLargePages(char* buffer, std::size_t size) {
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    const auto begin = reinterpret_cast<std::uintptr_t>(buffer);
    const std::uintptr_t first = (begin + LargePageSize - 1) & ~(LargePageSize - 1);
    const std::uintptr_t last = (begin + size) & ~(LargePageSize - 1);
    if (last > first) ::madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
#else
    (void)buffer;
    (void)size;
#endif
}

void releasePages(char* buffer, std::size_t size, std::size_t pageSize) {
#if defined(__linux__) && defined(MADV_DONTNEED)
    const auto begin = reinterpret_cast<std::uintptr_t>(buffer);
    // The mask needs a power of two: with 4096, bytes 5000 to 15000 give 8192 to 12288, so
    // neighbours sharing the edge pages keep their data.
    const std::uintptr_t first = (begin + pageSize - 1) & ~(pageSize - 1);
    const std::uintptr_t last = (begin + size) & ~(pageSize - 1);
    if (last > first) ::madvise(reinterpret_cast<void*>(first), last - first, MADV_DONTNEED);
#else
    (void)buffer;
    (void)size;
    (void)pageSize;
#endif
}

}  // namespace invoicedesk

#pragma once

#include <cstddef>

namespace invoicedesk {

// Asks that the whole large pages inside a buffer be backed by large pages
// where the system offers them: faulting in tens of megabytes page by page
// costs more than filling them. Only a hint; nothing changes where it is not
// taken.
void adviseLargePages(char* buffer, std::size_t size);

// Gives the memory of the whole pages inside a buffer back to the system,
// pages of `pageSize` bytes (a large page for a buffer that may be backed by
// them: splitting one costs more than it gives back): for bytes that are done
// with but whose buffer lives on. They read as zeros afterwards, or as the
// file again for a mapped file. Nothing happens where the system has no such
// call.
void releasePages(char* buffer, std::size_t size, std::size_t pageSize);

// The size of a page of memory.
inline constexpr std::size_t SmallPageSize = 4096;

// The size of a large page, to which buffers meant for them are aligned.
inline constexpr std::size_t LargePageSize = 2 * 1024 * 1024;

}  // namespace invoicedesk

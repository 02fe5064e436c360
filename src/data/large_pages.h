#pragma once

#include <cstddef>

namespace invoicedesk {

// Asks that the whole large pages inside a buffer be backed by large pages
// where the system offers them: faulting in tens of megabytes page by page
// costs more than filling them. Only a hint; nothing changes where it is not
// taken.
void adviseLargePages(char* buffer, std::size_t size);

// Gives the memory of the whole large pages inside a buffer back to the system
// (they read as zeros afterwards): for bytes that are done with but whose
// buffer lives on. Nothing happens where the system has no such call.
void releasePages(char* buffer, std::size_t size);

// The size of a large page, to which buffers meant for them are aligned.
inline constexpr std::size_t LargePageSize = 2 * 1024 * 1024;

}  // namespace invoicedesk

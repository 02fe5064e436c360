#pragma once

#include <cstdint>
#include <limits>

namespace invoicedesk {

// The highest invoice number: the counter "aa23.yyy" and the archive hold it
// as a 32-bit whole number, so no number is left after it.
inline constexpr std::int32_t HighestInvoiceNumber = std::numeric_limits<std::int32_t>::max();

// The most copies one print makes: the copy loop counts in 16 bits.
inline constexpr int MaxCopies = std::numeric_limits<std::int16_t>::max();

}  // namespace invoicedesk

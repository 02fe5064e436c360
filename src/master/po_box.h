#pragma once

#include <string>
#include <string_view>

namespace invoicedesk {

inline constexpr std::string_view PoBoxPrefix = "PO Box ";

// The stored post-office box line: empty for an empty number, otherwise the
// number after "PO Box ".
inline std::string poBoxLine(std::string_view typed) {
    if (typed.empty()) return {};
    return std::string(PoBoxPrefix) + std::string(typed);
}

}  // namespace invoicedesk

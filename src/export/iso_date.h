#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "system/clock.h"

namespace invoicedesk {

// A date as the books store it: month "/" day "/" four-digit year (3/7/1994;
// leading zeros allowed). Not a date of the calendar: nullopt.
std::optional<CalendarDate> parseStoredDate(std::string_view text);

// A date as ISO 8601 writes it: YYYY-MM-DD. Not a date of the calendar: nullopt.
std::optional<CalendarDate> parseIsoDate(std::string_view text);

std::string isoDateText(CalendarDate date);

// Earlier dates first.
bool operator<(const CalendarDate& a, const CalendarDate& b);

}  // namespace invoicedesk

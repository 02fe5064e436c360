/*
 * Reads the system time and breaks it down in the local time zone.
 */
#include "data/clock.h"

#include <ctime>

namespace invoicedesk {

CalendarDate SystemClock::today() const {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // tm counts years from 1900 and months from 0: 94 and 2 become 1994 and 3.
    return CalendarDate{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

LocalTime SystemClock::now() const {
    // One reading serves both date and time, so midnight cannot fall between them.
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return LocalTime{CalendarDate{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday}, local.tm_hour,
                     local.tm_min, local.tm_sec};
}

}  // namespace invoicedesk

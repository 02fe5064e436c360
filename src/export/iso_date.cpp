/*
 * Reads dates in the two text forms the export meets and writes them back as ISO text. Both
 * parsers eat a view from the front with takeDigits and takeSeparator, refuse leftover text, and
 * pass the three numbers to checked, so a returned date exists in the calendar.
 */
#include "export/iso_date.h"

#include <cstdio>
#include <tuple>

namespace invoicedesk {
namespace {

constexpr int MonthsInYear = 12;
constexpr int YearDigits = 4;

// Century years are leap only when divisible by 400: 2000 is, 1900 is not.
bool isLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// The month must already be 1 to 12, since month - 1 indexes the table; checked tests it first.
int daysInMonth(int year, int month) {
    constexpr int days[MonthsInYear] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && isLeapYear(year) ? 29 : days[month - 1];
}

// The digits at the start of `text` (between `minDigits` and `maxDigits` of
// them) as a number; `text` then stands after them.
std::optional<int> takeDigits(std::string_view& text, std::size_t minDigits, std::size_t maxDigits) {
    std::size_t count = 0;
    int value = 0;
    // Stopping at maxDigits leaves further digits in place: "123/4/1994" gives 12, and the
    // separator test then fails on the 3.
    while (count < text.size() && count < maxDigits && text[count] >= '0' && text[count] <= '9') {
        value = value * 10 + (text[count] - '0');
        ++count;
    }
    // Too few digits leave `text` as it was.
    if (count < minDigits) return std::nullopt;
    text.remove_prefix(count);
    return value;
}

bool takeSeparator(std::string_view& text, char separator) {
    if (text.empty() || text.front() != separator) return false;
    text.remove_prefix(1);
    return true;
}

// The parsers leave a missing last field to this test: "3/7/" ends with no text over and no year.
std::optional<CalendarDate> checked(std::optional<int> year, std::optional<int> month,
                                    std::optional<int> day) {
    if (!year || !month || !day || *year < 1) return std::nullopt;
    if (*month < 1 || *month > MonthsInYear) return std::nullopt;
    if (*day < 1 || *day > daysInMonth(*year, *month)) return std::nullopt;
    return CalendarDate{*year, *month, *day};
}

}  // namespace

std::optional<CalendarDate> parseStoredDate(std::string_view text) {
    const std::optional<int> month = takeDigits(text, 1, 2);
    if (!month || !takeSeparator(text, '/')) return std::nullopt;
    const std::optional<int> day = takeDigits(text, 1, 2);
    if (!day || !takeSeparator(text, '/')) return std::nullopt;
    const std::optional<int> year = takeDigits(text, YearDigits, YearDigits);
    if (!text.empty()) return std::nullopt;
    return checked(year, month, day);
}

std::optional<CalendarDate> parseIsoDate(std::string_view text) {
    const std::optional<int> year = takeDigits(text, YearDigits, YearDigits);
    if (!year || !takeSeparator(text, '-')) return std::nullopt;
    const std::optional<int> month = takeDigits(text, 2, 2);
    if (!month || !takeSeparator(text, '-')) return std::nullopt;
    const std::optional<int> day = takeDigits(text, 2, 2);
    if (!text.empty()) return std::nullopt;
    return checked(year, month, day);
}

std::string isoDateText(CalendarDate date) {
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.year, date.month, date.day);
    return text;
}

// The year decides first, then the month, then the day, so 12/31/1993 comes before 1/1/1994.
bool operator<(const CalendarDate& a, const CalendarDate& b) {
    return std::tie(a.year, a.month, a.day) < std::tie(b.year, b.month, b.day);
}

}  // namespace invoicedesk

/*
 * Checks that a date is written as month/day/year without padding zeros, both directly and through
 * a clock fixed at one day.
 */
#include "data/date_text.h"

#include <gtest/gtest.h>

namespace invoicedesk::testing {
namespace {

TEST(DateText, MonthDayYearWithoutLeadingZeros) {
    EXPECT_EQ(formatDate({1994, 3, 7}), "3/7/1994");
    EXPECT_EQ(formatDate({1999, 12, 31}), "12/31/1999");
    EXPECT_EQ(formatDate({2024, 1, 10}), "1/10/2024");
    const FixedClock clock(CalendarDate{1999, 12, 31});
    EXPECT_EQ(readDateText(clock), "12/31/1999");
    // The real clock gives another day on each run, so only ranges can be checked here.
    const CalendarDate today = SystemClock().today();
    EXPECT_GE(today.year, 2024);
    EXPECT_TRUE(today.month >= 1 && today.month <= 12);
    EXPECT_TRUE(today.day >= 1 && today.day <= 31);
}

}  // namespace
}  // namespace invoicedesk::testing

/*
 * Checks how the last invoice number is kept: one line of decimal text in a file marked read-only
 * and hidden. The tests set up or inspect raw bytes around each call on `files_`, so writer and
 * reader are both held to the exact format. Damaged input and failing file calls are tried as
 * well.
 */
#include <gtest/gtest.h>

#include "data/counter_file.h"
#include "records_fixture.h"

namespace invoicedesk::testing {
namespace {

using CounterTest = RecordsTest;

constexpr int ReadOnlyHidden = attribute::ReadOnly + attribute::Hidden;

TEST_F(CounterTest, TheNumberRoundTripsAsDecimalTextAndALineEnd) {
    // The values sit on both sides of the signed 16-bit limit, 32767, and end at the largest
    // 32-bit one.
    for (const std::int32_t number : {0, 42, 32767, 32768, 40000, 2147483647}) {
        writeLastInvoiceNumber(files_, number);
        EXPECT_EQ(readFile(CounterFileName), std::to_string(number) + CrLf);
        EXPECT_EQ(attributesOf(CounterFileName), ReadOnlyHidden);
        EXPECT_EQ(readLastInvoiceNumber(files_), number);
    }
}

TEST_F(CounterTest, WritingReplacesAReadOnlyHiddenCounter) {
    writeFile(CounterFileName, "41" + CrLf);
    fileSystem_.setAttributes(std::string(CounterFileName), ReadOnlyHidden);
    writeLastInvoiceNumber(files_, 42);
    EXPECT_EQ(readFile(CounterFileName), "42" + CrLf);
}

TEST_F(CounterTest, TheFirstNumberOfTheLineIsTaken) {
    // Leading blanks are skipped and the blank after 17 ends the number, so 99 is never reached.
    writeFile(CounterFileName, "  17 and more" + CrLf + "99");
    EXPECT_EQ(readLastInvoiceNumber(files_), 17);
}

TEST_F(CounterTest, AMissingOrDamagedCounterFails) {
    EXPECT_EQ(failureCode([&] { readLastInvoiceNumber(files_); }), failure_code::FileNotFound);
    writeFile(CounterFileName, "4.5" + CrLf);
    EXPECT_EQ(failureCode([&] { readLastInvoiceNumber(files_); }), failure_code::InvalidNumericFormat);
}

TEST_F(CounterTest, TheCounterIsReplacedWholeWhateverCallFails) {
    expectOldOrNewAfterEachFailure({{std::string(CounterFileName), {"41" + CrLf, ReadOnlyHidden}}},
                                   [](DataFiles& files) { writeLastInvoiceNumber(files, 42); });
}

}  // namespace
}  // namespace invoicedesk::testing

// The sales report as long work: a step for each account's section, and a
// stop that ends it after the section in hand, on either of its readings.

#include <gtest/gtest.h>

#include <string>

#include "report/sales_report.h"
#include "report_bytes.h"
#include "support/scripted_user.h"
#include "support/temp_dir.h"

namespace invoicedesk::testing {
namespace {

using namespace report_bytes;

class ReportProgressTest : public TempDirTest {
protected:
    // The bytes of the report over `accounts`, stopped at step `stopAt` (0: never).
    std::string reportBytes(const std::string& accounts, const std::string& archive, int stopAt,
                            SalesReportSummary& summary) {
        writeFile("aa1.yyy", CompanySetup);
        writeFile("dbase.yyy", accounts);
        writeFile("aa22.yyy", archive);
        ScriptedUser user;
        user.stopAtStep(stopAt);
        const auto progress = user.startWork("Sales Report");
        printer_.clear();
        files_.printer.create("lpt1");
        summary = printSalesReport(files_, progress.get());
        steps_ = user.stepCalls();
        return printer_.bytes();
    }

    int steps_ = 0;
};

TEST_F(ReportProgressTest, AStopEndsTheReportAfterTheSectionInHandOnEitherReading) {
    const Item pen{"1", "P", "Pen", "1.00", "1.00", "0.00", "0.00"};
    // A description holding a line that begins with RecordMark makes the
    // report read account by account.
    const Item odd{"1", "Q", "Aba\r\n" + std::string(1, RM) + "ZZ", "1", "1", "0", "0"};
    const struct {
        const char* rule;
        std::string archive;
    } cases[] = {
        {"read in one pass", "11" + record("A1", "4", {pen}, "1.00") + record("B2", "5", {pen}, "1.00")},
        {"read account by account",
         "11" + record("A1", "4", {odd}, "1.00") + record("B2", "5", {pen}, "1.00")},
    };
    const std::string threeAccounts =
        account("A1", "Alpha") + CrLf + account("B2", "Beta") + CrLf + account("C3", "Gamma");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        SalesReportSummary summary;
        const std::string firstAlone = reportBytes(account("A1", "Alpha"), c.archive, 0, summary);
        EXPECT_FALSE(summary.stopped);
        EXPECT_EQ(steps_, 1);

        const std::string stopped = reportBytes(threeAccounts, c.archive, 2, summary);
        EXPECT_TRUE(summary.stopped);
        EXPECT_EQ(steps_, 2);
        EXPECT_EQ(stopped, firstAlone);
        EXPECT_EQ(stopped.back(), ReportEnd.back());
        EXPECT_EQ(attributesOf("aa22.yyy"), attribute::Archive);

        reportBytes(threeAccounts, c.archive, 0, summary);
        EXPECT_FALSE(summary.stopped);
        EXPECT_EQ(steps_, 3);
    }
}

}  // namespace
}  // namespace invoicedesk::testing

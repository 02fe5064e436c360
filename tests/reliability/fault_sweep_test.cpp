// The sweep itself: it must notice a command that writes a master in place.

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "fault_sweep.h"
#include "system/file_failure.h"

namespace invoicedesk::testing {
namespace {

class FaultSweepSelfTest : public FaultSweepTest {};

// Writes "dbase.yyy" straight over itself, without the staging copy: a write
// that fails half-way leaves half the file.
void rewriteInPlace(CommandRun& run) {
    run.arm();
    FileHandle handle;
    const std::string name(AccountsFileName);
    const std::string content = "A100\r\nRewritten in place\xFA\xFA\xFA\xFA";
    if (const int error = run.files.fileSystem.openWrite(name, WriteMode::Truncate, handle))
        throw FileFailure(failureCodeFromErrno(error), name, "open", std::source_location::current());
    if (const int error = run.files.fileSystem.write(handle.id(), content.data(), content.size()))
        throw FileFailure(failureCodeFromErrno(error), name, "write", std::source_location::current());
}

TEST_F(FaultSweepSelfTest, AMasterWrittenInPlaceIsReportedDamaged) {
    ::testing::TestPartResultArray reported;
    SweepFigures figures;
    {
        ::testing::ScopedFakeTestPartResultReporter intercept(
            ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &reported);
        figures = sweep("in-place rewrite", standardInstallation(), rewriteInPlace, SweepTotals::Leave);
    }
    int damageReports = 0;
    for (int i = 0; i < reported.size(); ++i) {
        if (std::string(reported.GetTestPartResult(i).message()).find("left damage") != std::string::npos)
            ++damageReports;
    }
    EXPECT_GT(figures.damaged, 0);
    EXPECT_EQ(damageReports, figures.damaged);
}

}  // namespace
}  // namespace invoicedesk::testing

#include "system/command_error_output.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>

#include "support/temp_dir.h"
#include "system/file_failure.h"
#include "system/printer_device.h"

namespace invoicedesk::testing {
namespace {

const std::source_location here = std::source_location::current();

class CommandErrorOutputTest : public TempDirTest {
protected:
    // Sends `bytes` to the command and ends the job, with the program's
    // standard error captured; the failure, if there was one.
    std::optional<FileFailure> runJob(const char* setting, const std::string& bytes) {
        auto port = makePrinterPortFromEnvironment(setting, fileSystem_);
        ::testing::internal::CaptureStderr();
        std::optional<FileFailure> failure;
        try {
            port->send(bytes, here);
            port->endJob(here);
        } catch (const FileFailure& thrown) {
            failure = thrown;
        }
        programStderr_ = ::testing::internal::GetCapturedStderr();
        return failure;
    }

    std::string programStderr_;
};

TEST_F(CommandErrorOutputTest, AFailedCommandsOwnWordsTravelWithTheFailureAndReachStandardError) {
    const std::optional<FileFailure> failure =
        runJob("|cat > /dev/null; echo 'lp: The printer or class does not exist.' >&2; exit 1", "page");
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->code(), failure_code::DiskWriteError);
    EXPECT_EQ(failure->fileAndCause(),
              "|cat > /dev/null; echo 'lp: The printer or class does not exist.' >&2; exit 1: the command "
              "exited with status 1");
    EXPECT_EQ(failure->commandOutput(), "lp: The printer or class does not exist.\n");
    EXPECT_EQ(programStderr_, "lp: The printer or class does not exist.\n");
}

TEST_F(CommandErrorOutputTest, ACommandTheShellCannotFindSaysSo) {
    // The shell ends at once: the bytes may meet a closed pipe, or the job's
    // end the exit status 127. Either way the shell's message comes along.
    const std::optional<FileFailure> failure = runJob("|no-such-printer-command", std::string(200000, 'x'));
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->code(), failure_code::DiskWriteError);
    EXPECT_NE(failure->commandOutput().find("no-such-printer-command: not found"), std::string::npos)
        << failure->commandOutput();
    EXPECT_NE(programStderr_.find("no-such-printer-command: not found"), std::string::npos);
}

TEST_F(CommandErrorOutputTest, MuchOutputBeforeTheInputIsReadNeverBlocksAndTheLast2KBAreKept) {
    // The command fills its standard error far beyond a pipe's buffer before
    // it reads a byte, while the program sends far more than its input holds.
    const std::optional<FileFailure> failure =
        runJob("|head -c 300000 /dev/zero | tr '\\0' e >&2; printf END >&2; cat > out.txt; exit 3",
               std::string(300000, 'p'));
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->cause(), "the command exited with status 3");
    EXPECT_EQ(failure->commandOutput(), std::string(CommandErrorOutput::KeptBytes - 3, 'e') + "END");
    EXPECT_EQ(programStderr_, std::string(300000, 'e') + "END");
    EXPECT_EQ(readFile("out.txt"), std::string(300000, 'p'));
}

TEST_F(CommandErrorOutputTest, ACommandThatSucceedsHasItsOutputPassedOnAndNoFailure) {
    EXPECT_FALSE(runJob("|cat > out.txt; echo 'request id is epson-7' >&2", "page"));
    EXPECT_EQ(programStderr_, "request id is epson-7\n");
    EXPECT_EQ(readFile("out.txt"), "page");
}

TEST_F(CommandErrorOutputTest, AGrandchildHoldingTheOutputOpenDoesNotHoldUpTheJob) {
    // The background sleep keeps the pipe open after the command has ended.
    const auto started = std::chrono::steady_clock::now();
    EXPECT_FALSE(runJob("|cat > /dev/null; echo done >&2; sleep 5 > /dev/null & exit 0", "page"));
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(3));
    EXPECT_EQ(programStderr_, "done\n");
}

}  // namespace
}  // namespace invoicedesk::testing

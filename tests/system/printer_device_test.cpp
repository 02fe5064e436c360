/*
 * Checks the printer port that makePrinterPortFromEnvironment builds from a setting, using real
 * files and shell commands in the test's temporary directory. No setting means LPT1.prn, a leading
 * '|' means a shell command, and other text is a path to append to. The first send with bytes
 * opens the destination, endJob finishes the job, and a later send opens it again. Failures
 * surface as FileFailure from send or endJob, and failureCode turns them into a number, 0 when
 * nothing was thrown.
 */
#include "system/printer_device.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <string>

#include "support/faulty_file_system.h"
#include "support/file_bytes.h"
#include "support/temp_dir.h"
#include "system/file_failure.h"

namespace invoicedesk::testing {
namespace {

const std::source_location here = std::source_location::current();

class PrinterDeviceTest : public TempDirTest {
protected:
    // Uses the real file system, and relative settings land in the temporary directory because the
    // fixture makes it current. Tests that inject faults call the factory themselves with a
    // FaultyFileSystem.
    std::unique_ptr<PrinterPort> portFor(const char* setting) {
        return makePrinterPortFromEnvironment(setting, fileSystem_);
    }
};

TEST_F(PrinterDeviceTest, UnsetOrEmptySettingAppendsToLpt1PrnAndWritesEachSendThrough) {
    // The cast gives both list elements the type const char*; a bare nullptr beside "" would not
    // let the list's type be deduced.
    for (const char* setting : {static_cast<const char*>(nullptr), ""}) {
        writeFile("LPT1.prn", "old\r\n");
        auto port = portFor(setting);
        port->send("\x1bl\x04", here);
        // Written through at once: the bytes are there before the job ends.
        EXPECT_EQ(readFile("LPT1.prn"), bytes("old\r\n\x1bl\x04"));
        // The explicit length keeps the NUL and the byte after it; built from the plain literal,
        // the view would end after "A".
        port->send(std::string_view("A\0\xFF", 3), here);
        port->endJob(here);
        EXPECT_EQ(readFile("LPT1.prn"), bytes("old\r\n\x1bl\x04") + std::string("A\0\xFF", 3));
    }
}

TEST_F(PrinterDeviceTest, JobWithoutBytesOpensNothing) {
    auto port = portFor(nullptr);
    port->send("", here);
    port->endJob(here);
    port->endJob(here);
    EXPECT_FALSE(fileExists("LPT1.prn"));

    // The shell would create "started" before reading any input, so the file's absence shows that
    // no command was launched at all.
    auto command = portFor("|touch started; cat > out.txt");
    command->send("", here);
    command->endJob(here);
    EXPECT_FALSE(fileExists("started"));
}

TEST_F(PrinterDeviceTest, PathSettingIsAppendedToAndEachJobReopensIt) {
    auto port = portFor("device.out");
    port->send("first", here);
    port->endJob(here);
    port->send("second", here);
    port->endJob(here);
    EXPECT_EQ(readFile("device.out"), "firstsecond");
    EXPECT_FALSE(fileExists("LPT1.prn"));
}

TEST_F(PrinterDeviceTest, DestinationThatCannotBeOpenedFailsWithItsCode) {
    auto missingDirectory = portFor("no-such-directory/lp0");
    EXPECT_EQ(failureCode([&] { missingDirectory->send("x", here); }), failure_code::FileNotFound);

    FaultyFileSystem faulty(fileSystem_);
    auto denied = makePrinterPortFromEnvironment("lp0", faulty);
    faulty.failAt(FaultyFileSystem::Operation::OpenDestination, 1, EACCES);
    EXPECT_EQ(failureCode([&] { denied->send("x", here); }), failure_code::AccessDenied);
}

// The default file lies in the books folder: a link there is refused; a
// destination the user named may be one.
TEST_F(PrinterDeviceTest, TheDefaultFileIsNeverALinkWhileANamedDestinationMayBe) {
    writeFile("outside.out", "");
    // The link's target exists, so a refusal can come only from the link itself and not from a
    // missing file.
    std::filesystem::create_symlink("outside.out", "LPT1.prn");
    auto byDefault = makePrinterPortFromEnvironment(nullptr, fileSystem_);
    EXPECT_EQ(failureCode([&] { byDefault->send("x", here); }), failure_code::AccessDenied);
    EXPECT_EQ(readFile("outside.out"), "");

    auto named = portFor("LPT1.prn");
    named->send("x", here);
    named->endJob(here);
    EXPECT_EQ(readFile("outside.out"), "x");
}

// The default file is appended to, so a second name (a hard link) would carry
// the printed bytes out of the books: refused, naming the file. A named
// destination may have several.
TEST_F(PrinterDeviceTest, TheDefaultFileWithASecondNameIsRefused) {
    writeFile("outside.out", "kept");
    std::filesystem::create_hard_link("outside.out", "LPT1.prn");
    auto byDefault = makePrinterPortFromEnvironment(nullptr, fileSystem_);
    // Caught by hand instead of through failureCode because the file name and the cause are
    // checked as well as the code.
    try {
        byDefault->send("x", here);
        ADD_FAILURE() << "a hard-linked LPT1.prn was appended to";
    } catch (const FileFailure& failure) {
        EXPECT_EQ(failure.code(), failure_code::AccessDenied);
        EXPECT_EQ(failure.fileName(), "LPT1.prn");
        EXPECT_NE(failure.cause().find("2 names (hard links)"), std::string::npos) << failure.cause();
    }
    EXPECT_EQ(readFile("outside.out"), "kept");

    auto named = portFor("LPT1.prn");
    named->send("x", here);
    named->endJob(here);
    EXPECT_EQ(readFile("outside.out"), "keptx");
}

TEST_F(PrinterDeviceTest, FailedWriteIsDiskWriteError) {
    FaultyFileSystem faulty(fileSystem_);
    auto port = makePrinterPortFromEnvironment("lp0", faulty);
    // The count is of write calls, so this relies on "one" going out in a single write; were it
    // split, the fault would strike the first send, outside the check.
    faulty.failAt(FaultyFileSystem::Operation::Write, 2, ENOSPC);
    port->send("one", here);
    EXPECT_EQ(failureCode([&] { port->send("two", here); }), failure_code::DiskWriteError);
}

TEST_F(PrinterDeviceTest, CommandReceivesTheBytesAndRunsOncePerJob) {
    // Appending with >> lets the second run add to the first run's output, so the final file shows
    // both jobs in order.
    auto port = portFor("|cat >> out.txt");
    port->send("page one", here);
    port->send(std::string_view("\x1b-\0", 3), here);
    port->endJob(here);
    // 8 bytes of text plus ESC, '-' and NUL make 11. Reading the file straight after endJob also
    // relies on endJob waiting for the command to finish.
    EXPECT_EQ(readFile("out.txt"), std::string("page one\x1b-\0", 11));
    // A '|' at the start of the data is printed like any other byte; it selects a command only in
    // the setting.
    port->send("|page two", here);
    port->endJob(here);
    EXPECT_EQ(readFile("out.txt"), std::string("page one\x1b-\0|page two", 20));
}

TEST_F(PrinterDeviceTest, CommandExitingNonZeroFailsWhenTheJobEnds) {
    // The command drains its input before exiting, so send succeeds and the bad status can show
    // only once endJob collects it.
    auto port = portFor("|cat > /dev/null; exit 1");
    port->send("page", here);
    EXPECT_EQ(failureCode([&] { port->endJob(here); }), failure_code::DiskWriteError);
}

TEST_F(PrinterDeviceTest, CommandThatClosesItsInputEarlyGivesDiskWriteErrorNotADeadProgram) {
    // The port must protect the program itself, whatever main has done.
    std::signal(SIGPIPE, SIG_DFL);
    // The shell closes its input but lives on for a second, so the error comes from writing to a
    // pipe without a reader, which under the default SIGPIPE action would kill the test program.
    auto port = portFor("|exec 0<&-; sleep 1");
    const std::string block(4096, 'x');
    int code = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // Early blocks may fit in the pipe's buffer before the shell has closed its end, so sending
    // repeats until a failure shows. The deadline bounds the repetition if none is ever reported.
    while (code == 0 && std::chrono::steady_clock::now() < deadline) {
        code = failureCode([&] { port->send(block, here); });
    }
    EXPECT_EQ(code, failure_code::DiskWriteError);
    // The broken job is over: ending it has nothing left to do.
    EXPECT_EQ(failureCode([&] { port->endJob(here); }), 0);
}

}  // namespace
}  // namespace invoicedesk::testing

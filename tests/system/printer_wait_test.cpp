// A printer that takes its bytes slowly, or takes nothing: the writes never
// block, the waits go in slices that the work's progress is told of, and a
// printer given up after 10 s of silence ends the print as a failed write.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "support/scripted_user.h"
#include "support/slow_device.h"
#include "support/temp_dir.h"
#include "system/file_failure.h"
#include "system/monotonic_clock.h"
#include "system/printer_device.h"

namespace invoicedesk::testing {
namespace {

using namespace std::chrono_literals;

const std::source_location here = std::source_location::current();

class PrinterWaitTest : public TempDirTest {
protected:
    // The failure of `action`, if it fails.
    template <typename Action>
    static std::optional<FileFailure> failureOf(Action action) {
        try {
            action();
        } catch (const FileFailure& failure) {
            return failure;
        }
        return std::nullopt;
    }

    int silentWaits() const {
        int count = 0;
        for (const auto& call : user_.progressCalls()) count += call.silent ? 1 : 0;
        return count;
    }

    ManualClock clock_;
    ScriptedUser user_;
};

TEST_F(PrinterWaitTest, ADeviceThatTakesAFewBytesAtATimeGetsEveryByteInOrder) {
    SlowDevice device(clock_);
    auto port = makePrinterPortFromEnvironment("/dev/usb/lp0", device, clock_);
    const auto progress = user_.startWork("Printing");
    const PrinterPort::WatchScope watched(*port, *progress);
    const std::string page = "\x1b@INVOICE 42\r\n\x0c";
    port->send(page, here);
    port->send("!", here);
    port->endJob(here);
    EXPECT_EQ(device.taken, page + "!");
    EXPECT_TRUE(device.closed);
    // Every wait a slice of at most 100 ms, each told to the progress; none silent.
    ASSERT_FALSE(device.waits.empty());
    for (const auto wait : device.waits) EXPECT_LE(wait, 100ms);
    EXPECT_EQ(silentWaits(), 0);
    EXPECT_GE(user_.progressCalls().size(), device.waits.size());
}

TEST_F(PrinterWaitTest, ADeviceThatTakesNothingFor10SecondsIsSaidToBeWaitedForAndCanBeGivenUp) {
    SlowDevice device(clock_);
    device.busyFor = 1h;
    auto port = makePrinterPortFromEnvironment("/dev/usb/lp0", device, clock_);
    user_.giveUpWhenSilent();
    const auto progress = user_.startWork("Printing");
    const PrinterPort::WatchScope watched(*port, *progress);

    const std::optional<FileFailure> failure = failureOf([&] { port->send("page one and more", here); });
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->code(), failure_code::DiskWriteError);
    // The first three bytes were taken; then 10 s of slices, the last one silent.
    EXPECT_EQ(device.taken, "pag");
    EXPECT_EQ(device.waits.size(), 100u);
    EXPECT_EQ(silentWaits(), 1);
    EXPECT_EQ(user_.progressCalls().back().text, PrinterWaitingText);
    EXPECT_TRUE(device.closed);
    // The job is over: ending it does nothing more.
    EXPECT_FALSE(failureOf([&] { port->endJob(here); }));
}

TEST_F(PrinterWaitTest, APrinterThatIsWaitedForButNotGivenUpPrintsOnWhenItTakesAgain) {
    SlowDevice device(clock_);
    device.busyFor = 12s;
    auto port = makePrinterPortFromEnvironment("/dev/usb/lp0", device, clock_);
    const auto progress = user_.startWork("Printing");
    const PrinterPort::WatchScope watched(*port, *progress);
    port->send("abcdefg", here);
    port->endJob(here);
    EXPECT_EQ(device.taken, "abcdefg");
    // Silent from 10 s to 12 s of each of the two pauses, 21 slices each.
    EXPECT_EQ(silentWaits(), 2 * 21);
}

TEST_F(PrinterWaitTest, ACommandThatReadsNothingIsGivenUpAfter10SecondsWithItsOwnWords) {
    // The command never reads: the pipe fills, and the write waits in slices.
    auto port = makePrinterPortFromEnvironment("|echo held up >&2; exec sleep 2 >/dev/null 2>&1", fileSystem_,
                                               clock_);
    user_.moveClockOnEachWait(clock_, 1s);
    user_.giveUpWhenSilent();
    const auto progress = user_.startWork("Printing");
    const PrinterPort::WatchScope watched(*port, *progress);
    ::testing::internal::CaptureStderr();
    const std::optional<FileFailure> failure =
        failureOf([&] { port->send(std::string(1 << 20, 'x'), here); });
    ::testing::internal::GetCapturedStderr();
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->code(), failure_code::DiskWriteError);
    EXPECT_EQ(failure->commandOutput(), "held up\n");
    EXPECT_EQ(silentWaits(), 1);
}

TEST_F(PrinterWaitTest, ACommandThatDoesNotEndIsWaitedForInSlicesAndCanBeGivenUp) {
    auto port = makePrinterPortFromEnvironment(
        "|cat >/dev/null; echo still busy >&2; exec sleep 5 2>/dev/null", fileSystem_, clock_);
    user_.moveClockOnEachWait(clock_, 1s);
    user_.giveUpWhenSilent();
    const auto progress = user_.startWork("Printing");
    const PrinterPort::WatchScope watched(*port, *progress);
    ::testing::internal::CaptureStderr();
    port->send("a small page", here);
    const auto started = std::chrono::steady_clock::now();
    const std::optional<FileFailure> failure = failureOf([&] { port->endJob(here); });
    const auto took = std::chrono::steady_clock::now() - started;
    ::testing::internal::GetCapturedStderr();
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->code(), failure_code::DiskWriteError);
    // Its standard error is still collected while it is waited for.
    EXPECT_EQ(failure->commandOutput(), "still busy\n");
    EXPECT_EQ(silentWaits(), 1);
    EXPECT_LT(took, 4s);
}

// A FIFO opens once its reader comes; until then the open is tried again in
// slices, told to the progress as a wait (the fault it mends: an open that
// blocked for good until something read the FIFO).
TEST_F(PrinterWaitTest, AFifoIsOpenedWhenItsReaderComesAndGetsEveryByte) {
    ASSERT_EQ(::mkfifo("printer.fifo", 0600), 0);
    auto port = makePrinterPortFromEnvironment((dir_ / "printer.fifo").c_str(), fileSystem_, clock_);
    const auto progress = user_.startWork("Printing");
    const PrinterPort::WatchScope watched(*port, *progress);
    std::string read;
    std::thread reader([&] {
        std::this_thread::sleep_for(300ms);
        const int fd = ::open((dir_ / "printer.fifo").c_str(), O_RDONLY);
        char buffer[256];
        ssize_t got = 0;
        while (fd >= 0 && (got = ::read(fd, buffer, sizeof buffer)) > 0) read.append(buffer, got);
        if (fd >= 0) ::close(fd);
    });
    port->send("\x1b@INVOICE 42\r\n\x0c", here);
    port->endJob(here);
    reader.join();
    EXPECT_EQ(read, "\x1b@INVOICE 42\r\n\x0c");
    EXPECT_GE(user_.progressCalls().size(), 3u);
    EXPECT_EQ(silentWaits(), 0);
}

}  // namespace
}  // namespace invoicedesk::testing

// A printer that takes its bytes slowly, or takes nothing: the writes never
// block, the waits go in slices that the work's progress is told of, and a
// printer given up after 10 s of silence ends the print as a failed write.

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "data/file_failure.h"
#include "data/monotonic_clock.h"
#include "data/printer_device.h"
#include "support/scripted_user.h"
#include "support/temp_dir.h"

namespace invoicedesk::testing {
namespace {

using namespace std::chrono_literals;

const std::source_location here = std::source_location::current();

// A printer device on a test clock: it takes at most `takeAtOnce` bytes a
// write, then nothing until it has been waited for `busyFor`; a wait for
// room passes its whole slice on the clock. Only the printer's calls exist.
class SlowDevice final : public FileSystem {
public:
    explicit SlowDevice(ManualClock& clock) : clock_(clock) {}

    std::size_t takeAtOnce = 3;
    std::chrono::milliseconds busyFor = 100ms;  // a very long one: takes nothing
    std::string taken;
    std::vector<std::chrono::milliseconds> waits;
    bool closed = false;

    int openDestination(const std::string&, int& handle) override {
        handle = 7;
        return 0;
    }
    int writeSome(int, const char* data, std::size_t size, std::size_t& written) override {
        written = 0;
        if (idle_ < busyFor && busy_) return EAGAIN;
        busy_ = true;
        idle_ = 0ms;
        written = std::min(size, takeAtOnce);
        taken.append(data, written);
        return 0;
    }
    int waitWritable(int, std::chrono::milliseconds limit, bool& ready) override {
        waits.push_back(limit);
        clock_.advance(limit);
        idle_ += limit;
        ready = idle_ >= busyFor;
        return 0;
    }
    int close(int) override {
        closed = true;
        return 0;
    }

    int write(int, const char*, std::size_t) override { return ENOSYS; }
    int openRead(const std::string&, int&) override { return ENOSYS; }
    int openWrite(const std::string&, WriteMode, int&) override { return ENOSYS; }
    int createUnique(const std::string&, std::string&, int&) override { return ENOSYS; }
    int copyRange(int, int, std::size_t, std::size_t&) override { return ENOSYS; }
    int lockDirectory() override { return ENOSYS; }
    int openDirectory(const std::string&, int&) override { return ENOSYS; }
    int createInDirectory(int, const std::string&, int&) override { return ENOSYS; }
    int removeInDirectory(int, const std::string&) override { return ENOSYS; }
    int read(int, char*, std::size_t, std::size_t&) override { return ENOSYS; }
    int sync(int) override { return ENOSYS; }
    int rename(const std::string&, const std::string&) override { return ENOSYS; }
    int remove(const std::string&) override { return ENOSYS; }
    int syncDirectory() override { return ENOSYS; }
    int getAttributes(const std::string&, int&) override { return ENOSYS; }
    int setAttributes(const std::string&, int) override { return ENOSYS; }
    int makeDirectory(const std::string&) override { return ENOSYS; }

private:
    ManualClock& clock_;
    std::chrono::milliseconds idle_{0};
    bool busy_ = false;
};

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

}  // namespace
}  // namespace invoicedesk::testing

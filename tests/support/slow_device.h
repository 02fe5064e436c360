/*
 * Simulates a sluggish printer behind the FileSystem interface without real time passing. A write
 * accepts a few bytes and marks the device busy; waits add to the idle time and move the shared
 * ManualClock on, until the pause is over and the next write is accepted. A test sets the public
 * limits before printing, then reads back the bytes, the waits and the close.
 */
#pragma once

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstddef>
#include <string>
#include <vector>

#include "system/file_system.h"
#include "system/monotonic_clock.h"

namespace invoicedesk::testing {

using namespace std::chrono_literals;

// A printer device on a test clock: it takes at most `takeAtOnce` bytes a
// write, then nothing until it has been waited for `busyFor`; a wait for
// room passes its whole slice on the clock. Only the printer's calls exist.
class SlowDevice final : public FileSystem {
public:
    explicit SlowDevice(ManualClock& clock) : clock_(clock) {}

    std::size_t takeAtOnce = 3;
    std::chrono::milliseconds busyFor = 100ms;  // a very long one: takes nothing
    // After this many bytes it takes nothing more, for good.
    std::size_t takesAtMost = static_cast<std::size_t>(-1);
    // Accepted bytes in order; the size also counts against takesAtMost, so emptying this between
    // writes would give the device room again.
    std::string taken;
    std::vector<std::chrono::milliseconds> waits;
    bool closed = false;

    int openDestination(const std::string&, FileHandle& handle) override {
        handle = FileHandle(*this, 7);
        return 0;
    }
    int writeSome(int, const char* data, std::size_t size, std::size_t& written) override {
        written = 0;
        // busy_ is false until a write has been accepted, so the first one goes through even with
        // a pause of an hour. The takesAtMost check also keeps the subtraction below from wrapping
        // round.
        if ((idle_ < busyFor && busy_) || taken.size() >= takesAtMost) return EAGAIN;
        busy_ = true;
        idle_ = 0ms;
        written = std::min({size, takeAtOnce, takesAtMost - taken.size()});
        taken.append(data, written);
        return 0;
    }
    int waitWritable(int, std::chrono::milliseconds limit, bool& ready) override {
        waits.push_back(limit);
        clock_.advance(limit);
        idle_ += limit;
        // Too short a wait still returns 0, with ready false: for a 100 ms pause, two waits of 50
        // ms give false, then true.
        ready = idle_ >= busyFor && taken.size() < takesAtMost;
        return 0;
    }
    int close(int) override {
        closed = true;
        return 0;
    }

    // From here on, calls report ENOSYS and leave their output arguments untouched, so code that
    // strays into one gets an error instead of a false success.
    int write(int, const char*, std::size_t) override { return ENOSYS; }
    int namesAlike(const std::string&, std::vector<std::string>&) override { return ENOSYS; }
    int openRead(const std::string&, FileHandle&) override { return ENOSYS; }
    int openWrite(const std::string&, WriteMode, FileHandle&) override { return ENOSYS; }
    int createUnique(const std::string&, std::string&, FileHandle&) override { return ENOSYS; }
    int copyRange(int, int, std::size_t, std::size_t&) override { return ENOSYS; }
    int lockDirectory() override { return ENOSYS; }
    int openDirectory(const std::string&, FileHandle&) override { return ENOSYS; }
    int createInDirectory(int, const std::string&, FileHandle&) override { return ENOSYS; }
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

}  // namespace invoicedesk::testing

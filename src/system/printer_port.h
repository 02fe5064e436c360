#pragma once

#include <source_location>
#include <string_view>

#include "system/work_progress.h"

namespace invoicedesk {

// Where the bytes written to the printer device "LPT1" go. The destination is
// opened at the first byte of a job; a job ends when the user command that
// printed ends (and before any question about whether the printing came out).
// Both operations throw FileFailure.
class PrinterPort {
public:
    virtual ~PrinterPort() = default;

    // Passes the bytes on at once, unchanged and in order.
    virtual void send(std::string_view bytes, const std::source_location& location) = 0;
    // Closes the destination if a job is open; a no-op otherwise.
    virtual void endJob(const std::source_location& location) = 0;

    // For as long as the scope lives, every wait for the destination (room
    // for bytes, a command's end) is told to `progress`, which may give the
    // printer up. Without one a wait goes on until the destination takes the
    // bytes or fails. `port` and `progress` must outlive the scope.
    class WatchScope {
    public:
        WatchScope(PrinterPort& port, WorkProgress& progress) : port_(port), previous_(port.watcher_) {
            port.watcher_ = &progress;
        }
        ~WatchScope() { port_.watcher_ = previous_; }
        WatchScope(const WatchScope&) = delete;
        WatchScope& operator=(const WatchScope&) = delete;

    private:
        PrinterPort& port_;
        WorkProgress* previous_;
    };

protected:
    // The progress a wait is told to, or null.
    WorkProgress* waitWatcher() const { return watcher_; }

private:
    WorkProgress* watcher_ = nullptr;
};

}  // namespace invoicedesk

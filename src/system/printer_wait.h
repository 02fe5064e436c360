#pragma once

#include "system/monotonic_clock.h"
#include "system/work_progress.h"

namespace invoicedesk {

// One wait of a printer destination (for room for the bytes, for a command
// to end), cut into slices: after each slice the work's progress is told how
// long the destination has taken nothing and may give it up.
class PrinterWait {
public:
    // The silence is counted from now. `progress` may be null: the wait then
    // goes on for good.
    PrinterWait(const MonotonicClock& clock, WorkProgress* progress)
        : clock_(clock), progress_(progress), since_(clock.now()) {}

    // The destination took bytes: the silence starts again.
    void taken() { since_ = clock_.now(); }
    // After a slice of the wait. False: the user has given the printer up.
    bool goOn() const {
        if (progress_ == nullptr) return true;
        const bool silent = clock_.now() - since_ >= PrinterSilence;
        return progress_->keepWaiting(silent) || !silent;
    }

private:
    const MonotonicClock& clock_;
    WorkProgress* progress_;
    MonotonicClock::TimePoint since_;
};

}  // namespace invoicedesk

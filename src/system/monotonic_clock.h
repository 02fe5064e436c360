#pragma once

#include <chrono>

namespace invoicedesk {

// Time that only goes forward: how long a piece of work has run, how long a
// printer has taken nothing. Behind a seam, so that tests run on a clock of
// their own.
class MonotonicClock {
public:
    using TimePoint = std::chrono::steady_clock::time_point;
    virtual ~MonotonicClock() = default;
    virtual TimePoint now() const = 0;
};

class SteadyClock final : public MonotonicClock {
public:
    TimePoint now() const override { return std::chrono::steady_clock::now(); }
};

// The program's one monotonic clock, which holds no state.
inline const MonotonicClock& steadyClock() {
    static const SteadyClock clock;
    return clock;
}

// A clock that stands still until it is moved on.
class ManualClock final : public MonotonicClock {
public:
    TimePoint now() const override { return now_; }
    void advance(std::chrono::steady_clock::duration by) { now_ += by; }

private:
    TimePoint now_{};
};

}  // namespace invoicedesk

#pragma once

namespace invoicedesk {

struct CalendarDate {
    int year = 0;
    int month = 0;
    int day = 0;
};

// Today's date, behind a seam so that tests pin it.
class Clock {
public:
    virtual ~Clock() = default;
    virtual CalendarDate today() const = 0;
};

class SystemClock final : public Clock {
public:
    CalendarDate today() const override;
};

class FixedClock final : public Clock {
public:
    explicit FixedClock(CalendarDate date) : date_(date) {}
    CalendarDate today() const override { return date_; }
    void set(CalendarDate date) { date_ = date; }

private:
    CalendarDate date_;
};

}  // namespace invoicedesk

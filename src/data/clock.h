#pragma once

namespace invoicedesk {

struct CalendarDate {
    int year = 0;
    int month = 0;
    int day = 0;
};

// A moment of local time, as backups are named after it.
struct LocalTime {
    CalendarDate date;
    int hour = 0;
    int minute = 0;
    int second = 0;
};

// Today's date and the time, behind a seam so that tests pin them.
class Clock {
public:
    virtual ~Clock() = default;
    virtual CalendarDate today() const = 0;
    virtual LocalTime now() const = 0;
};

class SystemClock final : public Clock {
public:
    CalendarDate today() const override;
    LocalTime now() const override;
};

// A pinned date; the time of day is noon unless set.
class FixedClock final : public Clock {
public:
    explicit FixedClock(CalendarDate date) : date_(date) {}
    CalendarDate today() const override { return date_; }
    LocalTime now() const override { return LocalTime{date_, hour_, minute_, second_}; }
    void set(CalendarDate date) { date_ = date; }
    void setTime(int hour, int minute, int second) {
        hour_ = hour;
        minute_ = minute;
        second_ = second;
    }

private:
    CalendarDate date_;
    int hour_ = 12;
    int minute_ = 0;
    int second_ = 0;
};

}  // namespace invoicedesk

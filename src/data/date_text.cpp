/*
 * Turns dates into text, with today taken from the given Clock, so a FixedClock pins the result.
 */
#include "data/date_text.h"

#include "data/numbers.h"

namespace invoicedesk {

std::string formatDate(CalendarDate date) {
    return formatInteger(date.month) + "/" + formatInteger(date.day) + "/" + formatInteger(date.year);
}

std::string readDateText(const Clock& clock) { return formatDate(clock.today()); }

}  // namespace invoicedesk

#pragma once

#include <string>

#include "system/clock.h"

namespace invoicedesk {

// Today's date: month "/" day "/" four-digit year, no leading zeros (3/7/1994).
std::string readDateText(const Clock& clock);
std::string formatDate(CalendarDate date);

}  // namespace invoicedesk

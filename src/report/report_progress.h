#pragma once

#include <cstddef>
#include <string_view>

#include "system/work_progress.h"
#include "ui/message_texts.h"

namespace invoicedesk {

// Asks `progress` whether the section of account `account` (from 1) of
// `accounts` is to be printed ("Printing the report: account 3 of 2000");
// false: the user has stopped the report. No progress: always true.
bool goOnWithSection(WorkProgress* progress, std::size_t account, std::size_t accounts);

}  // namespace invoicedesk

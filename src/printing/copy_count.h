#pragma once

#include <optional>
#include <string_view>

#include "data/limits.h"
#include "ui/message_texts.h"
#include "ui/ui.h"

namespace invoicedesk {

// The number of copies to print for the converted answer: a whole number from
// 1 to MaxCopies; nullopt for anything else (a copy count that the copy loop
// would never reach, or 0).
std::optional<int> wholeCopyCount(double copies);

// The box that tells the user nothing was printed (caption "Printing",
// exclamation, OK).
void showNothingPrinted(Ui& ui);

// The "Printing" box (information, OK) that tells what a stopped print
// printed.
void showStoppedPrint(Ui& ui, std::string_view text);

// Asks `progress` whether copy `copy` of `copies` is to be printed ("Printing
// copy 3 of 10"); false: the user has stopped the print, every copy before
// it printed whole.
bool goOnWithCopy(WorkProgress& progress, int copy, int copies);

}  // namespace invoicedesk

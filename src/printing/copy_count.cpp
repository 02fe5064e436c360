#include "printing/copy_count.h"

#include <cmath>
#include <string>

namespace invoicedesk {

std::optional<int> wholeCopyCount(double copies) {
    // The copy loop counts 1, 2, 3 ... and stops when the count equals the
    // answer: only a whole number in range is ever reached.
    if (!(copies >= 1 && copies <= MaxCopies) || std::trunc(copies) != copies) return std::nullopt;
    return static_cast<int>(copies);
}

bool goOnWithCopy(WorkProgress& progress, int copy, int copies) {
    return progress.goOn({printingCopyText(copy, copies), copy - 1, copies});
}

void showNothingPrinted(Ui& ui) {
    ui.messageBox(NothingPrintedText, PrintingCaption, MessageIcon::Exclamation, MessageButtons::Ok);
}

void showStoppedPrint(Ui& ui, std::string_view text) {
    ui.messageBox(text, PrintingCaption, MessageIcon::Information, MessageButtons::Ok);
}

}  // namespace invoicedesk

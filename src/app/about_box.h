#pragma once

#include "ui/ui.h"

namespace invoicedesk {

// The About box: the dialog "ABOUT", modal; its result is not used.
void showAboutBox(Ui& ui);

}  // namespace invoicedesk

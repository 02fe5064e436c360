#pragma once

#include "ui/dialog_template.h"

namespace invoicedesk {

// The program's dialog templates, in dialog units.
DialogTemplate aboutTemplate();        // "ABOUT"
DialogTemplate newAccountTemplate();   // "NEWACCOUNT"
DialogTemplate productCodeTemplate();  // "PRODUCTCODE"
DialogTemplate setupTemplate();        // "DATADIALOG"
DialogTemplate deleteTemplate();       // "DELETE"

}  // namespace invoicedesk

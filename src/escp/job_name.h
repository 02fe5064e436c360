#pragma once

#include <string>
#include <string_view>

namespace invoicedesk::escp {

// What a print job holds, as far as its text tells: an invoice (its number
// follows the label "INVOICE NO:"), the sales report (its column heading
// "Inv Num"), or neither.
struct JobName {
    std::string fileStem;  // "invoice-1001", "report" or "print"
    std::string title;     // "Invoice 1001", "Sales report" or "Printed page"
};

JobName jobNameOf(std::string_view stream);

}  // namespace invoicedesk::escp

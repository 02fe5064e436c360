#include "escp/job_name.h"

namespace invoicedesk::escp {
namespace {

// The texts the program's invoice and sales report print.
constexpr std::string_view InvoiceNumberLabel = "INVOICE NO:";
constexpr std::string_view ReportColumnHeading = "Inv Num";
// Longer than any invoice number the counter holds.
constexpr std::size_t LongestNumber = 10;

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The digits after the first invoice-number label, blanks skipped; empty when
// there is none.
std::string invoiceNumberIn(std::string_view stream) {
    const std::size_t label = stream.find(InvoiceNumberLabel);
    if (label == std::string_view::npos) return {};
    std::size_t at = label + InvoiceNumberLabel.size();
    while (at < stream.size() && stream[at] == ' ') ++at;
    std::string number;
    while (at < stream.size() && isDigit(stream[at]) && number.size() < LongestNumber) number += stream[at++];
    return number;
}

}  // namespace

JobName jobNameOf(std::string_view stream) {
    if (const std::string number = invoiceNumberIn(stream); !number.empty()) {
        return {"invoice-" + number, "Invoice " + number};
    }
    if (stream.find(ReportColumnHeading) != std::string_view::npos) return {"report", "Sales report"};
    return {"print", "Printed page"};
}

}  // namespace invoicedesk::escp

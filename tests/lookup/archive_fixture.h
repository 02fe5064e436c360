#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "lookup/invoice_view_model.h"
#include "support/scripted_user.h"
#include "support/temp_dir.h"

namespace invoicedesk::testing {

// Archive bytes spelled out from the record layout, piece by piece.
inline const std::string CrLf = "\r\n";

// The leading line end and header line 1.
inline std::string recordStart(std::string_view account, std::string_view number) {
    std::string line = CrLf;
    line += RM;
    line.append(account);
    line += FE;
    line.append(number);
    line.append(CrLf);
    return line;
}

struct FixtureBuyer {
    std::string name, poBox, address, city, invoiceDate, dateOrdered, poNumber, terms, salesman;
};

inline std::string headerLineTwo(const FixtureBuyer& b, std::string_view number) {
    std::string line;
    for (const std::string* field : {&b.name, &b.poBox, &b.address, &b.city, &b.invoiceDate, &b.dateOrdered,
                                     &b.poNumber, &b.terms, &b.salesman}) {
        line.append(*field);
        line += FE;
    }
    line.append(number);
    line.append(CrLf);
    return line;
}

// An item line up to its mark: blank, quantity, blank, code, FE, description,
// FE, then price, amount, tax and shipping each followed by a blank.
inline std::string item(std::string_view quantity, std::string_view code, std::string_view description,
                        std::string_view price, std::string_view amount, std::string_view tax,
                        std::string_view shipping) {
    std::string line = " ";
    for (std::string_view piece : {quantity, std::string_view(" "), code}) line.append(piece);
    line += FE;
    line.append(description);
    line += FE;
    for (std::string_view number : {price, amount, tax, shipping}) {
        line.append(number);
        line += ' ';
    }
    return line;
}
// Another item follows.
inline std::string more() {
    std::string marks{RM, RM};
    marks.append(CrLf);
    return marks;
}
// The last item: EndMark and the grand total, no line end.
inline std::string last(std::string_view grandTotal) {
    std::string end(1, EM);
    end.append(grandTotal);
    return end;
}

inline const FixtureBuyer BobsGarage{"Bob's Garage", "",      "12 Oak Road", "Salem, OR", "3/7/1994",
                                     "3/1/1994",     "PO-77", "Net 30",      "Sue"};

// Invoice 7 of account 200: quantities 2 and 12, amounts 10.00 and 5.50,
// taxes 0.83 and 0.00, shipping 4.00, grand total 20.33.
inline std::string invoiceSeven() {
    return recordStart("200", "7") + headerLineTwo(BobsGarage, "7") +
           item("2", "ABC", "Widget", "5.00", "10.00", "0.83", "4.00") + more() +
           item("12", "BOLT", "Hex bolt", "0.46", "5.50", "0.00", "4.00") + last("20.33");
}

// The company setup: six lines, the last without a line end.
inline const std::string AcmeSetup =
    "Acme Supply\r\nPO Box 12\r\n1 Main St\r\nSpringfield, IL\r\n0.0825\r\nThank you";

// The view a find opened, or null.
inline std::shared_ptr<InvoiceViewModel> lastView(const ScriptedUser& user) {
    if (user.openedWindows().empty()) return nullptr;
    return std::dynamic_pointer_cast<InvoiceViewModel>(user.openedWindows().back());
}

}  // namespace invoicedesk::testing

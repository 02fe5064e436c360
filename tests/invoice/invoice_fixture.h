/*
 * Sets up a small installation on disk and drives the invoice window through scripted replies, for
 * tests that derive from InvoiceTest. The helpers queue the replies first and then make the call
 * that asks for them, and each expects the script to be used up afterwards. Two free functions
 * build the stored and the displayed text of an item line for comparison.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>

#include "invoice/invoice_context.h"
#include "invoice/invoice_window_model.h"
#include "invoice/start_invoice.h"
#include "support/scripted_user.h"
#include "support/temp_dir.h"

namespace invoicedesk::testing {

// A small installation: two accounts, the company at a tax rate of 0.06, the
// ad-hoc entry and three products (one taxable), the counter at 1000.
class InvoiceTest : public TempDirTest {
protected:
    InvoiceTest() {
        // Literals are split wherever the text after \xFA starts with a hex digit, such as the 1
        // of "1 High St" or the B of "Box"; joined, that character would become part of the
        // escape.
        writeFile("dbase.yyy", bytes("A100\r\nAcme Tools\xFAPO Box 7\xFA"
                                     "1 High St\xFASpringfield\xFA\r\n"
                                     "B200\r\nBaker Supply\xFA\xFA"
                                     "9 Low Rd\xFAShelbyville\xFA"));
        writeSetup("0.06");
        // The order of these lines sets the entry indices below, from MISC at 0 to SAW at 3.
        writeFile("aa2.yyy", "MISC\r\nHAM\r\nNAILS\r\nSAW\r\n");
        writeFile("aa3.yyy", bytes("QQQQ\r\n"
                                   "HAM\xFAHammer\xFA"
                                   "10 \xFAYES\r\n"
                                   "NAILS\xFA"
                                   "Box of nails\xFA"
                                   "5 \xFANO\r\n"
                                   "SAW\xFA"
                                   "Hand saw\xFA"
                                   "1.999 \xFAYES\r\n"));
        writeFile("aa23.yyy", "1000\r\n");
    }

    // Replaces the whole setup file with the rate as its fifth line, so a test can choose another
    // rate before it opens an invoice.
    void writeSetup(std::string_view rate) {
        writeFile("aa1.yyy", "Desk Co\r\nPO Box 99\r\n5 Office Park\r\nCapital City\r\n" + std::string(rate) +
                                 "\r\nThank you");
    }

    // Scripts the five header prompts (account typed, the other four kept)
    // and starts the invoice; returns the window it opened.
    std::shared_ptr<InvoiceWindowModel> openInvoice(std::string_view account = "A100") {
        user_.type(std::string(account));
        for (int i = 0; i < 4; ++i) user_.acceptPrompt();
        startInvoice(user_, files_, context_);
        EXPECT_TRUE(user_.finished());
        return lastWindow();
    }

    std::shared_ptr<InvoiceWindowModel> lastWindow() {
        // Null if no window has been opened, or if the latest one is of another type.
        if (user_.openedWindows().empty()) return nullptr;
        return std::dynamic_pointer_cast<InvoiceWindowModel>(user_.openedWindows().back());
    }

    // Index of the product list entries of the fixture.
    static constexpr int Misc = 0;
    // Positions in aa2.yyy, not in aa3.yyy: both start with a line that is no listed product, but
    // a reordered list file would shift these values.
    static constexpr int Ham = 1;
    static constexpr int Nails = 2;
    static constexpr int Saw = 3;

    // One line of a listed product with the quantity typed.
    void addLine(InvoiceWindowModel& window, int entry, std::string quantity) {
        user_.type(std::move(quantity));
        window.selectionChanged(entry);
        EXPECT_TRUE(user_.finished());
    }

    // One ad-hoc line.
    void addAdHocLine(InvoiceWindowModel& window, std::string description, std::string price, bool taxable,
                      std::string quantity) {
        // The replies must be queued in the order of the prompts: description, price, taxable or
        // not, quantity.
        user_.type(std::move(description));
        user_.type(std::move(price));
        user_.answer(taxable ? Answer::Yes : Answer::No);
        user_.type(std::move(quantity));
        window.selectionChanged(Misc);
        EXPECT_TRUE(user_.finished());
    }

    void totalWith(InvoiceWindowModel& window, std::string shipping) {
        user_.type(std::move(shipping));
        window.total();
        EXPECT_TRUE(user_.finished());
    }

    ScriptedUser user_;
    InvoiceContext context_;
};

// The stored forms of one item line.
inline std::string storedLine(std::string_view code, std::string_view description, std::string_view price,
                              std::string_view quantity, std::string_view amount, std::string_view tax) {
    // Code and description each end with FE, while the numbers are parted by single blanks. HAM,
    // Hammer, 10, 2, 20 and 1.2 give HAM, FE, Hammer, FE and then "10 2 20 1.2" with a line end.
    return std::string(code) + FE + std::string(description) + FE + std::string(price) + " " +
           std::string(quantity) + " " + std::string(amount) + " " + std::string(tax) + "\r\n";
}

inline std::string displayLines(std::string_view code, std::string_view description, std::string_view price,
                                std::string_view quantity, std::string_view amount) {
    // Five lines for each item, one per field and without the tax, so entries can be joined for
    // several items.
    return std::string(code) + "\r\n" + std::string(description) + "\r\n" + std::string(price) + "\r\n" +
           std::string(quantity) + "\r\n" + std::string(amount) + "\r\n";
}

}  // namespace invoicedesk::testing

/*
 * Builds in memory the starting files of the sweeps, as a map from file name to content and
 * attributes; FaultSweepTest::lay() writes them out. Small helpers format the account and product
 * records, while the archive goes through encodeArchiveRecord(). The files have to agree with each
 * other and with the entries and numbers the test cases use.
 */
#include "installation.h"

#include "data/archive_file.h"
#include "data/data_files.h"
#include "support/file_bytes.h"
#include "support/temp_dir.h"
#include "system/file_system.h"

namespace invoicedesk::testing {

namespace {

// Given to the archive and the counter, so commands that write them also meet the attribute calls.
constexpr int KeptBetweenUses = attribute::ReadOnly | attribute::Hidden;

std::string account(const std::string& number, const std::string& name, const std::string& poBox,
                    const std::string& address, const std::string& city) {
    // An empty field keeps its separator: B200 has no box number, so two FE stand side by side
    // after its name.
    return number + CrLf + name + FE + poBox + FE + address + FE + city + FE;
}

std::string product(const std::string& code, const std::string& description, const std::string& price,
                    const std::string& taxable) {
    // The price is followed by a space before its separator, so the hammer's reads "10 ".
    return code + FE + description + FE + price + " " + FE + taxable + CrLf;
}

ArchiveHeader headerOf(const std::string& account, std::int32_t number, const std::string& buyer) {
    ArchiveHeader header;
    header.accountNumber = account;
    header.invoiceNumber = number;
    header.buyerName = buyer;
    header.buyerAddress = "1 High St";
    header.buyerCity = "Springfield";
    header.invoiceDate = "3/1/1994";
    header.dateOrdered = "2/28/1994";
    header.poNumber = "PO-1";
    header.terms = "Net 30";
    header.salesman = "Sam";
    return header;
}

ArchiveItem itemOf(double quantity, const std::string& code, const std::string& description, double price,
                   double tax, double shipping) {
    // The code gets a leading space, and the line amount is computed: 2 hammers at 10 give 20.
    return ArchiveItem{quantity, " " + code, description, price, quantity * price, tax, shipping};
}

}  // namespace

std::string standardArchive() {
    ArchiveRecord first{headerOf("A100", 1001, "Acme Tools"),
                        {itemOf(2, "HAM", "Hammer", 10, 1.2, 4), itemOf(1, "NAILS", "Box of nails", 5, 0, 4)},
                        29.2};
    // 3 saws at 2 make 6, and with tax 0.36 the total is 6.36.
    ArchiveRecord second{
        headerOf("B200", 1002, "Baker Supply"), {itemOf(3, "SAW", "Hand saw", 2, 0.36, 0)}, 6.36};
    return std::string(ArchivePlaceholder) + encodeArchiveRecord(first) + encodeArchiveRecord(second);
}

// The counter's 1002 is the number of the last archived invoice. MISC stands in the code list but
// has no product record.
Installation standardInstallation() {
    return {
        {std::string(AccountsFileName),
         {account("A100", "Acme Tools", "PO Box 7", "1 High St", "Springfield") + CrLf +
          account("B200", "Baker Supply", "", "9 Low Rd", "Shelbyville")}},
        {std::string(SetupFileName),
         {"Desk Co" + CrLf + "PO Box 99" + CrLf + "5 Office Park" + CrLf + "Capital City" + CrLf + "0.06" +
          CrLf + "Thank you"}},
        {std::string(CodeListFileName), {"MISC" + CrLf + "HAM" + CrLf + "NAILS" + CrLf + "SAW" + CrLf}},
        {std::string(ProductsFileName),
         {"QQQQ" + CrLf + product("HAM", "Hammer", "10", "YES") +
          product("NAILS", "Box of nails", "5", "NO") + product("SAW", "Hand saw", "2", "YES")}},
        {std::string(InvoiceLinesFileName), {""}},
        {std::string(DisplayLinesFileName), {""}},
        {std::string(ArchiveFileName), {standardArchive(), KeptBetweenUses}},
        {std::string(CounterFileName), {"1002" + CrLf, KeptBetweenUses}},
    };
}

}  // namespace invoicedesk::testing

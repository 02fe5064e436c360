// Bad input on every prompt and every dialog field: each row states what the
// program does with the text, and after each row every record that was stored
// before is still there and every file still reads.

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "data/account_file.h"
#include "data/archive_file.h"
#include "data/counter_file.h"
#include "data/invoice_files.h"
#include "data/numbers.h"
#include "data/product_files.h"
#include "data/setup_file.h"
#include "fault_sweep.h"
#include "invoice/invoice_window_model.h"
#include "invoice/start_invoice.h"
#include "invoice/typed_amount.h"
#include "lookup/find_invoice.h"
#include "lookup/invoice_view_model.h"
#include "lookup/reprint.h"
#include "master/company_setup.h"
#include "master/new_account.h"
#include "master/product_code.h"
#include "printing/print_command.h"
#include "system/file_failure.h"
#include "support/archive_records.h"

namespace invoicedesk::testing {
namespace {

// Position of the hammer in the product list. The list runs MISC, HAM, NAILS, SAW, as
// expectNothingLost checks, so entry 0 is the ad-hoc line and entry 1 the product at 10.00.
constexpr int HamEntry = 1;
// The byte PageCountingPrinter takes as the end of one page.
constexpr char FormFeed = 12;

// A printer that counts pages and refuses the one after `pageLimit` pages, as
// a printer out of paper: a request for more copies than that shows itself
// without printing them all.
class PageCountingPrinter final : public PrinterPort {
public:
    // The limit is the number of pages that still succeed: with 2, two form feeds pass and the
    // third throws.
    explicit PageCountingPrinter(int pageLimit) : pageLimit_(pageLimit) {}
    // Pages are counted by scanning the byte stream, so it makes no difference how the output is
    // split over calls, or whether one call holds several pages or part of one.
    void send(std::string_view bytes, const std::source_location& at) override {
        for (const char byte : bytes) {
            if (byte != FormFeed) continue;
            // Tested before the count goes up, so after the throw pages() still gives the pages
            // that were accepted. With a limit of 2 the outcome text ends in "after 2", not "after
            // 3".
            if (pages_ == pageLimit_)
                throw FileFailure(failure_code::DiskWriteError, "LPT1", "out of paper", at);
            ++pages_;
        }
    }
    // Does nothing, because the count rests on form feeds alone and needs no end-of-job signal.
    void endJob(const std::source_location&) override {}
    int pages() const { return pages_; }

private:
    int pageLimit_;
    // Starts at 0 for each printer object; the outcome methods build a new printer per row, so
    // counts do not carry over between rows.
    int pages_ = 0;
};

// The character comes first here, while the string constructor takes the count first. The
// parentheses matter too: with braces the two values could be taken as a list of two characters.
std::string repeated(char c, std::size_t count) { return std::string(count, c); }

// Where a bad text goes in.
enum class Target {
    // The order of these enumerators is relied on twice: targetName uses the value as an index
    // into its names, and the dialog outcomes subtract the first member of a group to get a
    // field's slot.
    AccountPrompt,
    PoNumberPrompt,
    TermsPrompt,
    DateOrderedPrompt,
    SalesmanPrompt,
    DescriptionPrompt,
    UnitPricePrompt,
    QuantityPrompt,
    ShippingPrompt,
    CopiesPrompt,
    FindPrompt,
    ReprintCopiesPrompt,
    // First of the five New Account fields. They must stay together and in the dialog's field
    // order, since newAccountOutcome computes the slot as the distance from here: AccountCity is
    // 3, AccountNumberField is 4.
    AccountName,
    AccountPoBox,
    AccountAddress,
    AccountCity,
    AccountNumberField,
    // First of the three Product Code fields, and the base productOutcome subtracts: the code is
    // slot 0, the description 1, the unit price 2.
    ProductCodeField,
    ProductDescription,
    ProductUnitPrice,
    // First of the six setup fields, and the base setupOutcome subtracts. The tax comes out as
    // slot 4 and the comment as slot 5, which must agree with the order of the lines in the setup
    // file.
    CompanyName,
    CompanyPoBox,
    CompanyAddress,
    CompanyCity,
    TaxField,
    CommentField,
};

// One row of the table. It is filled by position from a braced list, so a change in the order of
// the members has to be made in the rows as well.
struct BadInput {
    Target target;
    const char* kind;  // which bad input it is
    // The text as the user gives it, before a prompt or field cuts it to its capacity. An
    // 11-character account number stands here in full, while the outcome shows the 10 characters
    // that were used.
    std::string text;
    // Compared character for character with the string the matching outcome method builds, so the
    // wording of those methods and of the rows has to change together.
    std::string outcome;
};

// Split into one literal per mark because a hex escape takes in as many hex digits as follow it:
// written in one piece, the B after \xFA would become part of the number. The constants here also
// have to stand above Rows, which copies them while it is being initialised.
const std::string Marks =
    "A\xFA"
    "B\xB0"
    "C\xFB";
// The Qt field dialog turns a character without a Windows-1252 byte into "?".
const std::string Unencodable = "Ma?y";
// The word "refused: " is put in front by refusalOf; the rest has to match the text of the message
// box exactly.
const std::string Refused = "refused: Invalid character";
// The end of the box that refuses a typed amount that is not a number.
const std::string NotAnAmountEnd = " is not an amount: type it with a decimal point, as in 12.50.";

// clang-format off
const std::vector<BadInput> Rows = {
    // Account number prompt (10 characters): only the whole line of an account opens an invoice.
    {Target::AccountPrompt, "empty", "", "CANNOT FIND \"\""},
    {Target::AccountPrompt, "longest", "A100000000", "CANNOT FIND \"A100000000\""},
    {Target::AccountPrompt, "one more (cut to 10)", "A1000000001", "CANNOT FIND \"A100000000\""},
    {Target::AccountPrompt, "blanks", " A100 ", "CANNOT FIND \" A100 \""},
    {Target::AccountPrompt, "a number", "-1", "CANNOT FIND \"-1\""},
    {Target::AccountPrompt, "the account", "A100", "invoice opened"},
    // Header prompts: kept as typed (cut to the capacity) and archived with the invoice.
    {Target::PoNumberPrompt, "empty", "", "archived as \"\""},
    {Target::PoNumberPrompt, "longest", repeated('P', 10), "archived as \"PPPPPPPPPP\""},
    {Target::PoNumberPrompt, "one more (cut to 10)", repeated('P', 11), "archived as \"PPPPPPPPPP\""},
    {Target::PoNumberPrompt, "blanks", " 12 ", "archived as \" 12 \""},
    {Target::PoNumberPrompt, "1e999", "1e999", "archived as \"1e999\""},
    {Target::TermsPrompt, "empty", "", "archived as \"\""},
    {Target::TermsPrompt, "one more (cut to 10)", repeated('T', 11), "archived as \"TTTTTTTTTT\""},
    {Target::TermsPrompt, "32768", "32768", "archived as \"32768\""},
    {Target::DateOrderedPrompt, "empty", "", "archived as \"\""},
    {Target::DateOrderedPrompt, "longest", repeated('D', 25), "archived as \"" + repeated('D', 25) + "\""},
    {Target::DateOrderedPrompt, "one more (cut to 25)", repeated('D', 26), "archived as \"" + repeated('D', 25) + "\""},
    {Target::DateOrderedPrompt, "not a date", "2.5", "archived as \"2.5\""},
    {Target::SalesmanPrompt, "empty", "", "archived as \"\""},
    {Target::SalesmanPrompt, "one more (cut to 25)", repeated('S', 26), "archived as \"" + repeated('S', 25) + "\""},
    {Target::SalesmanPrompt, "blanks", "  Sue  ", "archived as \"  Sue  \""},
    // Ad-hoc description (25 characters): stored as typed.
    {Target::DescriptionPrompt, "empty", "", "stored as \"\""},
    {Target::DescriptionPrompt, "longest", repeated('d', 25), "stored as \"" + repeated('d', 25) + "\""},
    {Target::DescriptionPrompt, "one more (cut to 25)", repeated('d', 26), "stored as \"" + repeated('d', 25) + "\""},
    {Target::DescriptionPrompt, "blanks", " 12 ", "stored as \" 12 \""},
    // Ad-hoc unit price, quantity 1: a text that is not one whole number counts as 0.
    {Target::UnitPricePrompt, "empty", "", "amount 0.00, quantity stored 1"},
    {Target::UnitPricePrompt, "longest", "0000000000000000000007.50", "amount 7.50, quantity stored 1"},
    {Target::UnitPricePrompt, "one more (cut to 25)", "00000000000000000000007.50", "amount 7.50, quantity stored 1"},
    {Target::UnitPricePrompt, "not a number", "abc", "refused: abc" + NotAnAmountEnd + "; nothing stored"},
    {Target::UnitPricePrompt, "blanks", " 12 ", "amount 12.00, quantity stored 1"},
    {Target::UnitPricePrompt, "leading blank", " 12", "amount 12.00, quantity stored 1"},
    {Target::UnitPricePrompt, "1e999", "1e999", "refused: The amount is too large.; nothing stored"},
    {Target::UnitPricePrompt, "-1", "-1", "amount -1.00, quantity stored 1"},
    {Target::UnitPricePrompt, "0", "0", "amount 0.00, quantity stored 1"},
    {Target::UnitPricePrompt, "32767", "32767", "amount 32767.00, quantity stored 1"},
    {Target::UnitPricePrompt, "32768", "32768", "amount 32768.00, quantity stored 1"},
    {Target::UnitPricePrompt, "2.5", "2.5", "amount 2.50, quantity stored 1"},
    // Quantity of a hammer at 10.00: used as typed in the amount, stored rounded.
    {Target::QuantityPrompt, "empty", "", "amount 0.00, quantity stored 0"},
    {Target::QuantityPrompt, "longest", repeated('0', 24) + "3", "amount 30.00, quantity stored 3"},
    {Target::QuantityPrompt, "one more (cut to 25)", repeated('0', 24) + "31", "amount 30.00, quantity stored 3"},
    {Target::QuantityPrompt, "not a number", "abc", "refused: abc" + NotAnAmountEnd + "; nothing stored"},
    {Target::QuantityPrompt, "blanks", " 12 ", "amount 120.00, quantity stored 12"},
    {Target::QuantityPrompt, "1e999", "1e999", "refused: The amount is too large.; nothing stored"},
    {Target::QuantityPrompt, "-1", "-1", "amount -10.00, quantity stored -1"},
    {Target::QuantityPrompt, "0", "0", "amount 0.00, quantity stored 0"},
    {Target::QuantityPrompt, "32767", "32767", "amount 327670.00, quantity stored 32767"},
    {Target::QuantityPrompt, "32768", "32768", "amount 327680.00, quantity stored 32768"},
    {Target::QuantityPrompt, "2.5", "2.5", "amount 25.00, quantity stored 3"},
    // Shipping (10 characters) on a hammer of 10.00 taxed at 0.06: counted as its number, shown as printed.
    {Target::ShippingPrompt, "empty", "", "shown \"0.00\", total 10.60"},
    {Target::ShippingPrompt, "longest", "0000000004", "shown \"4.00\", total 14.60"},
    {Target::ShippingPrompt, "one more (cut to 10)", "00000000045", "shown \"4.00\", total 14.60"},
    {Target::ShippingPrompt, "not a number", "abc", "refused: abc" + NotAnAmountEnd + "; not totalled"},
    {Target::ShippingPrompt, "blanks", " 4 ", "shown \"4.00\", total 14.60"},
    {Target::ShippingPrompt, "1e999", "1e999", "refused: The amount is too large.; not totalled"},
    {Target::ShippingPrompt, "-1", "-1", "shown \"-1.00\", total 9.60"},
    {Target::ShippingPrompt, "0", "0", "shown \"0.00\", total 10.60"},
    {Target::ShippingPrompt, "32767", "32767", "shown \"32767.00\", total 32777.60"},
    {Target::ShippingPrompt, "32768", "32768", "shown \"32768.00\", total 32778.60"},
    {Target::ShippingPrompt, "2.5", "2.5", "shown \"2.50\", total 13.10"},
    // Copies (10 characters): a whole number from 1 to 32767 prints that many; anything else nothing.
    {Target::CopiesPrompt, "empty", "", "nothing printed; box \"Printing\"; window stays open"},
    {Target::CopiesPrompt, "longest", "0000000002", "2 copies printed and archived"},
    {Target::CopiesPrompt, "one more (cut to 10)", "00000000021", "2 copies printed and archived"},
    {Target::CopiesPrompt, "not a number", "abc", "nothing printed; box \"Printing\"; window stays open"},
    {Target::CopiesPrompt, "blanks", " 2 ", "nothing printed; box \"Printing\"; window stays open"},
    {Target::CopiesPrompt, "1e999", "1e999", "nothing printed; box \"Printing\"; window stays open"},
    {Target::CopiesPrompt, "-1", "-1", "nothing printed; box \"Printing\"; window stays open"},
    {Target::CopiesPrompt, "0", "0", "nothing printed; box \"Printing\"; window stays open"},
    {Target::CopiesPrompt, "32767", "32767", "more copies than the printer took: it stopped the run after 2"},
    {Target::CopiesPrompt, "32768", "32768", "nothing printed; box \"Printing\"; window stays open"},
    {Target::CopiesPrompt, "2.5", "2.5", "nothing printed; box \"Printing\"; window stays open"},
    {Target::CopiesPrompt, "exponent", "2e0", "2 copies printed and archived"},
    // Invoice number to find (10 characters): compared as a number.
    {Target::FindPrompt, "empty", "", "CANNOT FIND \"\""},
    {Target::FindPrompt, "longest", "0000001001", "view of 1001"},
    {Target::FindPrompt, "one more (cut to 10)", "00000010011", "view of 1001"},
    {Target::FindPrompt, "not a number", "abc", "CANNOT FIND \"abc\""},
    {Target::FindPrompt, "blanks", " 1001 ", "CANNOT FIND \" 1001 \""},
    {Target::FindPrompt, "leading blank", " 1001", "view of 1001"},
    {Target::FindPrompt, "1e999", "1e999", "CANNOT FIND \"1e999\""},
    {Target::FindPrompt, "-1", "-1", "CANNOT FIND \"-1\""},
    {Target::FindPrompt, "0", "0", "CANNOT FIND \"0\""},
    {Target::FindPrompt, "32767", "32767", "CANNOT FIND \"32767\""},
    {Target::FindPrompt, "32768", "32768", "CANNOT FIND \"32768\""},
    {Target::FindPrompt, "2.5", "2.5", "CANNOT FIND \"2.5\""},
    {Target::FindPrompt, "exponent", "1.001e3", "view of 1001"},
    // Reprint copies of invoice 1001: 0, empty or not a number closes the view; other bad numbers keep it.
    {Target::ReprintCopiesPrompt, "empty", "", "nothing printed; view closes"},
    {Target::ReprintCopiesPrompt, "longest", "0000000002", "2 pages reprinted; view closes"},
    {Target::ReprintCopiesPrompt, "one more (cut to 10)", "00000000021", "2 pages reprinted; view closes"},
    {Target::ReprintCopiesPrompt, "not a number", "abc", "nothing printed; view closes"},
    {Target::ReprintCopiesPrompt, "blanks", " 2 ", "nothing printed; view closes"},
    {Target::ReprintCopiesPrompt, "1e999", "1e999", "nothing printed; view closes"},
    {Target::ReprintCopiesPrompt, "-1", "-1", "nothing printed; box \"Printing\"; view stays open"},
    {Target::ReprintCopiesPrompt, "0", "0", "nothing printed; view closes"},
    {Target::ReprintCopiesPrompt, "32767", "32767", "more copies than the printer took: it stopped the run after 2"},
    {Target::ReprintCopiesPrompt, "32768", "32768", "nothing printed; box \"Printing\"; view stays open"},
    {Target::ReprintCopiesPrompt, "2.5", "2.5", "nothing printed; box \"Printing\"; view stays open"},

    // New Account fields (50 characters; the number also at most 10).
    {Target::AccountName, "empty", "", "stored \"\""},
    {Target::AccountName, "longest", repeated('N', 50), "stored \"" + repeated('N', 50) + "\""},
    {Target::AccountName, "one more (cut to 50)", repeated('N', 51), "stored \"" + repeated('N', 50) + "\""},
    {Target::AccountName, "blanks", " Cork ", "stored \" Cork \""},
    {Target::AccountName, "mark characters", Marks, Refused},
    {Target::AccountName, "no Windows-1252 byte", Unencodable, Refused},
    {Target::AccountName, "numbers", "1e999 -1 2.5", "stored \"1e999 -1 2.5\""},
    {Target::AccountName, "1e999", "1e999", "stored \"1e999\""},
    {Target::AccountPoBox, "empty", "", "stored \"\""},
    {Target::AccountPoBox, "longest", repeated('9', 50), "stored \"PO Box " + repeated('9', 50) + "\""},
    {Target::AccountPoBox, "mark characters", Marks, Refused},
    {Target::AccountPoBox, "-1", "-1", "stored \"PO Box -1\""},
    {Target::AccountAddress, "one more (cut to 50)", repeated('a', 51), "stored \"" + repeated('a', 50) + "\""},
    {Target::AccountAddress, "mark characters", Marks, Refused},
    {Target::AccountAddress, "no Windows-1252 byte", Unencodable, Refused},
    {Target::AccountCity, "mark characters", Marks, Refused},
    {Target::AccountCity, "2.5", "2.5", "stored \"2.5\""},
    {Target::AccountNumberField, "empty", "", "stored \"\""},
    {Target::AccountNumberField, "longest", "C300000000", "stored \"C300000000\""},
    {Target::AccountNumberField, "one more", "C3000000001", "refused: At most 10 characters"},
    {Target::AccountNumberField, "blanks", " C3 ", "stored \" C3 \""},
    {Target::AccountNumberField, "mark characters", Marks, Refused},
    {Target::AccountNumberField, "no Windows-1252 byte", Unencodable, Refused},
    {Target::AccountNumberField, "-1", "-1", Refused},
    {Target::AccountNumberField, "32768", "32768", "stored \"32768\""},
    {Target::AccountNumberField, "2.5", "2.5", "stored \"2.5\""},
    // Product Code fields.
    // An empty code line is dropped by the compaction of the code list.
    {Target::ProductCodeField, "empty", "", "not listed"},
    {Target::ProductCodeField, "longest", "DRILL12345", "stored \"DRILL12345\""},
    {Target::ProductCodeField, "one more", "DRILL123456", "refused: At most 10 characters"},
    {Target::ProductCodeField, "blanks", " DR ", "stored \" DR \""},
    {Target::ProductCodeField, "mark characters", Marks, Refused},
    {Target::ProductCodeField, "no Windows-1252 byte", Unencodable, Refused},
    {Target::ProductCodeField, "-1", "-1", "stored \"-1\""},
    {Target::ProductDescription, "empty", "", "stored \"\""},
    {Target::ProductDescription, "longest", repeated('p', 50), "stored \"" + repeated('p', 50) + "\""},
    {Target::ProductDescription, "one more (cut to 50)", repeated('p', 51), "stored \"" + repeated('p', 50) + "\""},
    {Target::ProductDescription, "mark characters", Marks, Refused},
    {Target::ProductDescription, "no Windows-1252 byte", Unencodable, Refused},
    {Target::ProductUnitPrice, "empty", "", "refused: The unit price must be a number"},
    {Target::ProductUnitPrice, "longest", repeated('0', 46) + "4.95", "stored \"" + repeated('0', 46) + "4.95\"; priced 4.95"},
    {Target::ProductUnitPrice, "not a number", "1..2", "refused: The unit price must be a number"},
    {Target::ProductUnitPrice, "letters", "abc", Refused},
    {Target::ProductUnitPrice, "blanks", " 4 ", Refused},
    {Target::ProductUnitPrice, "mark characters", Marks, Refused},
    {Target::ProductUnitPrice, "1e999", "1e999", Refused},
    {Target::ProductUnitPrice, "-1", "-1", Refused},
    {Target::ProductUnitPrice, "0", "0", "stored \"0\"; priced 0.00"},
    {Target::ProductUnitPrice, "32768", "32768", "stored \"32768\"; priced 32768.00"},
    {Target::ProductUnitPrice, "2.5", "2.5", "stored \"2.5\"; priced 2.50"},
    // Setup fields; the tax must be one finite number.
    {Target::CompanyName, "empty", "", "stored \"\""},
    {Target::CompanyName, "longest", repeated('C', 50), "stored \"" + repeated('C', 50) + "\""},
    {Target::CompanyName, "mark characters", Marks, Refused},
    {Target::CompanyName, "no Windows-1252 byte", Unencodable, Refused},
    {Target::CompanyPoBox, "empty", "", "stored \"\""},
    {Target::CompanyPoBox, "a number", "32768", "stored \"PO Box 32768\""},
    {Target::CompanyPoBox, "mark characters", Marks, Refused},
    {Target::CompanyAddress, "one more (cut to 50)", repeated('a', 51), "stored \"" + repeated('a', 50) + "\""},
    {Target::CompanyCity, "mark characters", Marks, Refused},
    {Target::TaxField, "empty", "", "refused: The tax rate must be a number"},
    {Target::TaxField, "longest", "0." + repeated('0', 46) + "75", "stored \"0." + repeated('0', 46) + "75\"; rate 0.00"},
    {Target::TaxField, "not a number", "abc", "refused: The tax rate must be a number"},
    {Target::TaxField, "blanks", " 0.07 ", "stored \" 0.07 \"; rate 0.07"},
    {Target::TaxField, "mark characters", Marks, Refused},
    {Target::TaxField, "no Windows-1252 byte", Unencodable, Refused},
    {Target::TaxField, "1e999", "1e999", "refused: The tax rate must be a number"},
    {Target::TaxField, "-1", "-1", "stored \"-1\"; rate -1.00"},
    {Target::TaxField, "0", "0", "stored \"0\"; rate 0.00"},
    {Target::TaxField, "32768", "32768", "stored \"32768\"; rate 32768.00"},
    {Target::TaxField, "2.5", "2.5", "stored \"2.5\"; rate 2.50"},
    {Target::CommentField, "empty", "", "stored \"\""},
    {Target::CommentField, "one more (cut to 50)", repeated('c', 51), "stored \"" + repeated('c', 50) + "\""},
    {Target::CommentField, "mark characters", Marks, Refused},
};
// clang-format on

// Runs one row on a fresh standard installation and says what came of it.
class BadInputTest : public FaultSweepTest {
protected:
    // Sends the row to the method that drives its prompt or dialog and returns the sentence that
    // method composes.
    std::string outcomeOf(const BadInput& row) {
        // Laid anew for each row, so a row can add an account or print an invoice without changing
        // what the next row starts from.
        lay(standardInstallation());
        switch (row.target) {
            case Target::AccountPrompt:
            case Target::PoNumberPrompt:
            case Target::TermsPrompt:
            case Target::DateOrderedPrompt:
            case Target::SalesmanPrompt:
                return headerOutcome(row.target, row.text);
            case Target::DescriptionPrompt:
            case Target::UnitPricePrompt:
            case Target::QuantityPrompt:
                return lineOutcome(row.target, row.text);
            case Target::ShippingPrompt:
                return shippingOutcome(row.text);
            case Target::CopiesPrompt:
                return copiesOutcome(row.text);
            case Target::FindPrompt:
                return findOutcome(row.text);
            case Target::ReprintCopiesPrompt:
                return reprintOutcome(row.text);
            case Target::AccountName:
            case Target::AccountPoBox:
            case Target::AccountAddress:
            case Target::AccountCity:
            case Target::AccountNumberField:
                return newAccountOutcome(row.target, row.text);
            case Target::ProductCodeField:
            case Target::ProductDescription:
            case Target::ProductUnitPrice:
                return productOutcome(row.target, row.text);
            // Takes the setup fields, CompanyName to CommentField. A new target without a case of
            // its own would also land here and get a slot number outside the setup lines.
            default:
                return setupOutcome(row.target, row.text);
        }
    }

    // Every record stored before the row is still there, whole, and every file reads.
    void expectNothingLost(const std::string& row) {
        const Installation before = standardInstallation();
        // The check opens the files through objects created here, so it sees what is stored in the
        // files and not what the objects used by the row may still hold.
        PosixFileSystem fileSystem;
        MemoryPrinter printer;
        DataFiles now(fileSystem, printer, clock_);
        try {
            // Looks the two standard accounts up by number, as a search through the account file;
            // the checks below then read the whole list and look at its contents.
            for (const char* number : {"A100", "B200"}) {
                EXPECT_TRUE(findAccount(now, number)) << row << ": account " << number << " lost";
            }
            const std::vector<AccountRecord> accounts = readAccounts(now);
            // At least two, not exactly two, because an accepted New Account row adds a third. The
            // assertion also protects the two index accesses that follow; when it fails it leaves
            // this method, and the loop in the test goes on with the next row.
            ASSERT_GE(accounts.size(), 2u) << row;
            EXPECT_EQ(accounts[0].accountName, "Acme Tools") << row;
            EXPECT_EQ(accounts[1].accountCity, "Shelbyville") << row;
            const std::vector<std::string> codes = listProductCodes(now);
            // The four standard codes must be there before the range of four is taken below. An
            // accepted Product Code row puts a further code after them.
            ASSERT_GE(codes.size(), 4u) << row;
            // Compares just the first four codes, in order, so that a code added by the row does
            // not count as a difference while a lost or moved standard code does.
            EXPECT_EQ(std::vector<std::string>(codes.begin(), codes.begin() + 4),
                      (std::vector<std::string>{"MISC", "HAM", "NAILS", "SAW"}))
                << row;
            // The first entry names std::pair and fixes the element type; the plain braces after
            // it are converted to that same type.
            for (const auto& [code, price] : {std::pair{"HAM", 10.0}, {"NAILS", 5.0}, {"SAW", 2.0}}) {
                const std::optional<ProductLookup> product = findProductRecord(now, code);
                ASSERT_TRUE(product) << row << ": product " << code << " lost";
                // The prices are compared exactly as doubles, which works because 10, 5 and 2 have
                // exact binary values. A price such as 4.95 would need more care here.
                EXPECT_EQ(product->unitPrice, price) << row;
            }
            // The results of these four reads are dropped on purpose: the row may have changed the
            // tax, the counter or the lines. What counts is that reading does not throw a
            // FileFailure, which the catch below would report.
            readTaxAndComment(now);
            readLastInvoiceNumber(now);
            readInvoiceLines(now);
            readDisplayLines(now);
            // Rows that print an invoice append to the archive, so there may be more than two
            // records, and the comparison covers the two that were there first.
            const std::vector<ArchiveRecord> records = readArchiveRecords(now.archive);
            ASSERT_GE(records.size(), 2u) << row;
            // Encodes the first two records again and puts the placeholder in front, which must
            // give the standard archive text byte for byte. A change in a field that is not
            // checked by name elsewhere therefore shows up here too.
            EXPECT_EQ(std::string(ArchivePlaceholder) + encodeArchiveRecord(records[0]) +
                          encodeArchiveRecord(records[1]),
                      standardArchive())
                << row << ": an archived invoice changed";
        } catch (const FileFailure& failure) {
            // Recorded as a failure of this row instead of being let through, so that the
            // remaining rows still run.
            ADD_FAILURE() << row << ": a file no longer reads: " << failure.what();
        }
    }

private:
    // File objects of their own, so that looking at the files mid-way leaves
    // the command's objects as they are.
    MemoryPrinter readerPrinter_;
    // Members are initialised in the order they are declared, so readerPrinter_ has to stay above
    // this object, which is built with it.
    DataFiles reader_{fileSystem_, readerPrinter_, clock_};

    // The quotation marks make blanks and empty texts visible in an outcome: " A100 " can be told
    // from "A100", and an empty text shows as a pair of marks.
    static std::string quoted(const std::string& text) { return "\"" + text + "\""; }

    // Whether an amount prompt refuses `text` (as typed, cut to no capacity:
    // the rows that are cut hold numbers).
    static bool refusesAmount(const std::string& text) {
        // Works out in advance what the prompt will do, because the answers have to be queued
        // before the prompt runs. Both "abc" and "1e999" count as refused; an empty text does not,
        // as the rows for it expect an amount of 0.00.
        return readTypedAmount(text).kind != TypedAmount::Kind::Amount;
    }

    // Explains why no window opened. The box text holds the input as the program used it, so a
    // typed "A1000000001" comes back as "A100000000". The fallback sentence is in none of the
    // rows, so a missing box shows up as a mismatch.
    std::string cannotFindOrElse(ScriptedUser& user, const std::string& otherwise) {
        for (const ScriptedUser::Shown& shown : user.shown()) {
            if (shown.kind == ScriptedUser::Shown::Kind::MessageBox && shown.caption == "CANNOT FIND")
                return "CANNOT FIND " + quoted(shown.text);
        }
        return otherwise;
    }

    // Gives the window opened last, or null when none was opened or when it is not an invoice
    // entry window. Callers use the null to recognise a refused account number.
    std::shared_ptr<InvoiceWindowModel> window(ScriptedUser& user) {
        if (user.openedWindows().empty()) return nullptr;
        return std::dynamic_pointer_cast<InvoiceWindowModel>(user.openedWindows().back());
    }

    // Queues the answers to the five header prompts and then starts the invoice, which uses them
    // up. With a header given, that one prompt gets the row's text and the others keep their usual
    // values; without one, the invoice opens for account A100.
    std::shared_ptr<InvoiceWindowModel> start(ScriptedUser& user, InvoiceContext& context,
                                              std::optional<std::pair<Target, std::string>> header = {}) {
        // Puts one answer in the queue: the row's text if this prompt is the one under test,
        // otherwise the usual value.
        const auto typed = [&](Target target, std::string usual) {
            if (header && header->first == target)
                user.type(header->second);
            else
                user.type(std::move(usual));
        };
        // The order of these five calls has to follow the order in which the program asks, because
        // the scripted user hands out answers by position and not by prompt.
        typed(Target::AccountPrompt, "A100");
        typed(Target::PoNumberPrompt, "PO-9");
        typed(Target::TermsPrompt, "Net 30");
        typed(Target::DateOrderedPrompt, "3/1/1994");
        typed(Target::SalesmanPrompt, "Sam");
        // The prompts are answered during this call, so everything above has to be queued by now.
        startInvoice(user, files_, context);
        return window(user);
    }

    // Finishes an invoice with no shipping and one copy, which puts its record in the archive and
    // releases the line file for reading. The invoice must have its line already.
    void totalAndPrintOne(ScriptedUser& user, InvoiceContext& context, InvoiceWindowModel& entry) {
        // Answers the shipping prompt that total() raises; an empty text counts as 0.00.
        user.type("");
        entry.total();
        std::string copies;
        // Queued after total() and before printCopies, which asks for the number of copies.
        user.type("1");
        printCopies(user, files_, context, copies, entry);
    }

    // Follows a header text to the archive: the invoice is opened with it, given one hammer,
    // totalled and printed, and then the field is read back from the new record. Eleven typed P's
    // come back as ten.
    std::string headerOutcome(Target target, const std::string& text) {
        // The context outlives the windows the user keeps.
        InvoiceContext context;
        ScriptedUser user;
        auto entry = start(user, context, std::pair{target, text});
        if (!entry) return cannotFindOrElse(user, "no invoice and no box");
        // An account row is settled as soon as the window exists; there is no need to print
        // anything for it.
        if (target == Target::AccountPrompt) return "invoice opened";
        // The quantity, queued first because selecting the hammer raises the quantity prompt at
        // once.
        user.type("1");
        entry->selectionChanged(HamEntry);
        totalAndPrintOne(user, context, *entry);
        // The record just printed is the last one, behind the two of the standard archive.
        const ArchiveHeader header = readArchiveRecords(reader_.archive).back().header;
        switch (target) {
            case Target::PoNumberPrompt:
                return "archived as " + quoted(header.poNumber);
            case Target::TermsPrompt:
                return "archived as " + quoted(header.terms);
            case Target::DateOrderedPrompt:
                return "archived as " + quoted(header.dateOrdered);
            default:
                return "archived as " + quoted(header.salesman);
        }
    }

    // Enters one line and reports what was stored. A quantity row uses the hammer; a description
    // or price row uses the ad-hoc entry, which asks for more.
    std::string lineOutcome(Target target, const std::string& text) {
        // The context outlives the windows the user keeps.
        InvoiceContext context;
        ScriptedUser user;
        auto entry = start(user, context);
        // A price or quantity that is no amount is asked again: the user
        // gives the line up there.
        const bool refused = target != Target::DescriptionPrompt && refusesAmount(text);
        // The hammer brings its own description and price, so the quantity is the one thing asked.
        // After a refusal the prompt comes back, and the queued cancel ends it.
        if (target == Target::QuantityPrompt) {
            user.type(text);
            if (refused) user.cancelPrompt();
            entry->selectionChanged(HamEntry);
        } else {
            // The ad-hoc entry asks for the description, then the price, then a question answered
            // No, then the quantity. The prompt not under test gets "Delivery" or 7.50.
            user.type(target == Target::DescriptionPrompt ? text : "Delivery");
            user.type(target == Target::UnitPricePrompt ? text : "7.50");
            if (refused) {
                // Nothing more is queued for a refused price: the line is given up at that prompt,
                // so an answer for the quantity would stay in the queue and be taken by a later
                // prompt.
                user.cancelPrompt();
            } else {
                user.answer(Answer::No);
                user.type("1");
            }
            entry->selectionChanged(0);
        }
        // A refused row stops before the total, since there is no line to total. The display lines
        // must still be empty at this point.
        if (refused) {
            if (!readDisplayLines(reader_).empty()) return "a refused line was stored";
            // When no refusal box was shown the sentence starts with "no box", which matches none
            // of the rows and so fails the comparison.
            return refusalOf(user).value_or("no box") + "; nothing stored";
        }
        // The entry window keeps "aa21.yyy" open until the total: read it after the print.
        totalAndPrintOne(user, context, *entry);
        const std::vector<InvoiceLineRecord> lines = readInvoiceLines(reader_);
        if (lines.empty()) return "no line stored";
        const InvoiceLineRecord& line = lines.back();
        if (target == Target::DescriptionPrompt) return "stored as " + quoted(line.description);
        // Reports the amount and the quantity separately because they are treated differently: 2.5
        // hammers at 10.00 give "amount 25.00", while the quantity is stored as 3.
        return "amount " + formatAmount(line.lineAmount, 2) + ", quantity stored " +
               formatAmount(line.quantity, 0);
    }

    // Totals one hammer with the row's shipping. The hammer costs 10.00 and 0.60 tax, so a
    // shipping of "2.5" is shown as 2.50 and makes 13.10, and "-1" makes 9.60.
    std::string shippingOutcome(const std::string& text) {
        // The context outlives the windows the user keeps.
        InvoiceContext context;
        ScriptedUser user;
        auto entry = start(user, context);
        user.type("1");
        entry->selectionChanged(HamEntry);
        user.type(text);
        const bool refused = refusesAmount(text);
        // The shipping prompt asks again after a refusal; cancelling there leaves the invoice
        // without a total.
        if (refused) user.cancelPrompt();
        entry->total();
        if (refused) {
            // A cancelled total must leave the window in its entry state: the totals flag is not
            // set and the product list still exists.
            if (context.totalsShown || !entry->productListExists()) return "totalled all the same";
            return refusalOf(user).value_or("no box") + "; not totalled";
        }
        // The totals box holds subtotal, tax, shipping and grand total at positions 5 to 8, so 7
        // is the shipping. It is read before printing, to get what the window shows once the total
        // is made.
        const std::string shown = entry->totalsBox()->texts.at(7).text;
        std::string copies;
        user.type("1");
        printCopies(user, files_, context, copies, *entry);
        return "shown " + quoted(shown) + ", total " + context.grandTotalText;
    }

    // Compares the pages a printer took with the records added to the archive for the same
    // request, since a printed copy and its archive record belong together.
    std::string copiesOutcome(const std::string& text) {
        // The context outlives the windows the user keeps.
        InvoiceContext context;
        ScriptedUser user;
        auto entry = start(user, context);
        user.type("1");
        entry->selectionChanged(HamEntry);
        user.type("");
        entry->total();
        // Counted before printing, so that the difference afterwards leaves out the two records
        // the standard archive begins with.
        const std::size_t recordsBefore = readArchiveRecords(reader_.archive).size();
        // A limit of 2 is enough for the rows that ask for two copies and still ends the request
        // for 32767 at the third page.
        PageCountingPrinter printer(2);
        // The invoice was entered through files_, but printing goes through objects of its own
        // that share the file system and lead to the counting printer.
        DataFiles printing(fileSystem_, printer, clock_);
        std::string copies;
        user.type(text);
        try {
            printCopies(user, printing, context, copies, *entry);
        } catch (const FileFailure&) {
            // The refused page arrives here as a FileFailure. The number comes from the printer,
            // so it states the pages that really went through.
            return "more copies than the printer took: it stopped the run after " +
                   std::to_string(printer.pages());
        }
        const std::size_t archived = readArchiveRecords(reader_.archive).size() - recordsBefore;
        // Nothing printed is accepted as the right outcome just when the "Printing" box was the
        // last thing shown and the window was not asked to close. If one of these does not hold,
        // the next test gives "0 copies printed and archived", which is in none of the rows.
        if (printer.pages() == 0 && archived == 0 && user.shown().back().caption == "Printing" &&
            user.shown().back().kind == ScriptedUser::Shown::Kind::MessageBox && !entry->closeRequested())
            return "nothing printed; box \"Printing\"; window stays open";
        // One page per copy is assumed, which holds for an invoice of a single line; pages and
        // records then have to be equal in number.
        if (static_cast<std::size_t>(printer.pages()) == archived)
            return std::to_string(archived) + " copies printed and archived";
        // Reached when pages and records differ; both numbers are given so that the failure shows
        // which side is short.
        return std::to_string(printer.pages()) + " pages, " + std::to_string(archived) + " records";
    }

    // Types the number into the find prompt and returns the view it opens, or null when no window
    // was opened.
    std::shared_ptr<InvoiceViewModel> find(ScriptedUser& user, InvoiceContext& context,
                                           const std::string& text) {
        user.type(text);
        findInvoice(user, files_, context);
        if (user.openedWindows().empty()) return nullptr;
        return std::dynamic_pointer_cast<InvoiceViewModel>(user.openedWindows().back());
    }

    std::string findOutcome(const std::string& text) {
        // The context outlives the windows the user keeps.
        InvoiceContext context;
        ScriptedUser user;
        auto view = find(user, context, text);
        if (!view) return cannotFindOrElse(user, "no view and no box");
        // Takes the number from the record that was found and not from the typed text, so
        // "0000001001" and "1.001e3" both have to lead to invoice 1001.
        return "view of " + formatInteger(view->invoice().record.header.invoiceNumber);
    }

    std::string reprintOutcome(const std::string& text) {
        // The context outlives the windows the user keeps.
        InvoiceContext context;
        ScriptedUser user;
        // The invoice is found with a good number here, because the text under test belongs to the
        // copies prompt that comes afterwards.
        auto view = find(user, context, "1001");
        if (!view) return "invoice 1001 not found";
        PageCountingPrinter printer(2);
        DataFiles printing(fileSystem_, printer, clock_);
        std::string copies;
        // Queued after the search, so that the find prompt cannot take it.
        user.type(text);
        try {
            reprintCopies(user, printing, *view, copies);
        } catch (const FileFailure&) {
            return "more copies than the printer took: it stopped the run after " +
                   std::to_string(printer.pages());
        }
        if (printer.pages() > 0) return std::to_string(printer.pages()) + " pages reprinted; view closes";
        // Separates the two ways of printing nothing: "0" asks the view to close, while "-1" shows
        // a box and leaves it open.
        if (view->closeRequested()) return "nothing printed; view closes";
        // Looks at the last thing shown, and the caption goes into the outcome, so a different box
        // or none at all gives a different sentence from the one in the row.
        const bool box = user.shown().back().kind == ScriptedUser::Shown::Kind::MessageBox;
        return "nothing printed; " +
               std::string(box ? "box " + quoted(user.shown().back().caption) + "; " : "") +
               "view stays open";
    }

    // Fills the dialog with the usual values and the row's text in its slot;
    // a refusal is answered by cancelling the dialog.
    static std::vector<std::optional<std::string>> dialogTexts(std::vector<std::string> usual,
                                                               std::size_t slot, const std::string& text) {
        // The slot has to be inside the list; it comes from the distance between two targets,
        // which is why their order matters.
        usual[slot] = text;
        // Builds the list from the range of strings, each becoming an optional that holds a value,
        // so an empty text is passed on as typed text and not as a missing one.
        return {usual.begin(), usual.end()};
    }

    // Whether the dialog will refuse these texts, to script what follows: a
    // refusal is answered by cancelling, an accepted dialog by its boxes.
    static bool willRefuse(const std::vector<DialogField>& fields,
                           const std::vector<std::optional<std::string>>& texts) {
        // Fields and texts are matched by position, so there must be a text for each field. One
        // refused field is enough to have the whole dialog refused.
        for (std::size_t i = 0; i < fields.size(); ++i) {
            std::string text = texts[i].value_or("");
            // Cut before it is checked, as the dialog does: 51 letters become 50 and pass. An
            // account number of 11 characters is below the field's 50, so it stays whole and is
            // refused by its check for at most 10.
            if (text.size() > fields[i].maxLength) text.resize(fields[i].maxLength);
            // A check returns something when it refuses the text; a field without a check accepts
            // what it gets.
            if (fields[i].check && fields[i].check(text)) return true;
        }
        return false;
    }

    // Finds the first "Data error" box and turns it into a refusal sentence. The dialogs and the
    // amount prompts both report this way, so the line and shipping outcomes use it as well.
    static std::optional<std::string> refusalOf(const ScriptedUser& user) {
        for (const ScriptedUser::Shown& shown : user.shown()) {
            if (shown.kind == ScriptedUser::Shown::Kind::MessageBox && shown.caption == "Data error")
                return "refused: " + shown.text;
        }
        return std::nullopt;
    }

    std::string newAccountOutcome(Target target, const std::string& text) {
        // Distance from the first field of the group: for AccountPoBox this gives 1, the place of
        // "5" in the usual values below.
        const std::size_t slot =
            static_cast<std::size_t>(target) - static_cast<std::size_t>(Target::AccountName);
        ScriptedUser user;
        FieldBuffer fields(new_account_slot::Count);
        const auto texts = dialogTexts({"Cork Ltd", "5", "3 Bay Rd", "Harbor", "C300"}, slot, text);
        user.fillDialog(texts);
        // Decides which answer is queued next. A refused dialog stays open and waits for the
        // cancel, while an accepted one goes on to a box that is answered Yes.
        if (willRefuse(newAccountFieldsOf(), texts)) {
            user.cancelDialog();
        } else {
            user.answer(Answer::Yes);
        }
        runNewAccount(user, files_, fields);
        // Must come before the file is read: after a refusal nothing was added, and the last
        // account would be one of the standard ones.
        if (auto refused = refusalOf(user)) return *refused;
        const AccountRecord added = readAccounts(reader_).back();
        // In the same order as the slots, so that one index serves both the typed and the stored
        // value. The PO box is stored with words in front, so "-1" comes back as "PO Box -1".
        const std::string stored[] = {added.accountName, added.accountPoBox, added.accountAddress,
                                      added.accountCity, added.accountNumber};
        return "stored " + quoted(stored[slot]);
    }

    std::string productOutcome(Target target, const std::string& text) {
        // Distance from ProductCodeField, used as the position in the three usual values and
        // compared with the product_code_slot constants further down.
        const std::size_t slot =
            static_cast<std::size_t>(target) - static_cast<std::size_t>(Target::ProductCodeField);
        ScriptedUser user;
        FieldBuffer fields(product_code_slot::Count);
        const auto texts = dialogTexts({"DRILL", "Power drill", "49.95"}, slot, text);
        user.fillDialog(texts);
        if (willRefuse(productCodeFieldsOf(), texts)) {
            user.cancelDialog();
        } else {
            // An accepted product is followed by two questions, answered Yes and then No in this
            // order.
            user.answer(Answer::Yes);
            user.answer(Answer::No);
        }
        runProductCode(user, files_, fields);
        if (auto refused = refusalOf(user)) return *refused;
        // The code to look the product up by: the row's own text when the code is under test,
        // otherwise the usual "DRILL".
        const std::string code = slot == product_code_slot::Code ? text : "DRILL";
        if (slot == product_code_slot::Code) {
            const std::vector<std::string> codes = listProductCodes(reader_);
            // An empty code is saved but dropped when the list is compacted, so for that row not
            // being listed is the expected result. The search uses the uncut text, which works
            // because a code of more than 10 characters has been refused above.
            if (std::find(codes.begin(), codes.end(), text) == codes.end()) return "not listed";
            return "stored " + quoted(text);
        }
        std::optional<ProductLookup> product;
        // Looking the product up reads its price, which can fail on a stored text. The error code
        // is then put into the outcome, so the row fails with a reason in place of an exception.
        try {
            product = findProductRecord(reader_, code);
        } catch (const FileFailure& failure) {
            return "stored " + quoted(text) + "; choosing the product ends with " +
                   std::to_string(failure.code());
        }
        if (!product) return "not found";
        if (slot == product_code_slot::Description) return "stored " + quoted(product->description);
        // The price is the number the lookup read from the file: 46 zeros followed by 4.95 must
        // still be priced 4.95.
        return "stored " + quoted(text) + "; priced " + formatAmount(product->unitPrice, 2);
    }

    std::string setupOutcome(Target target, const std::string& text) {
        // Distance from CompanyName, which has to be the same as the position of the line in the
        // setup file, because the slot indexes both the dialog texts and the lines read back.
        const std::size_t slot =
            static_cast<std::size_t>(target) - static_cast<std::size_t>(Target::CompanyName);
        ScriptedUser user;
        FieldBuffer fields(setup_slot::Count);
        InvoiceContext context;
        const SetupLines current = readSetupLines(reader_);
        // Starts from the values already stored, so that the row's text is the one thing that
        // changes and a refusal can be put down to it.
        std::vector<std::optional<std::string>> texts(current.begin(), current.end());
        texts[slot] = text;
        user.fillDialog(texts);
        if (willRefuse(setupFieldsOf(), texts)) {
            user.cancelDialog();
        } else {
            user.answer(Answer::Yes);
        }
        runSetup(user, files_, fields, context);
        if (auto refused = refusalOf(user)) return *refused;
        // Read again after the dialog; the lines in current are those from before the change.
        const SetupLines lines = readSetupLines(reader_);
        std::string outcome = "stored " + quoted(lines[slot]);
        // The tax is also read as a number, the way invoices use it. Two decimals are shown, so a
        // rate with 46 zeros after the point appears as 0.00 although it is not zero.
        if (slot == setup_slot::Tax)
            outcome += "; rate " + formatAmount(readTaxAndComment(reader_).taxRate, 2);
        return outcome;
    }
};

// Makes a text fit for a test label or the console: printable ASCII stays, other bytes become
// escapes, so the mark byte FA appears as \xFA.
std::string printable(const std::string& text) {
    std::string shown;
    for (const char c : text) {
        // Without the cast a byte above 127 could be negative where char is signed, and would then
        // be printed with leading F's instead of two digits.
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 32 && byte < 127) {
            shown += c;
        } else {
            // An escape takes four characters and the closing zero, so eight are enough.
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
            shown += escaped;
        }
    }
    return shown;
}

// Names a target for the labels. The array is indexed by the enumerator's value, so a new target
// needs its name at the same position, or the later names shift and the last one is read past the
// end.
const char* targetName(Target target) {
    static const char* const names[] = {"Account Number prompt",
                                        "PO Number prompt",
                                        "Terms prompt",
                                        "Date Ordered prompt",
                                        "Salesman prompt",
                                        "DESCRIPTION prompt",
                                        "UNIT PRICE prompt",
                                        "Quanity prompt",
                                        "Shipping prompt",
                                        "Printing (copies) prompt",
                                        "Invoice Number prompt",
                                        "reprint copies prompt",
                                        "New Account: name",
                                        "New Account: PO box",
                                        "New Account: address",
                                        "New Account: city",
                                        "New Account: number",
                                        "Product Code: code",
                                        "Product Code: description",
                                        "Product Code: unit price",
                                        "Setup: company name",
                                        "Setup: PO box",
                                        "Setup: address",
                                        "Setup: city",
                                        "Setup: tax",
                                        "Setup: comment"};
    return names[static_cast<int>(target)];
}

// Runs the rows one after the other in a single test. The checks used here record a failure
// without stopping, so one run reports every row that deviates.
TEST_F(BadInputTest, EveryPromptAndFieldDoesWhatItsRuleSaysAndNothingStoredIsLost) {
    int tried = 0;
    for (const BadInput& row : Rows) {
        // Goes with each failure message. It holds the target, the kind of input and the text in
        // printable form, which together identify the row.
        const std::string label =
            std::string(targetName(row.target)) + ", " + row.kind + " (" + printable(row.text) + ")";
        std::string outcome;
        // An exception becomes the outcome text, so it fails the comparison for this row but lets
        // the stored records be checked and the next row run.
        try {
            outcome = outcomeOf(row);
        } catch (const std::exception& failure) {
            outcome = std::string("ended by ") + failure.what();
        }
        EXPECT_EQ(outcome, row.outcome) << label;
        // Called after refused and failed rows too, because a command that stops half way is where
        // stored records could get lost.
        expectNothingLost(label);
        std::printf("[bad input] %-60s -> %s\n", label.c_str(), printable(outcome).c_str());
        ++tried;
    }
    std::printf(
        "[bad input] %d bad inputs tried; mark characters and characters without a Windows-1252 byte "
        "in the prompts are refused by the prompt dialog itself (ui_qt PromptDialogTest)\n",
        tried);
}

}  // namespace
}  // namespace invoicedesk::testing

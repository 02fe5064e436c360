#include "invoice/invoice_numbering.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "data/archive_file.h"
#include "invoice_fixture.h"
#include "support/file_bytes.h"
#include "system/file_failure.h"
#include "support/archive_records.h"

namespace invoicedesk::testing {
namespace {

constexpr int ReadOnlyHidden = attribute::ReadOnly + attribute::Hidden;

// Header line 1 of a record numbered by `number` (any text), and a header
// line 2 and one item line whose numbers are far above every header line 1
// number: they must not count.
std::string recordNumbered(const std::string& number) {
    // The record starts with its own line end and has none at its end, so records can be appended
    // straight to the placeholder or to one another. The decoys give a wrong scan away: for
    // archiveOf({"5"}) with counter 1 the test expects 6, while counting 99999 would give 100000.
    return CrLf + RM + "A100" + FE + number + CrLf + "Acme Tools" + FE + FE + FE + FE + "3/7/1994" + FE +
           "3/1/1994" + FE + FE + "Net 30" + FE + FE + "99999" + CrLf + " 88888 HAM" + FE + "Hammer" + FE +
           "77777.00 10.00 0.60 0.00 " + EM + "10.60";
}

std::string archiveOf(const std::vector<std::string>& numbers) {
    // The placeholder comes first and the records follow in the order given, so a case can put the
    // highest number first, last or in the middle.
    std::string archive(ArchivePlaceholder);
    for (const std::string& number : numbers) archive += recordNumbered(number);
    return archive;
}

// Every file of the directory: its bytes, DOS attributes, permission bits
// and modification time.
struct FileSnapshot {
    std::string bytes;
    int attributes = 0;
    mode_t mode = 0;
    std::filesystem::file_time_type modified;
    // The modification time is compared too, so a file rewritten with the same bytes can still
    // show up as a difference.
    bool operator==(const FileSnapshot&) const = default;
};

class InvoiceNumberingTest : public InvoiceTest {
protected:
    // The books as the program keeps them: archive and counter read-only
    // and hidden.
    void lay(const std::string& counter, const std::optional<std::string>& archive) {
        // Both files go first, so that a case without an archive does not find the one of the case
        // before. Removing a file that does not exist is not an error here.
        for (const std::string_view name : {CounterFileName, ArchiveFileName})
            std::filesystem::remove(dir_ / std::string(name));
        writeFile(CounterFileName, counter);
        fileSystem_.setAttributes(std::string(CounterFileName), ReadOnlyHidden);
        // No value means no archive file at all, which is a different case from an archive holding
        // only the placeholder.
        if (archive) {
            writeFile(ArchiveFileName, *archive);
            fileSystem_.setAttributes(std::string(ArchiveFileName), ReadOnlyHidden);
        }
    }

    // Keyed by file name, because a directory is iterated in no fixed order. A file that appears
    // or vanishes changes the keys and so makes two snapshots unequal.
    std::map<std::string, FileSnapshot> snapshot() {
        std::map<std::string, FileSnapshot> files;
        for (const auto& entry : std::filesystem::directory_iterator(dir_)) {
            const std::string name = entry.path().filename().string();
            struct stat status {};
            ::stat(entry.path().c_str(), &status);
            // st_mode holds the file type besides the permission bits, so a file replaced by a
            // directory would differ as well.
            files[name] = {readFile(name), attributesOf(name), status.st_mode, entry.last_write_time()};
        }
        return files;
    }

    // The window's opening alone, as askInvoiceHeader ends: what the
    // numbering reads and shows.
    void openWindow() { openInvoiceWindow(user_, files_, context_); }
};

TEST_F(InvoiceNumberingTest, ANewInvoiceIsNumberedAboveTheCounterAndEveryArchivedNumberTouchingNoFile) {
    const std::string nul(6, '\0');
    const struct {
        const char* rule;
        std::string counter;
        std::optional<std::string> archive;
        std::int32_t number;
    } cases[] = {
        {"a missing archive holds no number: the counter alone", "1000\r\n", std::nullopt, 1001},
        {"the placeholder alone holds no number", "1000\r\n", "11", 1001},
        {"the archive ahead of the counter (a kill between the archive's and the counter's renames)",
         "1002\r\n", archiveOf({"1001", "1002", "1003"}), 1004},
        {"a counter set above the archive is honoured", "1000\r\n", archiveOf({"5", "6"}), 1001},
        {"an empty counter", "", archiveOf({"41", "42"}), 43},
        {"a counter of NUL bytes", nul, archiveOf({"41", "42"}), 43},
        {"the highest number counts wherever it lies", "1\r\n", archiveOf({"50", "7", "30"}), 51},
        {"a header line 1 number that is not one is passed over", "40\r\n",
         archiveOf({"41", "4x2", "99999999999", "1e9", "42.5", "42"}), 43},
        {"only the archive's header lines 1 count, not the lines of a record", "1\r\n", archiveOf({"5"}), 6},
        {"a record after a byte 26 counts", "1\r\n", archiveOf({"41"}) + "\x1A" + recordNumbered("900"), 901},
        {"a header line 1 straight after a byte 26 counts", "41\r\n",
         archiveOf({"40"}) + "\r\n" + RM + "A1\x1A" + RM + "A100" + FE + "42" + CrLf, 43},
        {"records after LF-only line ends count", "0\r\n",
         [] {
             std::string archive = archiveOf({"40", "41", "42"});
             std::erase(archive, '\r');
             return archive;
         }(),
         43},
        {"a header line 1 after a CR alone counts", "", std::string("11\r") + RM + "A100" + FE + "42\r", 43},
        {"the number of a record with a damaged line 2 counts", "1\r\n",
         archiveOf({"41"}) + CrLf + RM + "A100" + FE + "60" + CrLf + "Acme" + FE + "4x2" + CrLf, 61},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        lay(c.counter, c.archive);
        const auto before = snapshot();
        openWindow();
        EXPECT_EQ(context_.invoiceNumber, c.number);
        EXPECT_EQ(context_.invoiceNumberText, std::to_string(c.number));
        EXPECT_TRUE(context_.entryWindowOpen);
        // Reading changes neither bytes nor attributes, and makes no file.
        EXPECT_EQ(snapshot(), before);
        EXPECT_EQ(files_.archive.state(), TextFile::State::Closed);
        lastWindow()->close();
    }
}

// 2147483647 is the largest 32-bit signed number and has no successor. An archive at 2147483646
// therefore still yields an invoice, numbered 2147483647, and when both files are at the limit the
// message names the counter.
TEST_F(InvoiceNumberingTest, TheLargestNumberInTheCounterOrTheArchiveStopsTheInvoice) {
    const std::string largest = "2147483647";
    const struct {
        const char* rule;
        std::string counter;
        std::string archive;
        std::optional<std::string> box;  // none: the window opens, numbered 2147483647
    } cases[] = {
        {"the archive at the largest number, the counter below", "1000\r\n", archiveOf({"7", largest}),
         "The invoice numbers are used up: aa22.yyy holds invoice 2147483647."},
        {"both at the largest number: the counter's words", largest + CrLf, archiveOf({largest}),
         "The invoice numbers are used up: aa23.yyy holds 2147483647."},
        {"the counter at the largest number, the archive below", largest + CrLf, archiveOf({"7"}),
         "The invoice numbers are used up: aa23.yyy holds 2147483647."},
        {"one below the largest still numbers an invoice", "1000\r\n", archiveOf({"2147483646"}),
         std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        lay(c.counter, c.archive);
        const auto before = snapshot();
        // The scripted user is kept for the whole table, so what this case shows is counted from
        // here.
        const std::size_t shownBefore = user_.shown().size();
        openWindow();
        EXPECT_EQ(snapshot(), before);
        if (c.box) {
            // Stops the test before back() could pick up a box of an earlier case.
            ASSERT_EQ(user_.shown().size(), shownBefore + 1);
            const ScriptedUser::Shown& box = user_.shown().back();
            EXPECT_EQ(box.kind, ScriptedUser::Shown::Kind::MessageBox);
            EXPECT_EQ(box.text, *c.box);
            EXPECT_EQ(box.caption, "Invoice");
            EXPECT_EQ(box.icon, MessageIcon::Stop);
            EXPECT_FALSE(context_.entryWindowOpen);
        } else {
            EXPECT_EQ(context_.invoiceNumber, 2147483647);
            ASSERT_TRUE(context_.entryWindowOpen);
            lastWindow()->close();
        }
    }
}

TEST_F(InvoiceNumberingTest, TheCounterStillFailsAsItDidAndAnUnreadableArchiveFails) {
    // Returns the code of the failure thrown, or 0 when the window opens without one.
    const auto failureCode = [this] {
        try {
            openWindow();
        } catch (const FileFailure& failure) {
            return failure.code();
        }
        return 0;
    };
    // The same text "4x2" is passed over in an archived header line but is a failure in the
    // counter.
    lay("4x2\r\n", archiveOf({"41"}));
    EXPECT_EQ(failureCode(), failure_code::InvalidNumericFormat) << "a counter that is not a number";

    // A folder where the archive should be is not a missing archive.
    lay("40\r\n", std::nullopt);
    // The name is free because lay has just removed the archive and was given none to write.
    std::filesystem::create_directory(dir_ / std::string(ArchiveFileName));
    // Taking the folder for a missing archive would number the invoice 41 from the counter alone
    // instead of failing.
    EXPECT_EQ(failureCode(), failure_code::AccessDenied);
    EXPECT_FALSE(context_.entryWindowOpen);
}

}  // namespace
}  // namespace invoicedesk::testing

namespace invoicedesk::testing {
namespace {

// What the run keeps of the archive between openings of the invoice window:
// an archive left as the run last saw it is not read again (shown here by
// changing a number behind the run's back without changing the size, which
// the books' lock rules out in use), the run's own append adds its number, a
// reset clears what is kept, and an archive of another size is read again.
TEST_F(InvoiceNumberingTest, TheRunKeepsTheHighestNumberUntilTheArchiveChanges) {
    lay("1000", archiveOf({"1004", "1007"}));
    EXPECT_EQ(readInvoiceNumbering(files_).highestArchived, 1007);

    const auto replaceBehindTheRun = [&](const std::vector<std::string>& numbers) {
        std::filesystem::remove(dir_ / std::string(ArchiveFileName));
        writeFile(ArchiveFileName, archiveOf(numbers));
    };
    replaceBehindTheRun({"1004", "1009"});  // the same size
    EXPECT_EQ(readInvoiceNumbering(files_).highestArchived, 1007) << "kept: not read again";

    replaceBehindTheRun({"1004", "10010"});  // one byte more
    EXPECT_EQ(readInvoiceNumbering(files_).highestArchived, 10010) << "another size: read again";

    ArchiveRecord appended;
    appended.header.accountNumber = "A100";
    appended.header.invoiceNumber = 10011;
    appendArchiveRecord(files_, appended);
    std::string afterAppend = readFile(ArchiveFileName);
    afterAppend.replace(afterAppend.rfind("10011"), 5, "10013");  // the size the append left
    std::filesystem::remove(dir_ / std::string(ArchiveFileName));
    writeFile(ArchiveFileName, afterAppend);
    EXPECT_EQ(readInvoiceNumbering(files_).highestArchived, 10011) << "the append added its number";

    writeEmptyArchive(files_);
    EXPECT_EQ(readInvoiceNumbering(files_).highestArchived, std::nullopt) << "a reset cleared it";
    replaceBehindTheRun({"1003"});
    EXPECT_EQ(readInvoiceNumbering(files_).highestArchived, 1003);
}

}  // namespace
}  // namespace invoicedesk::testing

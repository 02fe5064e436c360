// Inside the books folder no symbolic link is followed: a link (or anything
// but a regular file) where a data file should be ends the command with 5
// and the file named, and the file outside is never written or re-attributed.

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "data/account_file.h"
#include "data/archive_file.h"
#include "data/counter_file.h"
#include "data/master_rewrite.h"
#include "data/product_files.h"
#include "records_fixture.h"
#include "system/file_failure.h"
#include "support/archive_records.h"

namespace invoicedesk::testing {
namespace {

// Keeps a folder named outside below the test folder, with one file in it for the planted links to
// point to. The tests name data files without a path, so the current directory has to be the books
// folder.
class PlantedLinkTest : public RecordsTest {
protected:
    PlantedLinkTest() {
        outside_ = dir_ / "outside";
        std::filesystem::create_directory(outside_);
        target_ = outside_ / "bashrc";
    }

    // The outside file, read-only so that a re-attribution would show.
    void plantLink(const std::string& name) {
        // Clears what an earlier case left under this name, since create_symlink fails on an
        // existing entry. On a link, remove deletes the link and not its target.
        std::filesystem::remove(name);
        {
            std::ofstream out(target_, std::ios::binary | std::ios::trunc);
            out << "OUTSIDE";
        }
        std::filesystem::permissions(target_, std::filesystem::perms::owner_read);
        std::filesystem::create_symlink(target_, name);
    }

    void expectOutsideUntouched() {
        std::filesystem::permissions(target_, std::filesystem::perms::owner_all);
        EXPECT_EQ(readOutside(), "OUTSIDE");
        std::filesystem::permissions(target_, std::filesystem::perms::owner_read);
        struct stat status {};
        ASSERT_EQ(::stat(target_.c_str(), &status), 0);
        EXPECT_EQ(status.st_mode & 07777, static_cast<mode_t>(S_IRUSR))
            << "the outside file was re-attributed";
    }

    // Reads through the real path, not through a planted link.
    std::string readOutside() const {
        std::ifstream in(target_, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    std::filesystem::path outside_;
    std::filesystem::path target_;
};

TEST_F(PlantedLinkTest, ALinkForAnyDataFileEndsTheCommandWithFiveAndTheFileNamed) {
    struct Case {
        const char* file;
        std::function<void(DataFiles&)> command;
    };
    const AccountRecord account{"B2", "Bolt", "", "2 Side St", "Shelbyville"};
    const std::vector<Case> cases = {
        {"dbase.yyy", [&](DataFiles& files) { appendAccount(files, account); }},
        {"dbase.yyy", [](DataFiles& files) { deleteAccount(files, "A1"); }},
        {"aa22.yyy", [](DataFiles& files) { appendArchiveRecord(files, ArchiveRecord{}); }},
        {"aa22.yyy", [](DataFiles& files) { writeEmptyArchive(files); }},
        {"aa23.yyy", [](DataFiles& files) { writeLastInvoiceNumber(files, 42); }},
        {"aa23.yyy", [](DataFiles& files) { readLastInvoiceNumber(files); }},
        {"aa2.yyy",
         [](DataFiles& files) {
             addProduct(files, {"NEW", "New", "1", ""}, [] { return true; });
         }},
        {"aa3.yyy", [](DataFiles& files) { deleteProductRecords(files, "X"); }},
    };
    // Links from earlier cases stay planted while later ones run. A command that reached one of
    // those files before its own would therefore report the wrong name.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        plantLink(c.file);
        try {
            c.command(files_);
            ADD_FAILURE() << "no failure";
        } catch (const FileFailure& failure) {
            EXPECT_EQ(failure.code(), failure_code::AccessDenied);
            // The failure must carry the name of the data file, not the path the link points to.
            EXPECT_EQ(failure.fileName(), c.file);
        }
        expectOutsideUntouched();
        // is_symlink looks at the entry itself. This catches a rewrite that renames a new file
        // over the link, which would leave the outside file intact and so pass the check above.
        EXPECT_TRUE(std::filesystem::is_symlink(c.file)) << "the link was not replaced by a file";
        EXPECT_EQ(stagingFilesLeft(), 0);
    }
}

// A FIFO planted where a data file should be must not hang the program.
TEST_F(PlantedLinkTest, AFifoOrAFolderWhereADataFileShouldBeIsRefusedAtOnce) {
    // Opening a FIFO for reading normally blocks until a writer appears, and none ever does here,
    // so a plain open would hang the test instead of failing it.
    ASSERT_EQ(::mkfifo("aa23.yyy", 0666), 0);
    std::filesystem::create_directory("dbase.yyy");
    for (const std::function<void()>& command : std::vector<std::function<void()>>{
             [&] { readLastInvoiceNumber(files_); }, [&] { writeLastInvoiceNumber(files_, 7); },
             [&] { listAccountNumbers(files_); }}) {
        EXPECT_EQ(failureCode(command), failure_code::AccessDenied);
    }
}

// A link planted under a staging name, or a backup folder that is a link,
// is never written through.
TEST_F(PlantedLinkTest, StagingNamesAndTheBackupFolderAreNeverFollowed) {
    // The literal is split after some escapes because a hex escape takes every hex digit that
    // follows, and the letters a and c would become part of it.
    writeFile(AccountsFileName,
              "A1\r\nAcme\xFA\xFA"
              "a\xFA"
              "c\xFA\x1A"
              "hidden");
    plantLink("a1.yyy");
    std::filesystem::create_directory_symlink(outside_, "backup");
    // The delete must stop at the linked backup folder, before the accounts file is changed.
    EXPECT_EQ(failureCode([&] { deleteAccount(files_, "A1"); }), failure_code::AccessDenied);
    EXPECT_EQ(readFile(AccountsFileName),
              "A1\r\nAcme\xFA\xFA"
              "a\xFA"
              "c\xFA\x1A"
              "hidden")
        << "no copy, no rewrite";
    // The one entry is the target file itself, so no backup copy went through the link.
    EXPECT_EQ(
        std::distance(std::filesystem::directory_iterator(outside_), std::filesystem::directory_iterator{}),
        1);
    expectOutsideUntouched();

    // Removes only the link. The link at a1.yyy stays, so the second delete has to succeed in
    // spite of it.
    std::filesystem::remove("backup");
    deleteAccount(files_, "A1");
    // A1 was the only account, so nothing remains, and the bytes after the 1A are gone as well.
    EXPECT_EQ(readFile(AccountsFileName), "");
    expectOutsideUntouched();
}

}  // namespace
}  // namespace invoicedesk::testing

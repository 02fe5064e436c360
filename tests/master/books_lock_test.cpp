#include "master/books_lock.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <map>
#include <string>

#include "support/faulty_file_system.h"
#include "support/scripted_user.h"
#include "support/temp_dir.h"

namespace invoicedesk::testing {
namespace {

using BooksLockTest = TempDirTest;

TEST_F(BooksLockTest, ASecondProgramOnTheSameBooksIsRefusedAndTouchesNothing) {
    ScriptedUser first;
    ASSERT_TRUE(lockBooks(first, fileSystem_));
    EXPECT_TRUE(first.shown().empty());

    // Another program: a file system of its own, as another process has.
    PosixFileSystem other;
    ScriptedUser second;
    EXPECT_FALSE(lockBooks(second, other));
    ASSERT_EQ(second.shown().size(), 1u);
    EXPECT_EQ(second.shown()[0].text, "These books are open in another Invoice Desk window.");
    EXPECT_EQ(second.shown()[0].caption, "Invoice Desk");
    EXPECT_EQ(second.shown()[0].icon, MessageIcon::Stop);
    EXPECT_EQ(BooksInUseExitCode, 1);
    EXPECT_TRUE(std::filesystem::is_empty(dir_)) << "the lock makes no file";
}

TEST_F(BooksLockTest, TheLockGoesWithTheProgramThatHeldIt) {
    {
        PosixFileSystem first;
        ScriptedUser user;
        ASSERT_TRUE(lockBooks(user, first));
    }
    PosixFileSystem next;
    ScriptedUser user;
    EXPECT_TRUE(lockBooks(user, next));
    EXPECT_TRUE(user.shown().empty());
}

TEST_F(BooksLockTest, ADataFileUnderTwoNamesStopsTheStartAndTouchesNothing) {
    const std::map<std::string, std::string> books = {
        {"aa1.yyy", "Desk Co"}, {"AA1.YYY", "Old Co"}, {"DBASE.YYY", "A100"}, {"Dbase.yyy", "B200"},
        {"dbase.yyy", "C300"},  {"AA22.YYY", "11"},    {"aa23.yyy", "7"},     {"LPT1.prn", ""},
        {"aa2.yyy.bak", "x"},   {"AA3.YYY.OLD", "y"},  {"notes.txt", "z"}};
    for (const auto& [name, bytes] : books) writeFile(name, bytes);
    ScriptedUser user;
    EXPECT_FALSE(checkBookNames(user, fileSystem_));
    ASSERT_EQ(user.shown().size(), 1u);
    EXPECT_EQ(user.shown()[0].text,
              "These books hold dbase.yyy, Dbase.yyy and DBASE.YYY: keep one of them, then start again.\n"
              "These books hold both aa1.yyy and AA1.YYY: keep one of them, then start again.");
    EXPECT_EQ(user.shown()[0].caption, "Invoice Desk");
    EXPECT_EQ(user.shown()[0].icon, MessageIcon::Stop);
    EXPECT_EQ(BooksNamedTwiceExitCode, 1);
    std::map<std::string, std::string> after;
    for (const auto& entry : std::filesystem::directory_iterator(dir_))
        after[entry.path().filename().string()] = readFile(entry.path().filename().string());
    EXPECT_EQ(after, books);
}

TEST_F(BooksLockTest, BooksUnderOneNameEachStartInWhateverCase) {
    for (const char* name : {"DBASE.YYY", "AA1.YYY", "Aa2.yyy", "aa3.yyy", "AA22.YYY", "AA23.YYY"})
        writeFile(name, "");
    ScriptedUser user;
    EXPECT_TRUE(checkBookNames(user, fileSystem_));
    EXPECT_TRUE(user.shown().empty());
}

TEST_F(BooksLockTest, AFolderThatCannotBeLockedIsSaidOnceAndTheRunGoesOn) {
    for (const int error : {ENOLCK, EREMOTE, EBADF}) {
        SCOPED_TRACE(error);
        FaultyFileSystem faulty(fileSystem_);
        faulty.failAt(FaultyFileSystem::Operation::LockDirectory, 1, error);
        ScriptedUser user;
        EXPECT_TRUE(lockBooks(user, faulty));
        ASSERT_EQ(user.shown().size(), 1u);
        EXPECT_EQ(
            user.shown()[0].text,
            "These books are in a folder that cannot be locked: open them in one Invoice Desk at a time, "
            "on one computer.");
        EXPECT_EQ(user.shown()[0].caption, "Invoice Desk");
        EXPECT_EQ(user.shown()[0].icon, MessageIcon::Information);
    }
}

}  // namespace
}  // namespace invoicedesk::testing

/*
 * Runs the two checks a start makes on a real temporary folder: lockBooks, which keeps a second
 * program off the same books and clears staging files left behind, and checkBookNames, which
 * refuses books holding one data file under several spellings. Both return whether the start may
 * go on and tell the user through a box when something is wrong. The lock belongs to the file
 * system object, so two PosixFileSystem objects stand for two programs, and destroying one ends
 * its hold.
 */
#include "master/books_lock.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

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
    bool held = false;
    ASSERT_TRUE(lockBooks(first, fileSystem_, &held));
    EXPECT_TRUE(held);
    EXPECT_TRUE(first.shown().empty());

    // Another program: a file system of its own, as another process has.
    PosixFileSystem other;
    ScriptedUser second;
    // held is still true from the first call, so the false checked next must have been written by
    // the refused call and is not just a start value.
    EXPECT_FALSE(lockBooks(second, other, &held));
    EXPECT_FALSE(held);
    ASSERT_EQ(second.shown().size(), 1u);
    EXPECT_EQ(second.shown()[0].text, "These books are open in another Invoice Desk window.");
    EXPECT_EQ(second.shown()[0].caption, "Invoice Desk");
    EXPECT_EQ(second.shown()[0].icon, MessageIcon::Stop);
    EXPECT_EQ(BooksInUseExitCode, 1);
    EXPECT_TRUE(std::filesystem::is_empty(dir_)) << "the lock makes no file";
}

TEST_F(BooksLockTest, TheLockGoesWithTheProgramThatHeldIt) {
    {
        // The scope is the life of the first program: its file system is destroyed at the brace,
        // with no explicit unlock, and the next one can then take the lock.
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
    // Needs a folder that tells upper from lower case. Two groups clash: three spellings of
    // dbase.yyy and two of aa1.yyy. AA22.YYY and aa23.yyy occur once each, and aa2.yyy.bak and
    // AA3.YYY.OLD have an extra ending, so none of these is reported. Both groups go into a single
    // box.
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
    // These errors mean that locking does not work here, not that another program has the books.
    // The run therefore goes on, but held must turn false, since nothing keeps a second program
    // out; it starts as true to prove that it is written.
    for (const int error : {ENOLCK, EREMOTE, EBADF}) {
        SCOPED_TRACE(error);
        FaultyFileSystem faulty(fileSystem_);
        faulty.failAt(FaultyFileSystem::Operation::LockDirectory, 1, error);
        ScriptedUser user;
        bool held = true;
        EXPECT_TRUE(lockBooks(user, faulty, &held));
        EXPECT_FALSE(held) << "no mend of another run's append without the lock";
        ASSERT_EQ(user.shown().size(), 1u);
        EXPECT_EQ(
            user.shown()[0].text,
            "These books are in a folder that cannot be locked: open them in one Invoice Desk at a time, "
            "on one computer.");
        EXPECT_EQ(user.shown()[0].caption, "Invoice Desk");
        EXPECT_EQ(user.shown()[0].icon, MessageIcon::Information);
    }
}

// A start holding the lock removes what a killed run left: its own staging
// names, regular files, in the books and in backup/; nothing else, and never
// through a link.
TEST_F(BooksLockTest, TheStartRemovesOnlyTheStagingFilesAKilledRunLeft) {
    namespace fs = std::filesystem;
    fs::create_directory(dir_ / "backup");
    fs::create_directory(dir_ / "elsewhere");
    struct Planted {
        const char* name;
        bool removed;
    };
    // A staging name is "a1.yyy." and exactly six letters or digits. Ab3dE has five, Ab3dE90 seven
    // and Ab-dE9 a hyphen, so they stay, as do names with another start or in capitals. The folder
    // elsewhere is not searched at all.
    const Planted files[] = {
        {"a1.yyy.Ab3dE9", true},
        {"backup/a1.yyy.Qw8rT2", true},
        {"a1.yyy.Ab3dE", false},
        {"a1.yyy.Ab3dE90", false},
        {"a1.yyy.Ab-dE9", false},
        {"xa1.yyy.Ab3dE9", false},
        {"A1.YYY.Ab3dE9", false},
        {"backup/aa22-19940307-090501.yyy", false},
        {"elsewhere/a1.yyy.Zz9Zz9", false},
        {"aa22.yyy", false},
    };
    for (const Planted& file : files) writeFile(file.name, "bytes");
    // Links and other kinds of file under staging names are not ours.
    writeFile("elsewhere/target", "kept");
    // Link01, Fold01 and Fifo01 have six characters and fit the name pattern, so only their kind
    // keeps them from being removed.
    fs::create_symlink(dir_ / "elsewhere/target", dir_ / "a1.yyy.Link01");
    fs::create_directory(dir_ / "a1.yyy.Fold01");
    ASSERT_EQ(::mkfifo((dir_ / "a1.yyy.Fifo01").c_str(), 0600), 0);

    ScriptedUser user;
    {
        PosixFileSystem start;
        ASSERT_TRUE(lockBooks(user, start));
    }
    for (const Planted& file : files) EXPECT_EQ(fileExists(file.name), !file.removed) << file.name;
    EXPECT_TRUE(fs::is_symlink(dir_ / "a1.yyy.Link01"));
    EXPECT_EQ(readFile("elsewhere/target"), "kept");
    EXPECT_TRUE(fs::is_directory(dir_ / "a1.yyy.Fold01"));
    EXPECT_TRUE(fs::is_fifo(dir_ / "a1.yyy.Fifo01"));

    // A backup that is a link to a folder holding a staging name: left alone.
    fs::remove_all(dir_ / "backup");
    // The folder behind the link holds a1.yyy.Zz9Zz9, which fits the pattern and would be deleted
    // if the clearing followed the link.
    fs::create_directory_symlink(dir_ / "elsewhere", dir_ / "backup");
    PosixFileSystem next;
    ASSERT_TRUE(lockBooks(user, next));
    EXPECT_TRUE(fileExists("elsewhere/a1.yyy.Zz9Zz9"));
}

// A program refused by the lock touches nothing, not even a staging file:
// the program holding the lock may be writing it.
TEST_F(BooksLockTest, AProgramRefusedByTheLockRemovesNoStagingFile) {
    ScriptedUser first;
    ASSERT_TRUE(lockBooks(first, fileSystem_));
    // Written after the first lock is taken, because that call clears staging files itself and
    // would have removed this one.
    writeFile("a1.yyy.Ab3dE9", "being written");
    PosixFileSystem other;
    ScriptedUser second;
    EXPECT_FALSE(lockBooks(second, other));
    EXPECT_EQ(readFile("a1.yyy.Ab3dE9"), "being written");
}

}  // namespace
}  // namespace invoicedesk::testing

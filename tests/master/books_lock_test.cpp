/*
 * Checks that one running program at a time holds the books' folder. The lock belongs to a file
 * system object: a second object is refused while the first lives, and gets the lock once the
 * first is destroyed. A folder that cannot be locked at all only brings a notice, and lockBooks
 * still returns true.
 */
#include "master/books_lock.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>

#include "support/faulty_file_system.h"
#include "support/scripted_user.h"
#include "support/temp_dir.h"

namespace invoicedesk::testing {
namespace {

using BooksLockTest = TempDirTest;

// Both file systems live in one process here, so the lock must conflict even there. A POSIX fcntl
// record lock belongs to the process and would let the second one in.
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
        // The inner block destroys this file system, and the lock goes with it; nothing else
        // unlocks the folder.
        PosixFileSystem first;
        ScriptedUser user;
        ASSERT_TRUE(lockBooks(user, first));
    }
    PosixFileSystem next;
    ScriptedUser user;
    EXPECT_TRUE(lockBooks(user, next));
    EXPECT_TRUE(user.shown().empty());
}

TEST_F(BooksLockTest, AFolderThatCannotBeLockedIsSaidOnceAndTheRunGoesOn) {
    for (const int error : {ENOLCK, EREMOTE, EBADF}) {
        SCOPED_TRACE(error);
        // Fresh objects in each round, so neither a failure count nor a shown box carries over to
        // the next error.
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

/*
 * Checks that a file's attribute set is kept beside the ordinary permission bits, and that
 * TextFile obeys it before it empties, appends to, erases or replaces a file. Attributes are set
 * either through TextFile, which reports an error as a FileFailure, or directly on fileSystem_,
 * which hands back an errno value; bytes, attributes and mode bits are then read back. The shared
 * file_ object remembers its file name between calls, so a call without a name acts on the file
 * named before it, and the order of calls within a test matters.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "data/text_file.h"
#include "support/faulty_file_system.h"
#include "support/file_bytes.h"
#include "support/temp_dir.h"
#include "system/file_failure.h"
#include "system/file_system.h"

namespace invoicedesk::testing {
namespace {

class AttributesTest : public TempDirTest {
protected:
    // The mask drops the file type bits, so a regular file of mode 0100644 gives 0644. A failed
    // stat is recorded without stopping the test, and the zeroed struct then makes the result 0.
    mode_t permissions(const char* name) {
        struct stat status {};
        EXPECT_EQ(::stat(name, &status), 0);
        return status.st_mode & 0777;
    }

    TextFile file_{fileSystem_, printer_};
};

TEST_F(AttributesTest, AFileWithoutARecordIsArchiveOrReadOnlyFromItsPermissions) {
    writeFile("plain.yyy", "X");
    EXPECT_EQ(attributesOf("plain.yyy"), attribute::Archive);
    ::chmod("plain.yyy", 0444);
    // ReadOnly stands alone here, not added to Archive: without a record the two are alternatives,
    // while a stored set may hold both.
    EXPECT_EQ(attributesOf("plain.yyy"), attribute::ReadOnly);
    int attributes = 0;
    EXPECT_EQ(fileSystem_.getAttributes("none.yyy", attributes), ENOENT);
}

TEST_F(AttributesTest, SetAttributesKeepsTheSetAndMirrorsReadOnlyIntoThePermissions) {
    writeFile("aa22.yyy", "11");
    // Taken before the first attribute change, so the expected modes below follow from whatever
    // mode writeFile gave the file.
    const mode_t writable = permissions("aa22.yyy");
    // Without the owner's write bit, clearing and restoring write permission could not be told
    // apart.
    ASSERT_NE(writable & S_IWUSR, 0u);
    // The sets alternate between with and without ReadOnly, so each round must undo the permission
    // change of the one before it.
    for (const int attributes :
         {attribute::ReadOnly + attribute::Hidden, attribute::Hidden, attribute::ReadOnly, attribute::Archive,
          attribute::ReadOnly + attribute::Archive}) {
        SCOPED_TRACE(attributes);
        file_.setAttributes("aa22.yyy", attributes);
        EXPECT_EQ(attributesOf("aa22.yyy"), attributes);
        const bool readOnly = (attributes & attribute::ReadOnly) != 0;
        // For a file that began as 0644, read-only expects 0444 and the other sets expect 0644
        // again.
        EXPECT_EQ(permissions("aa22.yyy"), readOnly ? (writable & ~0222u) : writable);
    }
}

TEST_F(AttributesTest, SetAttributesOnAMissingFileDoesNothing) {
    file_.setAttributes("aa22.yyy", attribute::Archive);
    EXPECT_FALSE(fileExists("aa22.yyy"));
    // An object that was never given a name must pass over the call too; an exception from either
    // call would fail the test.
    TextFile unnamed(fileSystem_, printer_);
    unnamed.setAttributes(attribute::ReadOnly);
}

// A refused attribute write is the command's failure, with that call's own
// code and the file's name, not a later "read-only" append.
TEST_F(AttributesTest, AFailedAttributeWriteFailsWithItsOwnCodeNamingTheFile) {
    writeFile("aa22.yyy", "11");
    // Two different errors share DiskWriteError, so the cause text checked below is what still
    // tells them apart.
    const std::pair<int, int> cases[] = {{ENOSPC, failure_code::DiskWriteError},
                                         {EACCES, failure_code::AccessDenied},
                                         {EIO, failure_code::DiskWriteError}};
    for (const auto& [error, code] : cases) {
        SCOPED_TRACE(error);
        // A new wrapper and a new TextFile for each case keep the failure set up for one case out
        // of the next.
        FaultyFileSystem faulty(fileSystem_);
        TextFile file(faulty, printer_);
        faulty.failAt(FaultyFileSystem::Operation::SetAttributes, 1, error);
        try {
            file.setAttributes("aa22.yyy", attribute::Archive);
            // Records the failure without leaving the loop, so the remaining errors are still
            // tried.
            ADD_FAILURE() << "the refusal was passed over";
        } catch (const FileFailure& failure) {
            EXPECT_EQ(failure.code(), code);
            EXPECT_EQ(failure.fileName(), "aa22.yyy");
            EXPECT_NE(failure.cause().find(std::strerror(error)), std::string::npos) << failure.cause();
        }
    }
}

// Root ignores permission bits, so these hold because TextFile checks the
// attributes itself; the test runs as root in CI.
TEST_F(AttributesTest, ReadOnlyOrHiddenBlocksEmptyingAndReadOnlyBlocksAppendingAndErasing) {
    struct Case {
        const char* rule;
        int attributes;
        int createCode;
        int appendCode;
        int eraseCode;
    };
    // Attributes are plain sums: 1 is read-only, 2 hidden, 32 archive, so 3 is the first two
    // together. A code of 0 means the call goes through; 5 is the refusal that the protocol test
    // below calls failure_code::AccessDenied.
    const std::vector<Case> cases = {
        {"read-only and hidden, as the invoice files are kept", 3, 5, 5, 5},
        {"read-only", 1, 5, 5, 5},
        {"hidden blocks emptying only", 2, 5, 0, 0},
        {"archive only", 32, 0, 0, 0},
        {"no attributes", 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        writeFile("aa22.yyy", "OLD");
        fileSystem_.setAttributes("aa22.yyy", c.attributes);

        EXPECT_EQ(failureCode([&] { file_.create("aa22.yyy"); }), c.createCode);
        // A refused create leaves nothing to close.
        if (file_.state() == TextFile::State::Writing) file_.close();
        EXPECT_EQ(readFile("aa22.yyy"), c.createCode ? "OLD" : "");

        EXPECT_EQ(failureCode([&] { file_.openAppend("aa22.yyy"); }), c.appendCode);
        if (file_.state() == TextFile::State::Writing) {
            file_.writeText("+");
            file_.close();
        }

        // No name is passed: the erase acts on aa22.yyy, named by the opens above even where they
        // were refused.
        EXPECT_EQ(failureCode([&] { file_.erase(); }), c.eraseCode);
        EXPECT_EQ(fileExists("aa22.yyy"), c.eraseCode != 0);
        // Lifts read-only so that it does not stand in the way of the next round's writeFile.
        // Where the erase went through there is no file, and the returned error is ignored.
        fileSystem_.setAttributes("aa22.yyy", attribute::Archive);
    }
}

TEST_F(AttributesTest, TheInvoiceFileProtocolEmptiesAfterAttributes32) {
    writeFile("aa22.yyy", "11");
    fileSystem_.setAttributes("aa22.yyy", attribute::ReadOnly + attribute::Hidden);
    EXPECT_EQ(failureCode([&] { file_.create("aa22.yyy"); }), failure_code::AccessDenied);

    // Must come before create: Archive replaces the whole set, and either read-only or hidden left
    // in place would refuse the emptying.
    file_.setAttributes("aa22.yyy", attribute::Archive);
    file_.create("aa22.yyy");
    file_.writeText("11");
    file_.close();
    file_.setAttributes(attribute::ReadOnly + attribute::Hidden);
    EXPECT_EQ(readFile("aa22.yyy"), "11");
    EXPECT_EQ(attributesOf("aa22.yyy"), attribute::ReadOnly + attribute::Hidden);
}

TEST_F(AttributesTest, ReplacingAFileKeepsItsAttributes) {
    writeFile("aa22.yyy", "11");
    fileSystem_.setAttributes("aa22.yyy", attribute::Hidden);
    // Appending to a hidden file is allowed, so the set need not be changed first.
    file_.openAppend("aa22.yyy");
    file_.writeText("X");
    file_.close();
    EXPECT_EQ(readFile("aa22.yyy"), "11X");
    EXPECT_EQ(attributesOf("aa22.yyy"), attribute::Hidden) << "the replacement keeps the hidden attribute";

    // Hidden would refuse the create below, so the set changes first.
    fileSystem_.setAttributes("aa22.yyy", attribute::Archive);
    file_.create("aa22.yyy");
    file_.close();
    EXPECT_EQ(attributesOf("aa22.yyy"), attribute::Archive);

    writeFile("aa2.yyy", "MISC\r\n");
    fileSystem_.setAttributes("aa2.yyy", attribute::Hidden + attribute::Archive);
    file_.createStaging(StagingFileName);
    file_.writeText("MISC\r\nA\r\n");
    file_.close();
    // Puts the staging copy just closed in the place of aa2.yyy: the bytes come from the copy, the
    // attributes from the file it replaces.
    file_.replaceFileWith("aa2.yyy");
    EXPECT_EQ(readFile("aa2.yyy"), "MISC\r\nA\r\n");
    EXPECT_EQ(attributesOf("aa2.yyy"), attribute::Hidden + attribute::Archive);
    EXPECT_EQ(stagingFilesLeft(), 0);
}

TEST_F(AttributesTest, ReplaceFileWithRefusesAReadOnlyMasterAndAMissingCopy) {
    writeFile("aa2.yyy", "MISC\r\n");
    EXPECT_EQ(failureCode([&] {
                  // Names a copy that does not exist, so the failure concerns the source although
                  // the target is there.
                  file_.assign("a1.yyy.gone00");
                  file_.replaceFileWith("aa2.yyy");
              }),
              failure_code::FileNotFound);
    fileSystem_.setAttributes("aa2.yyy", attribute::ReadOnly);
    file_.createStaging(StagingFileName);
    file_.writeText("NEW\r\n");
    file_.close();
    EXPECT_EQ(failureCode([&] { file_.replaceFileWith("aa2.yyy"); }), failure_code::AccessDenied);
    EXPECT_EQ(readFile("aa2.yyy"), "MISC\r\n");
    EXPECT_EQ(stagingFilesLeft(), 0) << "the refused copy is removed";
    file_.setAttributes("aa2.yyy", attribute::Archive);
    // The refusal removed the first copy, so a retry has to build a new one.
    file_.createStaging(StagingFileName);
    file_.writeText("NEW\r\n");
    file_.close();
    file_.replaceFileWith("aa2.yyy");
    EXPECT_EQ(readFile("aa2.yyy"), "NEW\r\n");
}

// Every staging copy is a file of its own: one left by another program, or
// planted under the old name, is never written or renamed.
TEST_F(AttributesTest, StagingCopiesAreFilesOfTheirOwn) {
    writeFile("a1.yyy", "THEIRS");
    file_.createStaging(StagingFileName);
    file_.writeText("MINE");
    file_.close();
    const std::string mine = file_.name();
    EXPECT_EQ(mine.rfind("a1.yyy.", 0), 0u);
    // The prefix has 7 characters and the unique ending 6, so the whole name has 13.
    EXPECT_EQ(mine.size(), std::string("a1.yyy.").size() + 6);
    EXPECT_EQ(readFile(mine), "MINE");
    EXPECT_EQ(readFile("a1.yyy"), "THEIRS");
    file_.createStaging(StagingFileName);
    file_.close();
    // The first copy is still on disk, so the second has to take another name.
    EXPECT_NE(file_.name(), mine);
}

}  // namespace
}  // namespace invoicedesk::testing

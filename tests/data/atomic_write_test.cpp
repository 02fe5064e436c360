/*
 * Runs TextFile's writes against a file system that fails, copies short or drops a byte on
 * purpose, then looks at what is left on disk. The wrappers sit over the fixture's own
 * fileSystem_, which prepares the files, so an injected failure does not disturb a test's set-up.
 * The central check runs a write once to count its file-system calls and then once more for each
 * call, with that call failing. The other tests pin single rules: the failure code for an error,
 * how an append's old bytes are copied and where the new ones go, and the size check before the
 * master is replaced.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "data/text_file.h"
#include "support/faulty_file_system.h"
#include "support/temp_dir.h"
#include "system/file_failure.h"
#include "system/forwarding_file_system.h"

namespace invoicedesk::testing {
namespace {

// Each write path fails every file-system call in turn; afterwards the file
// holds its old or its new content, never a part of either, and keeps its
// attributes.
class AtomicWriteTest : public TempDirTest {
protected:
    struct Scenario {
        // Goes into the trace as a label and is not a file name; each scenario works on aa22.yyy.
        const char* path;
        std::optional<std::string> before;  // nullopt: the file is missing
        int attributes;                     // of the file before, when it exists
        // Must open, write and close by itself, since it runs anew on a fresh TextFile for each
        // failing call.
        std::function<void(TextFile&)> write;
        std::string after;
    };

    // Puts back the state before the write, so that content, attributes or leftovers of one
    // failing run do not reach the next. With before as nullopt the file stays removed, and
    // attributes is not used.
    void prepare(const Scenario& s) {
        std::error_code ignored;
        std::filesystem::remove("aa22.yyy", ignored);
        std::filesystem::remove("a1.yyy", ignored);
        if (s.before) {
            writeFile("aa22.yyy", *s.before);
            fileSystem_.setAttributes("aa22.yyy", s.attributes);
        }
    }

    // A missing file gives nullopt and an empty one an empty string, so the result compares
    // directly with before and after.
    std::optional<std::string> content() const {
        if (!fileExists("aa22.yyy")) return std::nullopt;
        return readFile("aa22.yyy");
    }

    // The run without a failure gives the number of calls; run n then fails call n with ENOSPC.
    // Whichever call it is, the write must throw DiskWriteError and leave the file's old or new
    // content. Missing counts as the old content where before is nullopt.
    void checkEveryCallFailing(const Scenario& s) {
        SCOPED_TRACE(s.path);
        FaultyFileSystem faulty(fileSystem_);
        prepare(s);
        {
            TextFile file(faulty, printer_);
            // 0 lets each call succeed and still counts the calls.
            faulty.failAt(0);
            s.write(file);
        }
        ASSERT_EQ(content(), s.after) << "without a failure";
        // Kept in a variable because the runs below go through the same object, whose count starts
        // again with each failAt.
        const int calls = faulty.calls();
        ASSERT_GT(calls, 0);
        std::set<std::optional<std::string>> seen;
        for (int n = 1; n <= calls; ++n) {
            prepare(s);
            TextFile file(faulty, printer_);
            faulty.failAt(n, ENOSPC);
            // Stays 0 if the write swallows the error, which the check of the code below then
            // reports.
            int code = 0;
            try {
                s.write(file);
            } catch (const FileFailure& failure) {
                code = failure.code();
            }
            SCOPED_TRACE("failing call " + std::to_string(n) + " of:\n" + faulty.logText());
            EXPECT_EQ(code, failure_code::DiskWriteError) << "every failed call ends the program";
            const std::optional<std::string> now = content();
            EXPECT_TRUE(now == s.before || now == s.after)
                << "partial content: " << now.value_or("(missing)");
            // A file that was missing before has no attributes to keep, so there is nothing to
            // compare for it.
            if (now && s.before) {
                EXPECT_EQ(attributesOf("aa22.yyy"), s.attributes);
            }
            seen.insert(now);
        }
        // Each content was checked above to be old or new, so two different ones mean both were
        // seen. A call that fails after the replacement therefore still throws, although the file
        // already holds the new content: a failure does not prove that nothing was written.
        EXPECT_EQ(seen.size(), 2u) << "both outcomes occur: the replacement is one step among the calls";
    }
};

TEST_F(AtomicWriteTest, CreateReplacesTheFileWhole) {
    checkEveryCallFailing({"create over a file", "OLD RECORD\r\n", attribute::Archive,
                           [](TextFile& file) {
                               file.create("aa22.yyy");
                               file.writeText("NEW");
                               file.writeLineEnd();
                               file.close();
                           },
                           "NEW\r\n"});
    checkEveryCallFailing({"create of a missing file", std::nullopt, 0,
                           [](TextFile& file) {
                               file.create("aa22.yyy");
                               file.writeText("NEW");
                               file.close();
                           },
                           "NEW"});
}

TEST_F(AtomicWriteTest, AppendAddsAWholeRecordOrNothing) {
    // The hidden attribute belongs to the old file, so it has to be carried over to the one that
    // replaces it.
    checkEveryCallFailing({"append to a hidden file", "11", attribute::Hidden,
                           [](TextFile& file) {
                               file.openAppend("aa22.yyy");
                               file.writeLineEnd();
                               file.writeText("RECORD");
                               file.close();
                           },
                           "11\r\nRECORD"});
}

TEST_F(AtomicWriteTest, AStagingCopyReplacesTheMasterWhole) {
    checkEveryCallFailing({"rewrite through the staging copy", "MISC\r\nA\r\nB\r\n", attribute::Archive,
                           [](TextFile& file) {
                               file.createStaging(StagingFileName);
                               file.writeText("MISC\r\nB\r\n");
                               file.close();
                               // The master is first named here, so the calls before this one
                               // cannot give it the new content.
                               file.replaceFileWith("aa22.yyy");
                           },
                           "MISC\r\nB\r\n"});
}

TEST_F(AtomicWriteTest, OpeningAnotherFileWritesOutTheOpenOneFirst) {
    // An object left open by a command is closed when next opened: the
    // write-out happens then and fails like a close would.
    writeFile("other.yyy", "X");
    FaultyFileSystem faulty(fileSystem_);
    TextFile file(faulty, printer_);
    file.create("aa22.yyy");
    file.writeText("NEW");
    // Set after create and writeText, so the first rename from here on is the one that would give
    // aa22.yyy its name.
    faulty.failAt(FaultyFileSystem::Operation::Rename, 1, EACCES);
    try {
        // The failure thrown here is that of aa22.yyy's write-out; other.yyy exists and has no
        // part in it.
        file.openRead("other.yyy");
        FAIL() << "no failure";
    } catch (const FileFailure& failure) {
        EXPECT_EQ(failure.code(), failure_code::AccessDenied);
    }
    EXPECT_FALSE(fileExists("aa22.yyy"));
}

TEST_F(AtomicWriteTest, AnAppendWithNothingWrittenLeavesTheFileUntouched) {
    writeFile("aa22.yyy", "11");
    FaultyFileSystem faulty(fileSystem_);
    TextFile file(faulty, printer_);
    file.openAppend("aa22.yyy");
    // Starts the count again after the opening, so calls() below covers close alone. With nothing
    // written, close must not touch the file system at all.
    faulty.failAt(0);
    file.close();
    EXPECT_EQ(faulty.calls(), 0) << faulty.logText();
    EXPECT_EQ(readFile("aa22.yyy"), "11");
}

TEST_F(AtomicWriteTest, AFailedCallEndsWithTheCodeOfItsError) {
    struct Case {
        const char* rule;
        FaultyFileSystem::Operation operation;
        int error;
        int code;
    };
    using Op = FaultyFileSystem::Operation;
    // Each row fails the first call of one operation during the same append. An operation the
    // append did not reach would leave code at 0 and fail its row, so the table also shows that an
    // append uses all of these.
    const std::vector<Case> cases = {
        {"a denied staging copy", Op::CreateUnique, EACCES, failure_code::AccessDenied},
        {"too many open files", Op::CreateUnique, EMFILE, failure_code::TooManyOpenFiles},
        {"a copy that fills the disk half-way", Op::CopyRange, ENOSPC, failure_code::DiskWriteError},
        {"a size that cannot be read", Op::FileSize, EIO, failure_code::DiskWriteError},
        {"a full disk", Op::Write, ENOSPC, failure_code::DiskWriteError},
        {"a failed sync", Op::Sync, EIO, failure_code::DiskWriteError},
        {"a busy target", Op::Rename, EBUSY, failure_code::AccessDenied},
        {"a read error", Op::Read, EIO, failure_code::DiskWriteError},
    };
    writeFile("aa22.yyy", "OLD");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        FaultyFileSystem faulty(fileSystem_);
        TextFile file(faulty, printer_);
        faulty.failAt(c.operation, 1, c.error);
        int code = 0;
        try {
            file.openAppend("aa22.yyy");
            file.writeText("NEW");
            file.close();
        } catch (const FileFailure& failure) {
            code = failure.code();
        }
        EXPECT_EQ(code, c.code);
        EXPECT_EQ(readFile("aa22.yyy"), "OLD");
        // Checked while the TextFile still exists: the staging copy must be gone once the failure
        // is thrown, not only when the object is destroyed.
        EXPECT_EQ(stagingFilesLeft(), 0) << faulty.logText();
    }
}

// The old bytes of an append are copied inside the system; wherever the
// system copies less than asked, or will not copy, the copy is still exact.
TEST_F(AtomicWriteTest, AnAppendCopiesTheOldBytesExactlyHoweverTheSystemCopies) {
    struct Case {
        const char* rule;
        FaultyFileSystem::Copying copying;
        int nothingAt;    // the copyRange call that copies nothing, 0: none
        int unavailable;  // the errno of the first copyRange call, 0: none
    };
    using Copying = FaultyFileSystem::Copying;
    // The four errno rows say that the system cannot copy this way, so the append must finish by
    // other means without a failure. ENOSPC from the same call ends the append in the test above.
    // A 0 at the third call follows two short copies, so the rest must be taken from where those
    // stopped.
    const std::vector<Case> cases = {
        {"whole copies", Copying::Whole, 0, 0},
        {"short counts", Copying::ShortCounts, 0, 0},
        {"a 0 before the end falls back to reading and writing", Copying::ShortCounts, 3, 0},
        {"a 0 at the first call", Copying::Whole, 1, 0},
        {"across file systems", Copying::Whole, 0, EXDEV},
        {"no such call", Copying::Whole, 0, ENOSYS},
        {"not for these files", Copying::Whole, 0, EOPNOTSUPP},
        {"refused arguments", Copying::Whole, 0, EINVAL},
    };
    std::string old;
    // Numbered lines, 53,890 bytes in all, make a lost, repeated or misplaced stretch show in the
    // comparison.
    for (int i = 0; i < 5000; ++i) old += "line " + std::to_string(i) + "\r\n";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        writeFile("aa22.yyy", old);
        FaultyFileSystem faulty(fileSystem_);
        faulty.setCopying(c.copying);
        if (c.unavailable != 0) {
            faulty.failAt(FaultyFileSystem::Operation::CopyRange, 1, c.unavailable);
        } else {
            faulty.failAt(0);
        }
        faulty.copyNothingAt(c.nothingAt);
        TextFile file(faulty, printer_);
        file.openAppend("aa22.yyy");
        file.writeText("NEW");
        file.close();
        EXPECT_EQ(readFile("aa22.yyy"), old + "NEW");
        EXPECT_EQ(stagingFilesLeft(), 0);
    }
}

// A byte 26 ends the file for every reader: what is appended goes before it.
TEST_F(AtomicWriteTest, AppendedBytesGoBeforeTheFirstByte26) {
    struct Case {
        const char* rule;
        std::string old;
        std::string expected;
    };
    // The first mark decides, also where a second one follows: in the second row NEW goes in at
    // offset 2, and the mark and the bytes after it move back unchanged.
    const std::vector<Case> cases = {
        {"a file that ends in the mark", "11\x1A", "11NEW\x1A"},
        {"what follows the mark stays as it was",
         "11\x1A"
         "hidden\x1A",
         "11NEW\x1A"
         "hidden\x1A"},
        {"a mark as the first byte", "\x1A", "NEW\x1A"},
        {"no mark: at the end", "11", "11NEW"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        writeFile("aa22.yyy", c.old);
        TextFile file(fileSystem_, printer_);
        file.openAppend("aa22.yyy");
        file.writeText("NEW");
        file.close();
        EXPECT_EQ(readFile("aa22.yyy"), c.expected);
    }
}

// A system that says it wrote or copied every byte asked and left the last
// one out: the staging copy comes out shorter than its source.
class LastByteLostFileSystem final : public ForwardingFileSystem {
public:
    enum class Losing { Copying, Writing };
    LastByteLostFileSystem(FileSystem& inner, Losing losing) : ForwardingFileSystem(inner), losing_(losing) {}

    // Copies by reading and writing: the byte is lost also where the system
    // has no copy call of its own.
    int copyRange(int from, int to, std::size_t size, std::size_t& copied) override {
        // Sizes 0 and 1 pass through whole: size - 1 would wrap around for 0 and leave nothing to
        // copy for 1.
        if (losing_ != Losing::Copying || size < 2)
            return ForwardingFileSystem::copyRange(from, to, size, copied);
        std::string bytes(size - 1, '\0');
        std::size_t got = 0;
        if (const int error = ForwardingFileSystem::read(from, bytes.data(), bytes.size(), got)) return error;
        if (const int error = ForwardingFileSystem::write(to, bytes.data(), got)) return error;
        // Reports the full size whatever was read: asked for 12 bytes, it passes on at most 11 and
        // says 12.
        copied = size;
        return 0;
    }
    int write(int handle, const char* data, std::size_t size) override {
        if (losing_ != Losing::Writing || size < 2) return ForwardingFileSystem::write(handle, data, size);
        // The result is an error number without a count, so the caller cannot tell from it that a
        // byte was left out.
        return ForwardingFileSystem::write(handle, data, size - 1);
    }

private:
    Losing losing_;
};

// The staging copy's size is checked before it takes the master's name: a
// copy shorter than its source fails the rewrite, and the master stays whole.
TEST_F(AtomicWriteTest, AStagingCopyShorterThanItsSourceLeavesTheMasterUnchanged) {
    using Losing = LastByteLostFileSystem::Losing;
    struct Case {
        const char* rule;
        Losing losing;
        std::function<void(TextFile&)> write;
    };
    // The first row loses a byte of the old content while NEW is written whole; the second loses
    // it from the new content. Both ways of building a staging copy thus have to compare its size:
    // the append should reach 12 + 3 = 15 bytes, the rewrite 9.
    const std::vector<Case> cases = {
        {"an append whose old bytes are copied short", Losing::Copying,
         [](TextFile& file) {
             file.openAppend("aa22.yyy");
             file.writeText("NEW");
             file.close();
         }},
        {"a rewrite whose new bytes are written short", Losing::Writing,
         [](TextFile& file) {
             file.createStaging(StagingFileName);
             file.writeText("MISC\r\nB\r\n");
             file.close();
             file.replaceFileWith("aa22.yyy");
         }},
    };
    const std::string old = "MISC\r\nA\r\nB\r\n";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        writeFile("aa22.yyy", old);
        LastByteLostFileSystem losing(fileSystem_, c.losing);
        TextFile file(losing, printer_);
        int code = 0;
        try {
            c.write(file);
        } catch (const FileFailure& failure) {
            code = failure.code();
        }
        // No call reported an error, so this failure can come only from TextFile's own check.
        EXPECT_EQ(code, failure_code::DiskWriteError);
        EXPECT_EQ(readFile("aa22.yyy"), old);
        EXPECT_EQ(stagingFilesLeft(), 0);
    }
}

// Tests the test tool itself, since the checks above rest on its counting and on failing exactly
// the call asked for.
TEST_F(AtomicWriteTest, TheFaultyFileSystemFailsOneCallOrEveryCallFromThere) {
    FaultyFileSystem faulty(fileSystem_);
    FileHandle handle;
    faulty.failAt(FaultyFileSystem::Operation::Write, 2, ENOSPC);
    ASSERT_EQ(faulty.openWrite("f.yyy", WriteMode::Truncate, handle), 0);
    EXPECT_EQ(faulty.write(handle.id(), "AB", 2), 0);
    EXPECT_EQ(faulty.write(handle.id(), "CDEF", 4), ENOSPC) << "the second write";
    EXPECT_EQ(faulty.write(handle.id(), "G", 1), 0) << "only that one";
    EXPECT_EQ(handle.close(), 0);
    // Of CDEF the failed write leaves CD, so the file reads AB, CD, G. This is what lets the tests
    // above catch partial content.
    EXPECT_EQ(readFile("f.yyy"), "ABCDG") << "a failed write leaves half its bytes";
    // One open, three writes and one close: the failed write counts, and so does closing through
    // the handle.
    EXPECT_EQ(faulty.calls(), 5);
    EXPECT_TRUE(faulty.failed());

    faulty.setSticky(true);
    // Without an operation, calls of each kind count, and the count starts again: getAttributes is
    // call 1 and syncDirectory call 2. Were the five earlier calls still counted, getAttributes
    // would already be past the second.
    faulty.failAt(2, EIO);
    int attributes = 0;
    EXPECT_EQ(faulty.getAttributes("f.yyy", attributes), 0);
    EXPECT_EQ(faulty.syncDirectory(), EIO);
    EXPECT_EQ(faulty.remove("f.yyy"), EIO) << "sticky: the calls after it fail too";
    // A remove that fails is not carried out, and the log marks it with an exclamation mark.
    EXPECT_TRUE(fileExists("f.yyy"));
    EXPECT_EQ(faulty.log().back(), "remove f.yyy !");
}

}  // namespace
}  // namespace invoicedesk::testing

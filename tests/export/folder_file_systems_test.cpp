/*
 * A read-only wrapper is laid over the real file system of a temporary directory, and one test
 * tries its changing calls and then its reading ones. Each change has to return EROFS, and the
 * directory is then compared with its state before the calls. Reading comes last, through the same
 * wrapper and handle, to show that the refusals left both usable.
 */
#include "export/folder_file_systems.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <string>

#include "support/temp_dir.h"

namespace invoicedesk::testing {
namespace {

using ReadOnlyFileSystemTest = TempDirTest;

// Every call that could change a file or a folder is refused before it
// reaches one; reading passes through.
TEST_F(ReadOnlyFileSystemTest, EveryChangeIsRefusedAndReadingPassesThrough) {
    writeFile("aa22.yyy", "11");
    const int attributes = attributesOf("aa22.yyy");
    ReadOnlyFileSystem books(fileSystem_);
    FileHandle handle;
    std::string path;
    // Starts at a value other than 0, so that the check after the loop shows a refused call
    // setting the count to 0.
    std::size_t copied = 7;
    struct Case {
        const char* call;
        std::function<int()> run;
    };
    // The lambdas share handle, path and copied by reference. The ids 0 and 1 come from no open
    // made here, so the refusal can't depend on a valid handle.
    const Case cases[] = {
        {"openWrite", [&] { return books.openWrite("aa22.yyy", WriteMode::Append, handle); }},
        {"openDestination", [&] { return books.openDestination("LPT1.prn", handle); }},
        {"createUnique", [&] { return books.createUnique("a1.yyy", path, handle); }},
        {"copyRange", [&] { return books.copyRange(0, 1, 10, copied); }},
        {"lockDirectory", [&] { return books.lockDirectory(); }},
        {"openDirectory", [&] { return books.openDirectory(".", handle); }},
        {"createInDirectory", [&] { return books.createInDirectory(0, "x", handle); }},
        {"createUniqueInDirectory", [&] { return books.createUniqueInDirectory(0, "x", path, handle); }},
        {"renameInDirectory", [&] { return books.renameInDirectory(0, "aa22.yyy", "x"); }},
        {"createNew", [&] { return books.createNew("aa22.jnl", handle); }},
        {"truncate", [&] { return books.truncate(1, 0); }},
        {"writeSome", [&] { return books.writeSome(1, "x", 1, copied); }},
        {"removeInDirectory", [&] { return books.removeInDirectory(0, "aa22.yyy"); }},
        {"write", [&] { return books.write(1, "x", 1); }},
        {"sync", [&] { return books.sync(1); }},
        {"rename", [&] { return books.rename("aa22.yyy", "gone.yyy"); }},
        {"remove", [&] { return books.remove("aa22.yyy"); }},
        {"syncDirectory", [&] { return books.syncDirectory(); }},
        {"setAttributes", [&] { return books.setAttributes("aa22.yyy", attribute::ReadOnly); }},
        {"makeDirectory", [&] { return books.makeDirectory("new"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call);
        EXPECT_EQ(c.run(), EROFS);
    }
    EXPECT_EQ(copied, 0u);
    std::size_t files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir_)) ++files;
    // A file or folder made by a call would raise the count, and a removal would lower it. A
    // rename keeps it at 1, but then the read of aa22.yyy below fails.
    EXPECT_EQ(files, 1u);
    EXPECT_EQ(readFile("aa22.yyy"), "11");
    EXPECT_EQ(attributesOf("aa22.yyy"), attributes);

    // Stops the test on failure, since the reads below need an open handle.
    ASSERT_EQ(books.openRead("aa22.yyy", handle), 0);
    char bytes[4] = {};
    std::size_t got = 0;
    EXPECT_EQ(books.read(handle.id(), bytes, sizeof bytes, got), 0);
    // The buffer holds 4 bytes and the file 2, so the text is built from the count read, which
    // must be 2 to match.
    EXPECT_EQ(std::string(bytes, got), "11");
    EXPECT_EQ(handle.close(), 0);
}

}  // namespace
}  // namespace invoicedesk::testing

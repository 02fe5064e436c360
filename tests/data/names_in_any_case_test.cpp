// A books file is found whatever the case of its letters, and kept under the
// name it has; a name the folder holds twice fails with 5. Each row runs on
// the real file system and on the memory one, which must agree.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>

#include "data/text_file.h"
#include "support/memory_file_system.h"
#include "support/memory_printer.h"
#include "support/temp_dir.h"
#include "system/file_failure.h"
#include "system/name_case.h"

namespace invoicedesk::testing {
namespace {

using Files = std::map<std::string, std::string>;

// One row is a whole scenario: the folder is laid out from before, act runs, and then the text
// read and the resulting folder are compared with read and after. Both folder states are full
// listings, so an extra file or a changed letter in a name fails the row.
struct Row {
    const char* rule;
    Files before;
    // What the row does through the file object; returns what it read.
    std::function<std::string(TextFile&)> act;
    std::string read;
    Files after;
    // A row that expects a failure leaves read empty, because the throw happens before act returns
    // anything.
    int failure = 0;  // the FileFailure code expected, 0 for none
};

// The unread bytes are copied into a string before the close, so the result does not depend on
// what the file object still holds.
std::string readAll(TextFile& file, std::string_view name) {
    file.openRead(name);
    std::string text(file.unread());
    file.close();
    return text;
}

// Writes to whatever the row opened just before, by create, openAppend or createStaging, and
// closes it so that the bytes can be compared or the staging copy put in place.
void write(TextFile& file, std::string_view text) {
    file.writeText(text);
    file.close();
}

const Row Rows[] = {
    {"a name in small letters is found as it is",
     {{"aa22.yyy", "11"}},
     [](TextFile& f) { return readAll(f, "aa22.yyy"); },
     "11",
     {{"aa22.yyy", "11"}}},
    {"a name in capitals is found",
     {{"AA22.YYY", "11"}},
     [](TextFile& f) { return readAll(f, "aa22.yyy"); },
     "11",
     {{"AA22.YYY", "11"}}},
    {"a name in mixed letters is found",
     {{"Aa22.yYy", "11"}, {"aa2.yyy", "other"}},
     [](TextFile& f) { return readAll(f, "aa22.yyy"); },
     "11",
     {{"Aa22.yYy", "11"}, {"aa2.yyy", "other"}}},
    {"a file made anew takes the name in small letters",
     {{"AA2.YYY", "codes"}},
     [](TextFile& f) {
         // The neighbour AA2.YYY must not be taken for aa21.yyy, so the folder ends with two
         // files.
         f.create("aa21.yyy");
         write(f, "line");
         return std::string();
     },
     "",
     {{"AA2.YYY", "codes"}, {"aa21.yyy", "line"}}},
    {"a rewrite keeps the name the file has",
     {{"AA1.YYY", "old"}},
     [](TextFile& f) {
         f.create("aa1.yyy");
         write(f, "new");
         return std::string();
     },
     "",
     {{"AA1.YYY", "new"}}},
    {"an append keeps the name the file has",
     {{"AA22.YYY", "11"}},
     [](TextFile& f) {
         // The new bytes go after the old ones: 11 and +record give 11+record in AA22.YYY, with no
         // second file in small letters.
         f.openAppend("aa22.yyy");
         write(f, "+record");
         return std::string();
     },
     "",
     {{"AA22.YYY", "11+record"}}},
    {"a staging copy replaces the file under the name it has",
     {{"DBASE.YYY", "old"}},
     [](TextFile& f) {
         // The staging copy is filled and closed before it takes the place of the old file. The
         // expected folder holds DBASE.YYY alone, so no staging name may remain.
         f.createStaging(StagingFileName);
         write(f, "new");
         f.replaceFileWith("dbase.yyy");
         return std::string();
     },
     "",
     {{"DBASE.YYY", "new"}}},
    {"an erase removes the file under the name it has",
     {{"LINES.YYY", "x"}},
     [](TextFile& f) {
         f.assign("lines.yyy");
         f.erase();
         return std::string();
     },
     "",
     {}},
    {"a name held twice is not read",
     {{"aa1.yyy", "one"}, {"AA1.YYY", "two"}},
     [](TextFile& f) { return readAll(f, "aa1.yyy"); },
     "",
     {{"aa1.yyy", "one"}, {"AA1.YYY", "two"}},
     failure_code::AccessDenied},
    {"a name held twice is not written",
     {{"aa22.yyy", "one"}, {"AA22.YYY", "two"}},
     [](TextFile& f) {
         f.openAppend("aa22.yyy");
         write(f, "+record");
         return std::string();
     },
     "",
     {{"aa22.yyy", "one"}, {"AA22.YYY", "two"}},
     failure_code::AccessDenied},
    {"a name held twice is not replaced",
     {{"Dbase.yyy", "one"}, {"DBASE.YYY", "two"}},
     [](TextFile& f) {
         // The staging copy is complete by the time the doubled name is refused. The folder is
         // listed while the TextFile still exists, so the staging name must already be gone then,
         // not only after its destructor.
         f.createStaging(StagingFileName);
         write(f, "new");
         f.replaceFileWith("dbase.yyy");
         return std::string();
     },
     "",
     {{"Dbase.yyy", "one"}, {"DBASE.YYY", "two"}},
     failure_code::AccessDenied},
};

enum class Seam { Posix, Memory };

class NamesInAnyCaseTest : public TempDirTest, public ::testing::WithParamInterface<Seam> {
protected:
    // The cast gives both arms of the conditional one type, so that memory_ converts to the common
    // base.
    FileSystem& seam() { return GetParam() == Seam::Posix ? static_cast<FileSystem&>(fileSystem_) : memory_; }

    // Rows with a name held twice need a case-sensitive file system under the Posix seam;
    // elsewhere the second write would land in the first file.
    void lay(const Files& files) {
        for (const auto& [name, bytes] : files) {
            if (GetParam() == Seam::Posix) {
                writeFile(name, bytes);
            } else {
                memory_.setFile(name, bytes);
            }
        }
    }

    // Lists the folder as name and bytes. The map sorts the names, so the unspecified order of a
    // directory listing cannot affect the comparison.
    Files now() const {
        Files files;
        if (GetParam() == Seam::Memory) {
            for (const std::string& name : memory_.fileNames()) files[name] = *memory_.contents(name);
            return files;
        }
        for (const auto& entry : std::filesystem::directory_iterator(dir_)) {
            std::ifstream in(entry.path(), std::ios::binary);
            files[entry.path().filename().string()] =
                std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        return files;
    }

    MemoryFileSystem memory_;
};

TEST_P(NamesInAnyCaseTest, EachFileIsFoundAndKeptUnderTheNameItHas) {
    for (const Row& row : Rows) {
        SCOPED_TRACE(row.rule);
        // One fixture serves the whole table, so both stores are emptied before each row.
        for (const auto& entry : std::filesystem::directory_iterator(dir_)) std::filesystem::remove(entry);
        memory_.clear();
        lay(row.before);
        MemoryPrinter printer;
        TextFile file(seam(), printer);
        // Declared outside the try block, so it is still empty for the check below when act
        // throws.
        std::string read;
        try {
            read = row.act(file);
            EXPECT_EQ(row.failure, 0) << "no failure";
        } catch (const FileFailure& failure) {
            EXPECT_EQ(failure.code(), row.failure) << failure.what();
            // The cause names both names, so the user knows which to keep.
            std::vector<std::string> names;
            for (const auto& [name, bytes] : row.before) names.push_back(name);
            // The names are put in order and joined by the helpers sortNamesAlike and listOfNames,
            // so the test fixes neither the order nor the separator itself.
            sortNamesAlike(names);
            EXPECT_NE(failure.cause().find("both " + listOfNames(names)), std::string::npos)
                << failure.cause();
        }
        EXPECT_EQ(read, row.read);
        // Checked after a failure too: a refused command must leave both files as they were.
        EXPECT_EQ(now(), row.after);
    }
}

INSTANTIATE_TEST_SUITE_P(BothSeams, NamesInAnyCaseTest, ::testing::Values(Seam::Posix, Seam::Memory),
                         [](const auto& info) { return info.param == Seam::Posix ? "Posix" : "Memory"; });

}  // namespace
}  // namespace invoicedesk::testing

// Books users bring often arrive as "DBASE.YYY", "AA22.YYY", ...: every
// command does on them what it does on the same books in small letters, and
// leaves every file under its capital name, backups included, with no twin
// in small letters beside it.

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include <gtest/gtest.h>

#include "every_command.h"
#include "fault_sweep.h"
#include "system/name_case.h"

namespace invoicedesk::testing {
namespace {

std::string inCapitals(std::string name) {
    for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return name;
}

// The last name of a path in capitals: "backup/aa22-1.yyy" -> "backup/AA22-1.YYY".
std::string lastNameInCapitals(const std::string& path) {
    return std::string(folderOf(path)) + inCapitals(std::string(lastNameOf(path)));
}

Installation inCapitals(const Installation& installation) {
    Installation capitals;
    for (const auto& [name, file] : installation) capitals[inCapitals(name)] = file;
    return capitals;
}

// Every file of the folder and its subfolders: its bytes and attributes.
using Tree = std::map<std::string, std::pair<std::string, int>>;

class CapitalNamesTest : public FaultSweepTest {
protected:
    // Runs `command` on `installation`; the folder afterwards and what was printed.
    std::pair<Tree, std::string> runOn(const Installation& installation, const CommandCase& command) {
        lay(installation);
        MemoryPrinter printer;
        {
            DataFiles files(fileSystem_, printer, clock_);
            InvoiceContext invoice;
            ScriptedUser user;
            CommandRun run{files, invoice, user, [] {}};
            command.command(run);
        }
        Tree tree;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(dir_)) {
            if (!entry.is_regular_file()) continue;
            const std::string name = std::filesystem::relative(entry.path(), dir_).string();
            std::ifstream in(entry.path(), std::ios::binary);
            tree[name] = {std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()),
                          attributesOf(name)};
        }
        return {tree, printer.bytes()};
    }

    // The same on the books in capitals, every name in capitals.
    void expectTheSameInCapitals(const Installation& installation, const CommandCase& command) {
        const auto [small, smallPrinted] = runOn(installation, command);
        const auto [capitals, capitalsPrinted] = runOn(inCapitals(installation), command);
        Tree expected;
        for (const auto& [name, file] : small) expected[lastNameInCapitals(name)] = file;
        EXPECT_EQ(capitals, expected);
        EXPECT_EQ(capitalsPrinted, smallPrinted);
    }
};

class UpperCaseBooksTest : public CapitalNamesTest, public ::testing::WithParamInterface<CommandCase> {};

TEST_P(UpperCaseBooksTest, DoesWhatItDoesOnSmallLettersAndKeepsTheCapitalNames) {
    expectTheSameInCapitals(standardInstallation(), GetParam());
}

// An archive ending in a byte 26, as books from the old machine have it: the
// print backs it up and writes it out under its capital name.
TEST_F(CapitalNamesTest, AnArchiveEndingInAByte26IsBackedUpAndWrittenUnderItsCapitalName) {
    Installation books = standardInstallation();
    books["aa22.yyy"].content += "\x1A";
    const auto print = std::find_if(everyCommand().begin(), everyCommand().end(), [](const CommandCase& c) {
        return std::string(c.name) == "print 3 copies";
    });
    ASSERT_NE(print, everyCommand().end());
    expectTheSameInCapitals(books, *print);
    const Tree capitals = runOn(inCapitals(books), *print).first;
    EXPECT_TRUE(std::any_of(capitals.begin(), capitals.end(),
                            [](const auto& file) { return file.first.starts_with("backup/AA22-"); }));
    EXPECT_EQ(capitals.at("AA22.YYY").first.find('\x1A'), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(EveryCommand, UpperCaseBooksTest, ::testing::ValuesIn(everyCommand()),
                         [](const ::testing::TestParamInfo<CommandCase>& info) {
                             std::string name;
                             for (const char c : std::string(info.param.name)) {
                                 if (std::isalnum(static_cast<unsigned char>(c))) name += c;
                             }
                             return name;
                         });

}  // namespace
}  // namespace invoicedesk::testing

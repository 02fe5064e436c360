// Books users bring often arrive as "DBASE.YYY", "AA22.YYY", ...: every
// command does on them what it does on the same books in small letters, and
// leaves every file under its capital name, backups included, with no twin
// in small letters beside it.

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

class UpperCaseBooksTest : public FaultSweepTest, public ::testing::WithParamInterface<CommandCase> {
protected:
    // Runs the command on `installation`; the folder afterwards and what was printed.
    std::pair<Tree, std::string> runOn(const Installation& installation) {
        lay(installation);
        MemoryPrinter printer;
        {
            DataFiles files(fileSystem_, printer, clock_);
            InvoiceContext invoice;
            ScriptedUser user;
            CommandRun run{files, invoice, user, [] {}};
            GetParam().command(run);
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
};

TEST_P(UpperCaseBooksTest, DoesWhatItDoesOnSmallLettersAndKeepsTheCapitalNames) {
    const auto [small, smallPrinted] = runOn(standardInstallation());
    const auto [capitals, capitalsPrinted] = runOn(inCapitals(standardInstallation()));
    Tree expected;
    for (const auto& [name, file] : small) expected[lastNameInCapitals(name)] = file;
    EXPECT_EQ(capitals, expected);
    EXPECT_EQ(capitalsPrinted, smallPrinted);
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

// Every command of the program with each of its file-system calls failing in
// turn, with each of ENOENT, EACCES, ENOSPC and EIO.

#include <algorithm>
#include <cctype>
#include <string>

#include <gtest/gtest.h>

#include "data/archive_file.h"
#include "data/archive_journal.h"
#include "data/data_files.h"
#include "every_command.h"
#include "fault_sweep.h"

namespace invoicedesk::testing {
namespace {

class FaultInjectionTest : public FaultSweepTest, public ::testing::WithParamInterface<CommandCase> {};

TEST_P(FaultInjectionTest, EveryFailedCallEndsTheCommandAndLeavesEveryFileWhole) {
    const SweepFigures figures = sweep(GetParam().name, standardInstallation(), GetParam().command);
    EXPECT_EQ(figures.damaged, 0);
    // Guards against an empty success: if no failure ever reached the command as a FileFailure,
    // the absence of damage would prove little.
    EXPECT_GT(figures.endedByFailure, 0);
}

// A print into books a killed print left with its journal and a tail that is
// not the journaled record (one byte of it changed, so that the old archive
// still reads): the mend before the append, its backup and its cut, and the
// append after it, each call failing in turn.
TEST_F(FaultInjectionTest, APrintAfterAnAppendCutShortIsSweptThroughTheMend) {
    Installation books = standardInstallation();
    std::string& archive = books[std::string(ArchiveFileName)].content;
    const std::string journaled = archive.substr(archive.rfind("\r\n\xB0"));
    const ArchiveJournal journal{archive.size(), journaled.size(), recordChecksum(journaled)};
    std::string changed = journaled;
    changed[changed.find("Baker")] = 'b';
    archive += changed;
    books[std::string(ArchiveJournalName)] = PlacedFile{encodeArchiveJournal(journal), attribute::Archive};
    const auto print = std::find_if(everyCommand().begin(), everyCommand().end(), [](const CommandCase& c) {
        return std::string(c.name) == "print 3 copies";
    });
    ASSERT_NE(print, everyCommand().end());
    const SweepFigures figures = sweep("print after a cut-short append", books, print->command);
    EXPECT_EQ(figures.damaged, 0);
    EXPECT_GT(figures.endedByFailure, 0);
}

INSTANTIATE_TEST_SUITE_P(EveryCommand, FaultInjectionTest, ::testing::ValuesIn(everyCommand()),
                         [](const ::testing::TestParamInfo<CommandCase>& info) {
                             std::string name;
                             for (const char c : std::string(info.param.name)) {
                                 if (std::isalnum(static_cast<unsigned char>(c))) name += c;
                             }
                             return name;
                         });

}  // namespace
}  // namespace invoicedesk::testing

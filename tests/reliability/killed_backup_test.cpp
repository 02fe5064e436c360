// The reset, whose backup copy comes before the archive is cleared, killed
// with SIGKILL at every one of its file operations (a write or a copy with
// its first half in the file): no file under backup/ ever holds a part copy
// under a final name, the archive is whole or cleared after a whole backup,
// and the next start leaves no staging file in the books or in backup/.

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "data/archive_file.h"
#include "data/backup_copy.h"
#include "data/staging_cleanup.h"
#include "fault_sweep.h"
#include "master/books_lock.h"
#include "report/reset.h"
#include "support/faulty_file_system.h"

namespace invoicedesk::testing {
namespace {

namespace fs = std::filesystem;

// Records enough that the copy is made of many bytes.
constexpr int ArchiveRepeats = 2000;

class KilledBackupTest : public FaultSweepTest {
protected:
    Installation bigArchive() const {
        Installation installation = standardInstallation();
        std::string& archive = installation[std::string(ArchiveFileName)].content;
        const std::string records = archive.substr(std::string(ArchivePlaceholder).size());
        for (int repeat = 0; repeat < ArchiveRepeats; ++repeat) archive += records;
        return installation;
    }

    // Clears the archive in a child whose `n`-th file operation kills it.
    int resetKilledAt(int n) {
        std::fflush(nullptr);
        const pid_t child = ::fork();
        if (child == 0) {
            PosixFileSystem real;
            FaultyFileSystem faulty(real);
            faulty.setKilling(true);
            faulty.setCopying(FaultyFileSystem::Copying::ShortCounts);
            faulty.failAt(n);
            DataFiles files(faulty, printer_, clock_);
            try {
                clearArchive(files);
            } catch (...) {
                ::_exit(1);
            }
            ::_exit(0);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        return status;
    }

    // The staging files of the books folder and of backup/.
    std::vector<std::string> stagingFiles() const {
        std::vector<std::string> found;
        for (const fs::path& folder : {dir_, dir_ / BackupDirectoryName}) {
            if (!fs::is_directory(folder)) continue;
            for (const auto& entry : fs::directory_iterator(folder))
                if (isStagingFileName(entry.path().filename().string()))
                    found.push_back(entry.path().string());
        }
        return found;
    }
};

TEST_F(KilledBackupTest, NoKillLeavesAPartCopyUnderAFinalNameAndTheNextStartRemovesWhatItLeft) {
    const Installation installation = bigArchive();
    const std::string archive = installation.at(std::string(ArchiveFileName)).content;
    lay(installation);
    int calls = 0;
    {
        FaultyFileSystem counting(fileSystem_);
        // The copy in many steps, so that kills fall inside it at many places.
        counting.setCopying(FaultyFileSystem::Copying::ShortCounts);
        DataFiles files(counting, printer_, clock_);
        clearArchive(files);
        calls = counting.calls();
        ASSERT_NE(counting.logText().find("copyRange"), std::string::npos) << counting.logText();
    }
    int killedInTheCopy = 0;
    int leftStaging = 0;
    for (int n = 1; n <= calls; ++n) {
        lay(installation);
        const int status = resetKilledAt(n);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "call " << n;

        bool wholeBackup = false;
        if (fs::is_directory(dir_ / BackupDirectoryName)) {
            for (const auto& entry : fs::directory_iterator(dir_ / BackupDirectoryName)) {
                const std::string name = entry.path().filename().string();
                if (isStagingFileName(name)) {
                    if (fs::file_size(entry.path()) < archive.size()) ++killedInTheCopy;
                    continue;
                }
                EXPECT_EQ(readFile(std::string(BackupDirectoryName) + "/" + name), archive)
                    << "call " << n << ": a part copy under the final name " << name;
                wholeBackup = true;
            }
        }
        const std::string left = readFile(ArchiveFileName);
        EXPECT_TRUE(left == archive || (left == ArchivePlaceholder && wholeBackup)) << "call " << n;

        if (!stagingFiles().empty()) ++leftStaging;
        {
            ScriptedUser user;
            PosixFileSystem start;
            ASSERT_TRUE(lockBooks(user, start));
        }
        EXPECT_EQ(stagingFiles(), std::vector<std::string>{}) << "call " << n << ": left after a start";
    }
    std::printf(
        "[killed backup] %d kills of a reset of a %zu-byte archive: %d inside the copy, %d left "
        "staging files, all removed at the next start\n",
        calls, archive.size(), killedInTheCopy, leftStaging);
    // The sweep did cut copies short, and left staging files to clean up.
    EXPECT_GT(killedInTheCopy, 0);
    EXPECT_GT(leftStaging, 0);
}

}  // namespace
}  // namespace invoicedesk::testing

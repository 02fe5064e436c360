#pragma once

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "data/data_files.h"
#include "support/faulty_file_system.h"
#include "support/file_bytes.h"
#include "support/temp_dir.h"
#include "system/file_failure.h"

namespace invoicedesk::testing {

// The mark bytes as texts, to write expected file contents out from the layout.
inline const std::string Fe(1, FE);
inline const std::string Rm(1, RM);
inline const std::string Em(1, EM);

// What a file of the directory holds: its bytes (none: missing) and attributes.
struct FileState {
    std::optional<std::string> content;
    int attributes = 0;
};
using FileSet = std::map<std::string, FileState>;

class RecordsTest : public TempDirTest {
protected:
    void place(const FileSet& files) {
        for (const auto& entry : std::filesystem::directory_iterator(dir_)) {
            std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_all,
                                         std::filesystem::perm_options::add);
            std::filesystem::remove(entry.path());
        }
        for (const auto& [name, state] : files) {
            if (!state.content) continue;
            writeFile(name, *state.content);
            if (state.attributes != 0) fileSystem_.setAttributes(name, state.attributes);
        }
    }

    std::optional<std::string> contentOf(const std::string& name) const {
        if (!fileExists(name)) return std::nullopt;
        return readFile(name);
    }

    // Runs `operation` on `before` once without failure to learn its seam
    // calls and the files it leaves, then fails each call in turn, starting
    // again from `before` every time, and checks that every file of `before`
    // then holds either its old or its new content, never anything between.
    void expectOldOrNewAfterEachFailure(const FileSet& before,
                                        const std::function<void(DataFiles&)>& operation) {
        FaultyFileSystem faulty(fileSystem_);
        place(before);
        {
            DataFiles files(faulty, printer_, clock_);
            faulty.failAt(0);
            operation(files);
        }
        const int calls = faulty.calls();
        ASSERT_GT(calls, 0);
        std::map<std::string, std::optional<std::string>> after;
        bool changed = false;
        for (const auto& [name, state] : before) {
            after[name] = contentOf(name);
            changed = changed || after[name] != state.content;
        }
        EXPECT_TRUE(changed) << "the operation changed no file";

        int failures = 0;
        for (int n = 1; n <= calls; ++n) {
            place(before);
            DataFiles files(faulty, printer_, clock_);
            faulty.failAt(n, ENOSPC);
            try {
                operation(files);
            } catch (const FileFailure&) {
                ++failures;
            }
            for (const auto& [name, state] : before) {
                const std::optional<std::string> now = contentOf(name);
                EXPECT_TRUE(now == state.content || now == after[name])
                    << name << " half written when call " << n << " failed:\n"
                    << faulty.logText() << "holds: " << now.value_or("(missing)");
            }
        }
        EXPECT_GT(failures, 0);
    }
};

}  // namespace invoicedesk::testing

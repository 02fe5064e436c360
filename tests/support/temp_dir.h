#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "data/data_files.h"
#include "support/memory_printer.h"
#include "system/clock.h"
#include "system/file_system.h"

namespace invoicedesk::testing {

// Every test in a fresh temporary directory, made current for the test and
// removed afterwards, with the real file system, a memory printer and a clock
// pinned to 1994-03-07.
class TempDirTest : public ::testing::Test {
protected:
    TempDirTest();
    ~TempDirTest() override;

    // Writes a file byte for byte (no attributes).
    void writeFile(std::string_view name, std::string_view bytes);
    // The file's bytes; fails the test when it is missing.
    std::string readFile(std::string_view name) const;
    bool fileExists(std::string_view name) const;
    // Staging copies ("a1.yyy." and six characters) in the directory.
    int stagingFilesLeft() const;
    int attributesOf(std::string_view name);

    std::filesystem::path dir_;
    std::filesystem::path previous_;
    PosixFileSystem fileSystem_;
    MemoryPrinter printer_;
    FixedClock clock_{CalendarDate{1994, 3, 7}};
    DataFiles files_{fileSystem_, printer_, clock_};
};

// Bytes written readably in tests: "\xFA" is FieldEnd and so on.
inline std::string bytes(std::string_view text) { return std::string(text); }
inline constexpr char FE = '\xFA';
inline constexpr char RM = '\xB0';
inline constexpr char EM = '\xFB';

}  // namespace invoicedesk::testing

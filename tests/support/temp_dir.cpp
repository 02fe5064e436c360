/*
 * Gives each test a directory of its own and makes it the current one, so that code opening files
 * by bare name works there. The constructor remembers the old directory before it moves, and the
 * destructor goes back before it deletes. The file helpers build their paths from the test
 * directory, but the attribute lookup passes the bare name and so relies on the current directory.
 */
#include "support/temp_dir.h"

#include <fstream>
#include <iterator>
#include <random>
#include <unistd.h>

namespace invoicedesk::testing {

TempDirTest::TempDirTest() {
    previous_ = std::filesystem::current_path();
    std::random_device random;
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string("invoicedesk-") + (info ? info->name() : "test") + "-" +
                       std::to_string(::getpid()) + "-" + std::to_string(random());
    // The name must stay one path component: "Case/0" would make nested directories, and removing
    // the inner one would leave its parent behind.
    for (char& c : name) {
        if (c == '/') c = '_';
    }
    dir_ = std::filesystem::temp_directory_path() / name;
    std::filesystem::create_directories(dir_);
    std::filesystem::current_path(dir_);
}

TempDirTest::~TempDirTest() {
    std::filesystem::current_path(previous_);
    // With an error code the removal does not throw, which in a destructor would end the test
    // program.
    std::error_code ignored;
    // Read-only files keep their directory entry removable; the directory goes.
    std::filesystem::remove_all(dir_, ignored);
}

void TempDirTest::writeFile(std::string_view name, std::string_view content) {
    std::ofstream out(dir_ / std::string(name), std::ios::binary | std::ios::trunc);
    out.write(content.data(), static_cast<std::streamsize>(content.size()));
    ASSERT_TRUE(out.good()) << "cannot write " << name;
}

std::string TempDirTest::readFile(std::string_view name) const {
    std::ifstream in(dir_ / std::string(name), std::ios::binary);
    // A missing file is a non-fatal failure; the caller goes on with an empty string.
    EXPECT_TRUE(in.good()) << "missing file " << name;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool TempDirTest::fileExists(std::string_view name) const {
    return std::filesystem::exists(dir_ / std::string(name));
}

int TempDirTest::attributesOf(std::string_view name) {
    int attributes = -1;
    fileSystem_.getAttributes(std::string(name), attributes);
    return attributes;
}

int TempDirTest::stagingFilesLeft() const {
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir_)) {
        // Finding the prefix at position 0 means "starts with": "a1.yyy.x" counts, "aa1.yyy.x" and
        // plain "a1.yyy" do not.
        if (entry.path().filename().string().rfind("a1.yyy.", 0) == 0) ++count;
    }
    return count;
}

}  // namespace invoicedesk::testing

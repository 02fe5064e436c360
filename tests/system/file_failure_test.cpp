/*
 * Checks how an errno value becomes one of the program's failure codes, and how a source location
 * becomes the module and line shown in the error box. The place test depends on its own position
 * in the file and on the file's name.
 */
#include "system/file_failure.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <vector>

namespace invoicedesk::testing {
namespace {

TEST(FileFailure, ErrnoValuesMapToTheProgramsCodes) {
    struct Case {
        int error;
        int code;
    };
    const std::vector<Case> cases = {
        {ENOENT, 2},   {ENOTDIR, 3}, {EMFILE, 4},  {ENFILE, 4},   {EACCES, 5},   {EPERM, 5},
        {EEXIST, 5},   {EROFS, 5},   {EBUSY, 5},   {ETXTBSY, 5},  {ENOSPC, 101}, {EIO, 101},
        {EDQUOT, 101}, {EFBIG, 101}, {EPIPE, 101}, {EINVAL, 101},
    };
    for (const Case& c : cases) {
        // Names the errno value in a failure message, as the loop's expectation is the same for
        // each case.
        SCOPED_TRACE(c.error);
        EXPECT_EQ(failureCodeFromErrno(c.error), c.code);
    }
}

TEST(FileFailure, ThePlaceIsAStableModuleNumberAndTheLine) {
// The next line is line 0x1234 of this file, whose module number is the
// CRC-16/CCITT-FALSE of "file_failure_test.cpp": 0x7197.
#line 4660
    const std::source_location first = std::source_location::current();
    const std::source_location second = std::source_location::current();
    const FailurePlace a = FailurePlace::from(first);
    const FailurePlace b = FailurePlace::from(second);
    EXPECT_EQ(a.module, b.module) << "one number per source file";
    EXPECT_EQ(a.line + 1, b.line);

    const FileFailure failure(106, "aa1.yyy", "not a number", first);
    EXPECT_EQ(failure.boxText(), "Runtime error 106 at 7197:1234.");
    EXPECT_EQ(failure.code(), 106);
    EXPECT_NE(std::string(failure.what()).find("aa1.yyy"), std::string::npos);
}

}  // namespace
}  // namespace invoicedesk::testing

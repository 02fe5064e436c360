// Every command of the program with each of its file-system calls failing in
// turn, with each of ENOENT, EACCES, ENOSPC and EIO.

#include <cctype>
#include <string>

#include <gtest/gtest.h>

#include "every_command.h"
#include "fault_sweep.h"

namespace invoicedesk::testing {
namespace {

class FaultInjectionTest : public FaultSweepTest, public ::testing::WithParamInterface<CommandCase> {};

TEST_P(FaultInjectionTest, EveryFailedCallEndsTheCommandAndLeavesEveryFileWhole) {
    const SweepFigures figures = sweep(GetParam().name, standardInstallation(), GetParam().command);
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

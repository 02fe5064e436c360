#pragma once

#include <ostream>
#include <vector>

#include "fault_sweep.h"

namespace invoicedesk::testing {

// One step of a command on the standard installation, with its script.
struct CommandCase {
    const char* name;
    Command command;
};

// A failed test names the command.
inline void PrintTo(const CommandCase& command, std::ostream* out) { *out << command.name; }

// Every command of the program, each a user's step on the standard
// installation (standardInstallation) with the answers it needs.
const std::vector<CommandCase>& everyCommand();

}  // namespace invoicedesk::testing

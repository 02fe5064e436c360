#pragma once

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "data/data_files.h"
#include "invoice/invoice_context.h"
#include "installation.h"
#include "support/scripted_user.h"
#include "support/temp_dir.h"

namespace invoicedesk::testing {

// What a command of the sweep is given on each run: fresh file objects and a
// fresh user. The command does its preparation (earlier steps, the script of
// its questions) first, then calls arm() right before the step under test,
// so that only that step's file-system calls are counted and failed.
// `invoice` is the run's invoice in hand: it outlives the windows the user
// keeps, which refer to it.
struct CommandRun {
    DataFiles& files;
    InvoiceContext& invoice;
    ScriptedUser& user;
    std::function<void()> arm;
};
using Command = std::function<void(CommandRun&)>;

// The figures of one command's sweep.
struct SweepFigures {
    std::string command;
    int calls = 0;           // seam calls of one run without failure
    int errorKinds = 0;      // errno values tried at each call
    int runs = 0;            // calls x errorKinds
    int endedByFailure = 0;  // the run-time error path with the code of the errno
    int absorbed = 0;        // the command went on (a refusal the file layer passes over)
    int damaged = 0;         // runs that left a file in a state the command never puts it in
};

// Sweeps faults over the file-system calls of one command: a run without
// failure records every whole state each file passes through (its content
// after each rename onto it, after each direct write is closed, or its
// removal); then, for every call n and each of ENOENT, EACCES, ENOSPC and EIO,
// the installation is laid anew, call n fails, and afterwards:
//   - the command ended with FileFailure carrying failureCodeFromErrno(errno),
//     or it went on past a refusal the file layer is meant to pass over
//     (a call that says a file "is missing" where a missing file is allowed);
//   - every file holds its old content or one of the whole states of the
//     run without failure (the staging copy and backups aside), so no master
//     was ever replaced by a partial file and no file is missing;
//   - the archive parses, and the counter holds a number.
enum class SweepTotals { Add, Leave };

class FaultSweepTest : public TempDirTest {
protected:
    SweepFigures sweep(const std::string& commandName, const Installation& installation,
                       const Command& command, SweepTotals totals = SweepTotals::Add);

    // Lays the installation anew in the (emptied) working directory.
    void lay(const Installation& installation);

private:
    using States = std::map<std::string, std::set<std::optional<std::string>>>;
    std::vector<std::string> problemsAfterRun(const Installation& installation, const States& states);
};

// Every figure of the process, printed once at the end.
void addToTotals(const SweepFigures& figures);

}  // namespace invoicedesk::testing

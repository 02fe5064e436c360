/*
 * Runs a command once without failure to count its file-system calls and record the contents its
 * files pass through, then repeats it with one call failing per run and checks what is left on
 * disk. In the first run calls pass through a counting layer and a recording layer to the
 * fixture's file system; the later runs put only the fault layer above it. The clean run has to
 * come first, since its call count bounds the loop and its recorded states decide what counts as
 * damage. Figures gather in one process-wide list, printed as a table when it is destroyed.
 */
#include "fault_sweep.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

#include "data/archive_backup.h"
#include "data/archive_file.h"
#include "data/counter_file.h"
#include "data/staged_replacement.h"
#include "support/faulty_file_system.h"
#include "system/forwarding_file_system.h"
#include "system/file_failure.h"
#include "support/archive_records.h"

namespace invoicedesk::testing {

namespace {

// Each entry adds one run per call of the command: 10 calls give 40 runs with these four.
const int ErrorsTried[] = {ENOENT, EACCES, ENOSPC, EIO};

// An empty file gives an empty string and one that cannot be opened gives nullopt, so a file cut
// to nothing is not mistaken for a removed one.
std::optional<std::string> contentOf(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Passes every call on and notes each whole state a file is put in.
class RecordingFileSystem final : public ForwardingFileSystem {
public:
    explicit RecordingFileSystem(FileSystem& inner) : ForwardingFileSystem(inner) {}

    // Keyed by the path as the command passed it. problemsAfterRun looks entries up by bare file
    // name, so they meet only when the command uses names relative to the working directory.
    std::map<std::string, std::set<std::optional<std::string>>> states;

    int openWrite(const std::string& path, WriteMode mode, FileHandle& handle) override {
        return noteWriting(ForwardingFileSystem::openWrite(path, mode, handle), handle, path);
    }
    int createNew(const std::string& path, FileHandle& handle) override {
        return noteWriting(ForwardingFileSystem::createNew(path, handle), handle, path);
    }
    int createUnique(const std::string& prefix, std::string& path, FileHandle& handle) override {
        // The call fills in `path`, so the handle can be tied to its file only afterwards.
        const int error = ForwardingFileSystem::createUnique(prefix, path, handle);
        return noteWriting(error, handle, path);
    }
    int close(int handle) override {
        // The content is read back after the inner close, so bytes that reach the file on closing
        // are included; a file still being written is not a state yet.
        const int error = ForwardingFileSystem::close(handle);
        if (const auto found = writing_.find(handle); found != writing_.end()) {
            note(found->second);
            // A handle number can be given out again after closing; a stale entry would tie a
            // later handle to this path.
            writing_.erase(found);
        }
        return error;
    }
    int rename(const std::string& from, const std::string& to) override {
        const int error = ForwardingFileSystem::rename(from, to);
        // After a rename the old name is normally absent and the new one holds its content, and
        // both are states a failing run may end in.
        note(from);
        note(to);
        return error;
    }
    int remove(const std::string& path) override {
        const int error = ForwardingFileSystem::remove(path);
        note(path);
        return error;
    }

private:
    int noteWriting(int error, const FileHandle& handle, const std::string& path) {
        if (error == 0) writing_[handle.id()] = path;
        return error;
    }
    // Reads through a plain stream rather than the file-system layers, so taking a note adds
    // nothing to the counted calls.
    void note(const std::string& path) { states[path].insert(contentOf(path)); }

    std::map<int, std::string> writing_;
};

// Takes the first log entry that ends in " !" and returns its text up to the first space. The size
// test keeps the unsigned `entry.size() - 2` from wrapping on shorter entries.
std::string failedOperation(const FaultyFileSystem& faulty) {
    for (const std::string& entry : faulty.log()) {
        if (entry.size() >= 2 && entry.compare(entry.size() - 2, 2, " !") == 0)
            return entry.substr(0, entry.find(' '));
    }
    return "(none)";
}

bool isOperation(const std::string& name, FaultyFileSystem::Operation operation) {
    return name == FaultyFileSystem::nameOf(operation);
}

// A refusal the file layer passes over by design: a call that says
// "missing" is taken at its word where a missing file is allowed (the
// attribute reads before a write, setting the attributes of a missing file,
// the archive backup that has nothing to copy); a reader that cannot learn a
// file's size grows its buffer as the bytes come.
bool absorbedByDesign(const std::string& operation, int error) {
    using Operation = FaultyFileSystem::Operation;
    // A refused size query may be passed over with any errno, the other three operations only with
    // ENOENT. A command that goes on after EACCES from OpenRead is therefore reported.
    return isOperation(operation, Operation::FileSize) ||
           (error == ENOENT && (isOperation(operation, Operation::GetAttributes) ||
                                isOperation(operation, Operation::OpenRead) ||
                                isOperation(operation, Operation::SetAttributes)));
}

// The code a command may end with when `operation` failed with `error`: the
// errno's own (a failed attribute write included, not a later "read-only"),
// or, when setting attributes said "missing" and was passed over, the
// refusal of the file that therefore stayed read-only or hidden.
bool rightCode(int code, const std::string& operation, int error) {
    return code == failureCodeFromErrno(error) ||
           (error == ENOENT && isOperation(operation, FaultyFileSystem::Operation::SetAttributes) &&
            code == failure_code::AccessDenied);
}

struct Totals {
    std::vector<SweepFigures> all;
    // Two commands with 10 and 20 calls give 40 and 80 runs, and a last row of 30 calls and 120
    // runs. The errors column stays blank there, as the kinds are the same for each command and do
    // not add up.
    ~Totals() {
        if (all.empty()) return;
        SweepFigures sum;
        std::printf("\n%-28s %6s %6s %6s %8s %8s %7s\n", "fault sweep: command", "calls", "errors", "runs",
                    "failure", "absorbed", "damaged");
        for (const SweepFigures& f : all) {
            std::printf("%-28s %6d %6d %6d %8d %8d %7d\n", f.command.c_str(), f.calls, f.errorKinds, f.runs,
                        f.endedByFailure, f.absorbed, f.damaged);
            sum.calls += f.calls;
            sum.runs += f.runs;
            sum.endedByFailure += f.endedByFailure;
            sum.absorbed += f.absorbed;
            sum.damaged += f.damaged;
        }
        std::printf("%-28s %6d %6s %6d %8d %8d %7d\n", "all commands", sum.calls, "", sum.runs,
                    sum.endedByFailure, sum.absorbed, sum.damaged);
    }
};

// Built on first use and destroyed at normal process exit, which is what prints the table. A
// forked child that leaves through _exit skips that destructor and prints nothing.
Totals& totals() {
    static Totals instance;
    return instance;
}

}  // namespace

void addToTotals(const SweepFigures& figures) { totals().all.push_back(figures); }

void FaultSweepTest::lay(const Installation& installation) {
    for (const auto& entry : std::filesystem::directory_iterator(dir_))
        std::filesystem::remove_all(entry.path());
    for (const auto& [name, file] : installation) {
        writeFile(name, file.content);
        // Attributes come last because the file must exist first, and a read-only one could refuse
        // the write of its content.
        if (file.attributes != 0) fileSystem_.setAttributes(name, file.attributes);
    }
}

std::vector<std::string> FaultSweepTest::problemsAfterRun(const Installation& installation,
                                                          const States& states) {
    std::vector<std::string> problems;
    // Joins the files laid, recorded and found on disk: the first two reveal a file that has
    // vanished, the last one that nobody expected.
    std::set<std::string> names;
    for (const auto& [name, file] : installation) names.insert(name);
    for (const auto& [name, seen] : states) names.insert(name);
    for (const auto& entry : std::filesystem::directory_iterator(dir_)) {
        if (entry.is_regular_file()) names.insert(entry.path().filename().string());
    }
    // A staging copy is removed whatever fails on its way.
    for (const auto& entry : std::filesystem::directory_iterator(dir_)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(StagingPrefix, 0) == 0)
            problems.push_back("the staging copy " + name + " was left behind");
    }
    // Leftover staging copies are already reported above; keeping their names would check them a
    // second time as ordinary files.
    std::erase_if(names, [](const std::string& name) { return name.rfind(StagingPrefix, 0) == 0; });

    for (const std::string& name : names) {
        if (name.rfind(BackupDirectoryName, 0) == 0) continue;
        const std::optional<std::string> now = contentOf(dir_ / name);
        // A file laid as "old" and recorded as "new" may hold either. If it holds "ne", the report
        // says 2 bytes. A file that was not laid may be absent, and one that was laid may be
        // absent only if the clean run recorded its removal.
        std::set<std::optional<std::string>> allowed;
        if (const auto placed = installation.find(name); placed != installation.end()) {
            allowed.insert(placed->second.content);
        } else {
            allowed.insert(std::nullopt);
        }
        if (const auto seen = states.find(name); seen != states.end())
            allowed.insert(seen->second.begin(), seen->second.end());
        if (!allowed.contains(now)) {
            problems.push_back(name + (now ? " holds a state the command never puts it in (" +
                                                 std::to_string(now->size()) + " bytes)"
                                           : " is missing"));
        }
    }

    // A file system of its own, without the fault layer, so an armed fault cannot disturb the
    // check.
    PosixFileSystem fileSystem;
    MemoryPrinter printer;
    DataFiles check(fileSystem, printer, clock_);
    if (installation.contains(std::string(ArchiveFileName))) {
        try {
            readArchiveRecords(check.archive);
        } catch (const FileFailure& failure) {
            problems.push_back(std::string("the archive does not parse: ") + failure.what());
        }
    }
    if (installation.contains(std::string(CounterFileName))) {
        try {
            readLastInvoiceNumber(check);
        } catch (const FileFailure& failure) {
            problems.push_back(std::string("the counter holds no number: ") + failure.what());
        }
    }
    return problems;
}

SweepFigures FaultSweepTest::sweep(const std::string& commandName, const Installation& installation,
                                   const Command& command, SweepTotals addTo) {
    SweepFigures figures;
    figures.command = commandName;

    // The run without failure: the number of calls and every whole state.
    RecordingFileSystem recording(fileSystem_);
    // Counting sits outermost and sees each call the command makes, while the recorder below sees
    // the same calls on their way to the disk.
    FaultyFileSystem counting(recording);
    lay(installation);
    {
        DataFiles files(counting, printer_, clock_);
        // Declared before the user, hence destroyed after it, which keeps it alive for the windows
        // the user holds.
        InvoiceContext invoice;
        ScriptedUser user;
        counting.failAt(0);
        // Arming with 0 sets no failure but starts the count at the step under test. The recorder
        // is not restarted, so states reached during preparation stay allowed in the failing runs.
        CommandRun run{files, invoice, user, [&] { counting.failAt(0); }};
        command(run);
    }
    figures.calls = counting.calls();
    const States states = recording.states;
    EXPECT_GT(figures.calls, 0) << commandName;

    FaultyFileSystem faulty(fileSystem_);
    for (const int error : ErrorsTried) {
        ++figures.errorKinds;
        // Starts at 1 because 0 means no failure. Up to call n a run should repeat the clean one,
        // so the command must make the same calls each time.
        for (int n = 1; n <= figures.calls; ++n) {
            ++figures.runs;
            lay(installation);
            MemoryPrinter printer;
            DataFiles files(faulty, printer, clock_);
            InvoiceContext invoice;
            ScriptedUser user;
            // The fault layer is shared by all runs; this disarms the previous run's fault so that
            // the preparation goes through.
            faulty.failAt(0);
            CommandRun run{files, invoice, user, [&] { faulty.failAt(n, error); }};
            const std::string where =
                commandName + ", call " + std::to_string(n) + " failing with " + std::strerror(error);
            try {
                command(run);
                const std::string operation = failedOperation(faulty);
                ++figures.absorbed;
                EXPECT_TRUE(absorbedByDesign(operation, error))
                    << where << ": the failure of " << operation << " went unnoticed\n"
                    << faulty.logText();
            } catch (const FileFailure& failure) {
                ++figures.endedByFailure;
                EXPECT_TRUE(rightCode(failure.code(), failedOperation(faulty), error))
                    << where << ": " << failure.what() << "\n"
                    << faulty.logText();
            } catch (const std::exception& other) {
                // Such a run counts neither as ended by the failure nor as absorbed, so those two
                // figures can add up to less than `runs`.
                ADD_FAILURE() << where << ": ended by " << other.what() << "\n" << faulty.logText();
            }
            // Catches a command whose calls vary between runs: one that makes fewer than n calls
            // would otherwise be tested with no fault at all.
            EXPECT_TRUE(faulty.failed()) << where << ": the call was never made";
            const std::vector<std::string> problems = problemsAfterRun(installation, states);
            if (!problems.empty()) {
                // Counted once per run however many problems it has, with one failure report to
                // match. The sweep's own test searches for the words "left damage" and expects as
                // many reports as this figure.
                ++figures.damaged;
                std::string text;
                for (const std::string& problem : problems) text += "  " + problem + "\n";
                ADD_FAILURE() << where << " left damage:\n" << text << faulty.logText();
            }
        }
    }
    // A sweep that is expected to find damage passes Leave, which keeps its figures out of the
    // final table.
    if (addTo == SweepTotals::Add) addToTotals(figures);
    std::printf(
        "[fault sweep] %s: %d calls x %d errors = %d runs; ended by the failure %d, absorbed %d, damaged %d\n",
        commandName.c_str(), figures.calls, figures.errorKinds, figures.runs, figures.endedByFailure,
        figures.absorbed, figures.damaged);
    return figures;
}

}  // namespace invoicedesk::testing

#include "system/printer_device.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <optional>
#include <string>
#include <utility>

#include "system/command_error_output.h"
#include "system/file_failure.h"
#include "system/printer_wait.h"

extern char** environ;

namespace invoicedesk {
namespace {

constexpr char CommandPrefix = '|';
constexpr const char* Shell = "/bin/sh";
// Why a print ends when the user gives up a printer that takes nothing.
constexpr std::string_view GivenUpCause =
    "the printer took nothing for 10 seconds and the print was given up";
constexpr std::string_view NeverOpenedCause =
    "the printer did not open (nothing reads it) for 10 seconds and the print was given up";

std::string describeErrno(std::string_view operation, int error) {
    return std::string(operation) + ": " + std::strerror(error);
}

[[noreturn]] void failWrite(const std::string& destination, int error, const std::source_location& at) {
    throw FileFailure(failure_code::DiskWriteError, destination, describeErrno("write", error), at);
}

// A device or a file, appended to through the file-system seam.
class FilePrinterPort : public PrinterPort {
public:
    // `namedByUser`: a destination from the environment, which may be a link
    // or a device; the default file in the books folder is opened as a data
    // file is, never through a link.
    FilePrinterPort(std::string path, FileSystem& fileSystem, bool namedByUser, const MonotonicClock& clock)
        : path_(std::move(path)), fileSystem_(fileSystem), namedByUser_(namedByUser), clock_(clock) {}

    void send(std::string_view bytes, const std::source_location& location) override {
        if (bytes.empty()) return;
        if (!handle_.isOpen()) open(location);
        // The seam writes straight to the descriptor: nothing is held back. A
        // device takes what it can; the rest waits, in slices, for room.
        // The wait begins with the first write that takes nothing; a file,
        // which takes every byte at once, never reads the clock.
        std::optional<PrinterWait> wait;
        while (!bytes.empty()) {
            std::size_t written = 0;
            const int error = fileSystem_.writeSome(handle_.id(), bytes.data(), bytes.size(), written);
            if (error == 0) {
                bytes.remove_prefix(written);
                if (wait) wait->taken();
                continue;
            }
            if (error != EAGAIN) {
                closeQuietly();
                failWrite(path_, error, location);
            }
            if (!wait) wait.emplace(clock_, waitWatcher());
            bool ready = false;
            if (const int waitError = fileSystem_.waitWritable(handle_.id(), PrinterWaitSlice, ready)) {
                closeQuietly();
                failWrite(path_, waitError, location);
            }
            // Told after every slice, so that a device that takes a few bytes
            // a slice keeps the window alive too.
            if (!wait->goOn()) {
                closeQuietly();
                throw FileFailure(failure_code::DiskWriteError, path_, std::string(GivenUpCause), location);
            }
        }
    }

    void endJob(const std::source_location& location) override {
        if (!handle_.isOpen()) return;
        if (const int error = handle_.close()) {
            throw FileFailure(failure_code::DiskWriteError, path_, describeErrno("close", error), location);
        }
    }

private:
    // A FIFO without its reader, or a device not ready, does not open yet: it
    // is tried again after each slice, each told to the wait watcher as a
    // write that waits is, and may be given up the same way.
    void open(const std::source_location& location) {
        std::optional<PrinterWait> wait;
        for (;;) {
            const int error = namedByUser_ ? fileSystem_.openDestination(path_, handle_)
                                           : fileSystem_.openWrite(path_, WriteMode::Append, handle_);
            if (error == 0) break;
            if (!namedByUser_ || (error != ENXIO && error != EAGAIN && error != EBUSY)) {
                throw FileFailure(failureCodeFromErrno(error), path_, describeErrno("open", error), location);
            }
            if (!wait) wait.emplace(clock_, waitWatcher());
            fileSystem_.waitToReopen(PrinterWaitSlice);
            if (!wait->goOn()) {
                throw FileFailure(failure_code::DiskWriteError, path_, std::string(NeverOpenedCause),
                                  location);
            }
        }
        if (!namedByUser_) refuseSecondName(location);
    }

    void closeQuietly() { handle_.close(); }

    // The default file is appended to, not replaced by a rename: a second
    // name (a hard link) would carry the printed bytes to a file outside the
    // books, as a planted symbolic link would.
    void refuseSecondName(const std::source_location& location) {
        std::size_t links = 1;
        const int error = fileSystem_.linkCount(handle_.id(), links);
        if (error == 0 && links <= 1) return;
        if (error == ENOSYS) return;  // a seam that cannot tell
        handle_.close();
        if (error != 0)
            throw FileFailure(failureCodeFromErrno(error), path_, describeErrno("links of", error), location);
        throw FileFailure(
            failure_code::AccessDenied, path_,
            "it has " + std::to_string(links) +
                " names (hard links); the printer file is appended to, so it must have no other",
            location);
    }

    std::string path_;
    FileSystem& fileSystem_;
    bool namedByUser_;
    const MonotonicClock& clock_;
    FileHandle handle_;
};

// A pipe to `/bin/sh -c command`, one run of the command per job.
class CommandPrinterPort final : public PrinterPort {
public:
    CommandPrinterPort(std::string command, const MonotonicClock& clock)
        : command_(std::move(command)), clock_(clock) {
        // A reader that goes away must give EPIPE, not end the program. Only
        // the default action is replaced: a handler main installed stays.
        struct sigaction current {};
        if (::sigaction(SIGPIPE, nullptr, &current) == 0 && current.sa_handler == SIG_DFL) {
            std::signal(SIGPIPE, SIG_IGN);
        }
    }

    ~CommandPrinterPort() override {
        if (!open_) return;
        // Not read any more: the command must not block on it.
        errors_.close();
        ::close(pipe_);
        int status = 0;
        while (::waitpid(child_, &status, 0) < 0 && errno == EINTR) {
        }
    }

    void send(std::string_view bytes, const std::source_location& location) override {
        if (bytes.empty()) return;
        if (!open_) start(location);
        PrinterWait wait(clock_, waitWatcher());
        const int error = errors_.writeAll(pipe_, bytes, wait);
        if (error == ECANCELED) {
            abandon();
            failCommand(std::string(GivenUpCause), location);
        }
        if (error != 0) {
            abandon();
            failCommand(describeErrno("write", error), location);
        }
        errors_.readAvailable();
    }

    void endJob(const std::source_location& location) override {
        if (!open_) return;
        open_ = false;
        const int closeError = ::close(pipe_) == 0 || errno == EINTR ? 0 : errno;
        int status = 0;
        // A command that holds on to its job (a queue that is full) is waited
        // for as a printer that takes nothing is.
        const PrinterWait wait(clock_, waitWatcher());
        const ExitWait waited = errors_.waitForExit(child_, status, [&] { return wait.goOn(); });
        const int waitError = waited == ExitWait::Failed ? errno : 0;
        errors_.close();
        if (waited == ExitWait::GivenUp) failCommand(std::string(GivenUpCause), location);
        if (waited == ExitWait::Failed) failCommand(describeErrno("wait", waitError), location);
        if (closeError != 0) failCommand(describeErrno("close", closeError), location);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            const std::string cause =
                WIFEXITED(status) ? "the command exited with status " + std::to_string(WEXITSTATUS(status))
                                  : "the command ended by signal " + std::to_string(WTERMSIG(status));
            failCommand(cause, location);
        }
    }

private:
    std::string destination() const { return std::string(1, CommandPrefix) + command_; }

    // A failure of the job: 101, with what the command wrote to its standard
    // error, so that its own words reach the user.
    [[noreturn]] void failCommand(std::string cause, const std::source_location& location) const {
        throw FileFailure(failure_code::DiskWriteError, destination(), std::move(cause), errors_.lastBytes(),
                          location);
    }

    void start(const std::source_location& location) {
        int ends[2];
        if (::pipe2(ends, O_CLOEXEC) != 0) {
            const int error = errno;
            throw FileFailure(failureCodeFromErrno(error), destination(), describeErrno("pipe", error),
                              location);
        }
        if (const int error = errors_.open()) {
            ::close(ends[0]);
            ::close(ends[1]);
            throw FileFailure(failureCodeFromErrno(error), destination(), describeErrno("pipe", error),
                              location);
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // The read end becomes the command's standard input (dup2 clears
        // close-on-exec); both original ends close at exec.
        posix_spawn_file_actions_adddup2(&actions, ends[0], STDIN_FILENO);
        posix_spawn_file_actions_adddup2(&actions, errors_.commandEnd(), STDERR_FILENO);
        posix_spawnattr_t attributes;
        posix_spawnattr_init(&attributes);
        // The command gets the usual SIGPIPE action back.
        sigset_t defaults;
        sigemptyset(&defaults);
        sigaddset(&defaults, SIGPIPE);
        posix_spawnattr_setsigdefault(&attributes, &defaults);
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);

        std::string shell = Shell;
        std::string option = "-c";
        char* arguments[] = {shell.data(), option.data(), command_.data(), nullptr};
        pid_t child = 0;
        const int error = ::posix_spawn(&child, Shell, &actions, &attributes, arguments, environ);
        posix_spawn_file_actions_destroy(&actions);
        posix_spawnattr_destroy(&attributes);
        ::close(ends[0]);
        errors_.closeCommandEnd();
        if (error != 0) {
            ::close(ends[1]);
            errors_.close();
            throw FileFailure(failureCodeFromErrno(error), destination(), describeErrno("spawn", error),
                              location);
        }
        child_ = child;
        pipe_ = ends[1];
        open_ = true;
    }

    // After a failed write the job is over: the pipe is closed and the command
    // given a moment to end and say why (the program ends with the failure).
    void abandon() {
        open_ = false;
        ::close(pipe_);
        int status = 0;
        const MonotonicClock::TimePoint deadline = clock_.now() + AbandonedCommandWait;
        errors_.waitForExit(child_, status, [&] { return clock_.now() < deadline; });
        errors_.close();
    }

    static constexpr std::chrono::milliseconds AbandonedCommandWait{1000};

    std::string command_;
    const MonotonicClock& clock_;
    CommandErrorOutput errors_;
    int pipe_ = -1;
    pid_t child_ = -1;
    bool open_ = false;
};

// The file system a port owns, made before the port that writes through it.
struct OwnFileSystem {
    PosixFileSystem fileSystem;
};

// The file port together with the file system it writes through.
class OwningFilePrinterPort final : private OwnFileSystem, public FilePrinterPort {
public:
    OwningFilePrinterPort(std::string path, bool namedByUser, const MonotonicClock& clock)
        : FilePrinterPort(std::move(path), OwnFileSystem::fileSystem, namedByUser, clock) {}
};

}  // namespace

std::unique_ptr<PrinterPort> makePrinterPortFromEnvironment(const char* setting, FileSystem& fileSystem,
                                                            const MonotonicClock& clock) {
    if (setting == nullptr || *setting == '\0') {
        return std::make_unique<FilePrinterPort>(DefaultPrinterFileName, fileSystem, false, clock);
    }
    if (*setting == CommandPrefix) return std::make_unique<CommandPrinterPort>(setting + 1, clock);
    return std::make_unique<FilePrinterPort>(setting, fileSystem, true, clock);
}

std::unique_ptr<PrinterPort> makePrinterPortFromEnvironment(const char* setting,
                                                            const MonotonicClock& clock) {
    if (setting != nullptr && *setting == CommandPrefix)
        return std::make_unique<CommandPrinterPort>(setting + 1, clock);
    const bool unset = setting == nullptr || *setting == '\0';
    return std::make_unique<OwningFilePrinterPort>(unset ? DefaultPrinterFileName : setting, !unset, clock);
}

}  // namespace invoicedesk

#include "system/command_error_output.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

namespace invoicedesk {
namespace {

// How often a wait looks whether the command has ended while its standard
// error stays open and silent (a grandchild may hold it open for good).
constexpr int LookAgainMilliseconds = 50;
static_assert(LookAgainMilliseconds <= PrinterWaitSlice.count());
constexpr int WaitSliceMilliseconds = static_cast<int>(PrinterWaitSlice.count());

void closeEnd(int& end) {
    if (end >= 0) ::close(end);
    end = -1;
}

void makeNonBlocking(int fd) {
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0 && (flags & O_NONBLOCK) == 0) ::fcntl(fd, F_SETFL, flags | O_NONBLOCK);
}

// Passes the bytes on to the program's standard error; a standard error that
// cannot take them loses them, as the command's own writes would have.
void passOn(const char* bytes, std::size_t size) {
    while (size > 0) {
        const ssize_t count = ::write(STDERR_FILENO, bytes, size);
        if (count < 0 && errno == EINTR) continue;
        if (count <= 0) return;
        bytes += count;
        size -= static_cast<std::size_t>(count);
    }
}

}  // namespace

CommandErrorOutput::~CommandErrorOutput() { close(); }

int CommandErrorOutput::open() {
    close();
    kept_.clear();
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0) return errno;
    programEnd_ = ends[0];
    commandEnd_ = ends[1];
    // Only the program's end: the command's standard error stays blocking.
    makeNonBlocking(programEnd_);
    return 0;
}

void CommandErrorOutput::closeCommandEnd() { closeEnd(commandEnd_); }

void CommandErrorOutput::close() {
    closeEnd(programEnd_);
    closeEnd(commandEnd_);
}

bool CommandErrorOutput::readOnce() {
    if (programEnd_ < 0) return false;
    char buffer[4096];
    const ssize_t count = ::read(programEnd_, buffer, sizeof buffer);
    if (count > 0) {
        passOn(buffer, static_cast<std::size_t>(count));
        keep(buffer, static_cast<std::size_t>(count));
        return true;
    }
    if (count < 0 && errno == EINTR) return true;
    if (count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return false;
    // The end of the pipe (every writer has closed it), or a pipe that fails.
    closeEnd(programEnd_);
    return false;
}

void CommandErrorOutput::readAvailable() {
    while (readOnce()) {
    }
}

void CommandErrorOutput::keep(const char* bytes, std::size_t size) {
    kept_.append(bytes, size);
    if (kept_.size() > KeptBytes) kept_.erase(0, kept_.size() - KeptBytes);
}

int CommandErrorOutput::writeAll(int fd, std::string_view bytes, PrinterWait& wait) {
    makeNonBlocking(fd);
    while (!bytes.empty()) {
        const ssize_t count = ::write(fd, bytes.data(), bytes.size());
        if (count >= 0) {
            bytes.remove_prefix(static_cast<std::size_t>(count));
            if (count > 0) wait.taken();
            continue;
        }
        if (errno == EINTR) continue;
        if (errno != EAGAIN && errno != EWOULDBLOCK) return errno;
        // The command takes no more for now: perhaps it waits for its own
        // standard error to be read.
        pollfd waitFor[2] = {{fd, POLLOUT, 0}, {programEnd_, POLLIN, 0}};
        const nfds_t descriptors = programEnd_ >= 0 ? 2 : 1;
        const int ready = ::poll(waitFor, descriptors, WaitSliceMilliseconds);
        if (ready < 0 && errno != EINTR) return errno;
        if (descriptors == 2 && waitFor[1].revents != 0) readAvailable();
        if (!wait.goOn()) return ECANCELED;
    }
    return 0;
}

ExitWait CommandErrorOutput::waitForExit(pid_t child, int& status, const std::function<bool()>& goOn) {
    for (;;) {
        int childStatus = 0;
        const pid_t waited = ::waitpid(child, &childStatus, WNOHANG);
        if (waited == child) {
            readAvailable();
            status = childStatus;
            return ExitWait::Ended;
        }
        if (waited < 0) {
            if (errno == EINTR) continue;
            return ExitWait::Failed;
        }
        pollfd output{programEnd_, POLLIN, 0};
        // With no pipe left, poll of no descriptor only waits.
        if (::poll(&output, programEnd_ >= 0 ? 1 : 0, LookAgainMilliseconds) > 0) readAvailable();
        if (!goOn()) return ExitWait::GivenUp;
    }
}

}  // namespace invoicedesk

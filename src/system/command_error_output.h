#pragma once

#include <sys/types.h>

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "system/printer_wait.h"

namespace invoicedesk {

// How a wait for a command's end came out.
enum class ExitWait { Ended, GivenUp, Failed };

// The standard error of a printer command, read through a pipe of its own.
// Every byte read is passed on to the program's standard error at once, as if
// the command wrote there itself, and the last KeptBytes are kept for the
// run-time error box: a user who started the program from the desktop has no
// terminal to read `sh: 1: lp: not found` on.
//
// The pipe is read whenever the program waits on the command (a full input
// pipe, the end of the job), so a command that writes much to its standard
// error never blocks on it while the program blocks on the command.
class CommandErrorOutput {
public:
    static constexpr std::size_t KeptBytes = 2048;

    CommandErrorOutput() = default;
    ~CommandErrorOutput();
    CommandErrorOutput(const CommandErrorOutput&) = delete;
    CommandErrorOutput& operator=(const CommandErrorOutput&) = delete;

    // Makes a new pipe and forgets what an earlier one gave. Returns 0 or the
    // errno of the failure (both ends closed then).
    int open();
    // The end the command writes to: make it its standard error, then close
    // it here with closeCommandEnd once the command is started.
    int commandEnd() const { return commandEnd_; }
    void closeCommandEnd();
    // Closes both ends; what was kept stays.
    void close();

    // Reads what the command has written so far, without waiting.
    void readAvailable();
    // Writes all of `bytes` to `fd` (made non-blocking), reading this pipe
    // whenever `fd` is full; the wait for room goes in slices of at most
    // PrinterWaitSlice, `wait` told of each byte taken and asked after each
    // slice. Returns 0, the errno of the failed write, or ECANCELED when
    // `wait` gave the printer up.
    int writeAll(int fd, std::string_view bytes, PrinterWait& wait);
    // Waits for `child` to end, reading this pipe meanwhile and what is left
    // in it once the child has ended (a grandchild holding the pipe open is
    // not waited for). The wait goes in slices of at most PrinterWaitSlice;
    // after each `goOn` is asked, and when it says no the wait is given up
    // (`status` untouched). A failed waitpid: Failed, errno set.
    ExitWait waitForExit(pid_t child, int& status, const std::function<bool()>& goOn);

    // The last KeptBytes bytes the command wrote (fewer if it wrote fewer).
    const std::string& lastBytes() const { return kept_; }

private:
    // Reads once; false at the end of the pipe or when nothing more is there.
    bool readOnce();
    void keep(const char* bytes, std::size_t size);

    int programEnd_ = -1;
    int commandEnd_ = -1;
    std::string kept_;
};

}  // namespace invoicedesk

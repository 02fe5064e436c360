#pragma once

#include <memory>

#include "system/file_system.h"
#include "system/monotonic_clock.h"
#include "system/printer_port.h"

namespace invoicedesk {

// The printer destination named by `setting` (the value of the environment
// variable INVOICE_DESK_PRINTER or the printer setting file's, see
// printer_setting.h; null when neither names one):
//   - null or empty: "LPT1.prn" in the current directory, appended to (a
//     data file of the books folder: never through a link);
//   - "|command": a pipe to `/bin/sh -c command`, one command run per job;
//   - anything else: the path of a device (/dev/usb/lp0) or a file, appended
//     to; the user chose it, so it may be a link.
// A device or file is written through `fileSystem`, which must outlive the port.
//
// Every send is written through at once, unchanged and in order. The
// destination is opened at the first byte of a job (a job without bytes opens
// nothing); endJob closes it and, for a command, waits for the command and
// checks its exit status. Failures throw FileFailure: the destination cannot
// be opened: its errno's code (2, 5, ...); a failed write or a broken pipe:
// 101; a command that does not exit with status 0: 101.
//
// A command's standard error goes through a pipe of its own
// (CommandErrorOutput): passed on to the program's standard error, and the
// last 2 KB carried by a failure of its job (FileFailure::commandOutput).
//
// A broken pipe must not kill the program: the pipe port ignores SIGPIPE for
// the process when a job starts if it is still at its default action (main
// ignores it too).
//
// Opening a device or a FIFO does not block: one that does not open yet (a
// FIFO that nothing reads, a device not ready) is tried again in slices of
// PrinterWaitSlice, waited for as a write is (below).
//
// Writes to a device, a FIFO or a command do not block: what the destination
// does not take at once waits for room in slices of PrinterWaitSlice (the
// end of a command's job waits for it the same way), each slice told to the
// port's wait watcher (PrinterPort::WatchScope) with whether the destination
// has taken nothing for PrinterSilence, measured on `clock`. A watcher that
// gives the printer up ends the job as a failed write does: 101.
std::unique_ptr<PrinterPort> makePrinterPortFromEnvironment(const char* setting, FileSystem& fileSystem,
                                                            const MonotonicClock& clock = steadyClock());

// As above, with a port that owns a PosixFileSystem of its own.
std::unique_ptr<PrinterPort> makePrinterPortFromEnvironment(const char* setting,
                                                            const MonotonicClock& clock = steadyClock());

// The file the bytes go to when no destination is set.
inline constexpr const char* DefaultPrinterFileName = "LPT1.prn";
// The environment variable that names the destination.
inline constexpr const char* PrinterEnvironmentVariable = "INVOICE_DESK_PRINTER";

}  // namespace invoicedesk

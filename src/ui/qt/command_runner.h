#pragma once

#include <QMessageBox>
#include <functional>
#include <memory>

#include "data/data_files.h"
#include "system/file_failure.h"
#include "ui/ui.h"

class QWidget;

namespace invoicedesk {

// The one wrapper through which the Qt layer enters the core: every handler
// of every window and dialog, every set-up that reads a file. No exception
// leaves it, so none crosses a Qt event handler.
//
// After a normal return of the outermost command (not one run by an event
// that long work takes in, DataFiles::commandsUnderWay) the printer job, if
// one is open, is ended and `files.failureNotes` cleared. A FileFailure ends the program: the run-time
// error box (stop icon, OK as its default button, no owner, titled "Invoice
// Desk"; its details say why: failureDetails), the same line with the file
// name and the cause on standard error, and then the process ends at once
// with the failure code as exit status, without returning into the
// interrupted command or its nested loops. From the failure on (the box is
// up) runCommand enters the core no more (DataFiles::endingWithFailure) and a
// window whose paint failed is not repainted, so one failure shows one box. Any other exception is a fault of the program: it is written
// to standard error and the program aborts.
void runCommand(DataFiles& files, const std::function<void()>& command);

// As runCommand, for a handler of the view of `model`: the prompts and boxes
// it opens belong to that window (Ui::commandWindow), and afterwards the view
// is closed when the model has asked for it (a dialog is done, a window
// closed).
void runWindowCommand(DataFiles& files, Ui& ui, WindowModel& model, QWidget& view,
                      const std::function<void()>& handler);

// The box shown for `failure`: "Runtime error %d at %04X:%04X.", with
// failureDetails(failure, notes) as its detailed text.
std::unique_ptr<QMessageBox> makeRuntimeErrorBox(const FileFailure& failure, const FailureNotes& notes = {});

// Shows the box, writes the line (and the notes) and ends the process with
// the failure code.
[[noreturn]] void endProgramWithFailure(const FileFailure& failure, const FailureNotes& notes = {});

}  // namespace invoicedesk

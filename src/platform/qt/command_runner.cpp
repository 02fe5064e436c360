/*
 * Runs user commands inside one boundary that lets no exception travel on into Qt's event loop. A
 * FileFailure is reported and ends the process with the failure's own code; any other exception
 * aborts it. runWindowCommand adds the owning window around a command and closes the view
 * afterwards if the model asked for that.
 */
#include "platform/qt/command_runner.h"

#include <QDialog>
#include <QWidget>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <source_location>

#include "platform/qt/codec.h"

namespace invoicedesk {
namespace {

[[noreturn]] void abortOnFault(const char* what) {
    std::fprintf(stderr, "Invoice Desk: internal fault: %s\n", what);
    std::fflush(stderr);
    std::abort();
}

void closeView(QWidget& view) {
    if (auto* dialog = qobject_cast<QDialog*>(&view)) {
        // close() on a QDialog goes through reject(); done() ends it with Accepted instead.
        dialog->done(QDialog::Accepted);
    } else {
        view.close();
    }
}

}  // namespace

std::unique_ptr<QMessageBox> makeRuntimeErrorBox(const FileFailure& failure) {
    auto box = std::make_unique<QMessageBox>(QMessageBox::Critical, QString(),
                                             fromWindows1252(failure.boxText()), QMessageBox::Ok, nullptr);
    box->setTextFormat(Qt::PlainText);
    box->setWindowModality(Qt::ApplicationModal);
    return box;
}

void endProgramWithFailure(const FileFailure& failure) {
    // The line first, so that it is there even if the box cannot be shown:
    // what() is the box text followed by the file and the cause.
    std::fprintf(stderr, "%s\n", failure.what());
    std::fflush(stderr);
    makeRuntimeErrorBox(failure)->exec();
    std::fflush(stdout);
    std::fflush(stderr);
    // _Exit runs no destructors or exit handlers and need not flush streams, hence the flushes
    // above.
    std::_Exit(failure.code());
}

void runCommand(DataFiles& files, const std::function<void()>& command) {
    try {
        command();
        // Inside the try, so a FileFailure while ending the print job is handled like one from the
        // command. A command that throws never gets here.
        files.printerPort.endJob(std::source_location::current());
    } catch (const FileFailure& failure) {
        endProgramWithFailure(failure);
    } catch (const std::exception& fault) {
        abortOnFault(fault.what());
    } catch (...) {
        abortOnFault("an unknown exception");
    }
}

void runWindowCommand(DataFiles& files, Ui& ui, WindowModel& model, QWidget& view,
                      const std::function<void()>& handler) {
    {
        // The inner block ends this scope before the view is closed, so the window is no longer
        // the owner by then.
        const Ui::CommandWindowScope owner(ui, model);
        runCommand(files, handler);
    }
    // Checked only after the handler has returned, so a view is not closed while its own handler
    // is still running.
    if (model.closeRequested()) closeView(view);
}

}  // namespace invoicedesk

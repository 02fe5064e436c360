#include "ui/qt/command_runner.h"

#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QWidget>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <source_location>

#include "ui/message_texts.h"
#include "ui/qt/codec.h"

namespace invoicedesk {
namespace {

[[noreturn]] void abortOnFault(const char* what) {
    std::fprintf(stderr, "Invoice Desk: internal fault: %s\n", what);
    std::fflush(stderr);
    std::abort();
}

void closeView(QWidget& view) {
    if (auto* dialog = qobject_cast<QDialog*>(&view)) {
        dialog->done(QDialog::Accepted);
    } else {
        view.close();
    }
}

}  // namespace

std::unique_ptr<QMessageBox> makeRuntimeErrorBox(const FileFailure& failure, const FailureNotes& notes) {
    auto box = std::make_unique<QMessageBox>(QMessageBox::Critical, fromWindows1252(UntitledBoxCaption),
                                             fromWindows1252(failure.boxText()), QMessageBox::Ok, nullptr);
    box->setTextFormat(Qt::PlainText);
    box->setWindowModality(Qt::ApplicationModal);
    // Started from the desktop, the user has no terminal to read why.
    box->setDetailedText(fromWindows1252(failureDetails(failure, notes)));
    // The details add a button of their own; Enter means OK even while that
    // button has the focus.
    box->setDefaultButton(QMessageBox::Ok);
    for (QPushButton* button : box->findChildren<QPushButton*>()) {
        if (button != box->button(QMessageBox::Ok)) button->setAutoDefault(false);
    }
    return box;
}

void endProgramWithFailure(const FileFailure& failure, const FailureNotes& notes) {
    // A window whose paint failed is not painted again while the box is up:
    // its paint would run inside itself. (No other paint enters the core any
    // more: runCommand.)
    for (QWidget* widget : QApplication::allWidgets()) {
        if (widget->testAttribute(Qt::WA_WState_InPaintEvent)) widget->window()->setUpdatesEnabled(false);
    }
    // The line first, so that it is there even if the box cannot be shown:
    // what() is the box text followed by the file and the cause. A printer
    // command's own words are on standard error already.
    std::fprintf(stderr, "%s\n", failure.what());
    if (notes.archivedInvoice)
        std::fprintf(stderr, "%s\n", archivedInvoiceNote(*notes.archivedInvoice).c_str());
    std::fflush(stderr);
    makeRuntimeErrorBox(failure, notes)->exec();
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(failure.code());
}

void runCommand(DataFiles& files, const std::function<void()>& command) {
    if (files.endingWithFailure) return;
    try {
        // A repaint taken while a print waits between its copies must not end
        // the print's job or forget what it has archived.
        ++files.commandsUnderWay;
        command();
        --files.commandsUnderWay;
        if (files.commandsUnderWay == 0) {
            files.printerPort.endJob(std::source_location::current());
            files.failureNotes = {};
        }
    } catch (const FileFailure& failure) {
        files.endingWithFailure = true;
        endProgramWithFailure(failure, files.failureNotes);
    } catch (const std::exception& fault) {
        abortOnFault(fault.what());
    } catch (...) {
        abortOnFault("an unknown exception");
    }
}

void runWindowCommand(DataFiles& files, Ui& ui, WindowModel& model, QWidget& view,
                      const std::function<void()>& handler) {
    {
        const Ui::CommandWindowScope owner(ui, model);
        runCommand(files, handler);
    }
    if (model.closeRequested()) closeView(view);
}

}  // namespace invoicedesk

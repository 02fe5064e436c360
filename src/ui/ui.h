#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "system/work_progress.h"
#include "ui/dialog_template.h"

namespace invoicedesk {

enum class MessageIcon { None, Exclamation, Question, Stop, Information };
enum class MessageButtons { Ok, YesNo, YesNoCancel };  // Yes is the default of Yes/No/Cancel
enum class Answer { Ok, Yes, No, Cancel };
enum class DialogResult { Ok, Cancel };

// Why a field refuses the dialog's OK: the box shown (exclamation icon, OK),
// after which the field's whole text is selected and focused.
struct FieldRefusal {
    std::string text;     // "Invalid character"
    std::string caption;  // "Data error"
};

// One entry field of a template-built dialog, in creation order; bound to the
// slot of the field buffer with the same index.
struct DialogField {
    int controlId = 0;
    std::size_t maxLength = 50;
    // Asked on OK in creation order; the first refusal keeps the dialog open.
    std::function<std::optional<FieldRefusal>(std::string_view text)> check;
};

// Texts exchanged with a dialog's fields, one slot a field.
using FieldBuffer = std::vector<std::string>;

// The state of a window that lives beside the main window (invoice entry,
// invoice view) or of a modal window with handlers of its own (the delete
// dialog). The core owns the model; the Qt view draws it and forwards input.
class WindowModel {
public:
    virtual ~WindowModel() = default;

    // The view closes itself once the handler that asked for it has returned.
    void requestClose() { closeRequested_ = true; }
    bool closeRequested() const { return closeRequested_; }

private:
    bool closeRequested_ = false;
};

// How the commands ask and tell the user. Every prompt, box and dialog is
// modal for the whole application, and belongs to the window whose command
// opened it: the window that commandWindow() names, or the main window.
class Ui {
public:
    virtual ~Ui() = default;

    // Names the window whose command runs for as long as the scope lives (the
    // view of the window sets it around each of its handlers); the previous
    // one comes back at its end. `ui` and `window` must outlive the scope.
    class CommandWindowScope {
    public:
        CommandWindowScope(Ui& ui, const WindowModel& window)
            : ui_(ui), previous_(std::exchange(ui.commandWindow_, &window)) {}
        ~CommandWindowScope() { ui_.commandWindow_ = previous_; }
        CommandWindowScope(const CommandWindowScope&) = delete;
        CommandWindowScope& operator=(const CommandWindowScope&) = delete;

    private:
        Ui& ui_;
        const WindowModel* previous_;
    };

    // The window whose command is running; null while a command of the main
    // window runs.
    const WindowModel* commandWindow() const { return commandWindow_; }

    // The single-value prompt: `buffer` is the initial text; OK stores what was
    // typed (at most capacity - 1 characters), Cancel keeps the buffer.
    virtual DialogResult prompt(std::string_view caption, std::string_view promptText, std::string& buffer,
                                std::size_t capacity) = 0;

    virtual Answer messageBox(std::string_view text, std::string_view caption, MessageIcon icon,
                              MessageButtons buttons) = 0;

    // A dialog built from `dialog`, its edit fields driven by `fields` and
    // exchanging their texts with `buffer` (copied in only on OK).
    virtual DialogResult runFieldDialog(const DialogTemplate& dialog, const std::vector<DialogField>& fields,
                                        FieldBuffer& buffer) = 0;

    // A modal window with handlers of its own (the delete dialog); returns when
    // it is closed.
    virtual void runModalWindow(const std::shared_ptr<WindowModel>& window) = 0;

    // The progress of a long piece of work (printing copies, the report)
    // under `caption`, from now until the object returned is destroyed: once
    // the work has run for half a second, an application-modal dialog shows
    // the step in hand, a bar and Cancel. The user's input is taken only
    // inside the object's calls.
    virtual std::unique_ptr<WorkProgress> startWork(std::string_view caption) = 0;

    // Opens a modeless window beside the main window and returns at once.
    virtual void openWindow(const std::shared_ptr<WindowModel>& window) = 0;
    // Brings an open modeless window to the front.
    virtual void raiseWindow(WindowModel& window) = 0;

private:
    const WindowModel* commandWindow_ = nullptr;
};

}  // namespace invoicedesk

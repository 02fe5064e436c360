#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "system/monotonic_clock.h"
#include "ui/ui.h"

namespace invoicedesk::testing {

// A user for tests: answers every prompt, box and dialog from a queue and
// records everything shown. An unexpected question (or an answer of the wrong
// kind at the front of the queue) throws ScriptError, failing the test.
class ScriptedUser final : public Ui {
public:
    struct Shown {
        enum class Kind { Prompt, MessageBox, FieldDialog, ModalWindow, Window, Raise } kind;
        std::string caption;
        std::string text;          // prompt text or box text; template name for dialogs
        std::string initialText;   // prompts: the buffer's text when it opened
        std::size_t capacity = 0;  // prompts
        MessageIcon icon = MessageIcon::None;
        MessageButtons buttons = MessageButtons::Ok;
        // The window whose command opened it (Ui::commandWindow); null for
        // the main window.
        const WindowModel* owner = nullptr;
    };

    struct ScriptError : std::runtime_error {
        using std::runtime_error::runtime_error;
    };

    // Prompts. OK on a text that the real prompt refuses (isStorablePromptText)
    // records its box "Invalid character" / "Data error" (answered by itself),
    // and the next queued prompt step acts on the same prompt.
    void type(std::string text);  // replaces the entry's text, then OK
    void acceptPrompt();          // OK without a change
    void cancelPrompt();
    // Message boxes.
    void answer(Answer answer);
    // Field dialogs: each given text replaces its slot's text in the dialog
    // (nullopt keeps it), then OK; a refusal shows its box (recorded, answered
    // by itself) and the next queued dialog step acts on the same dialog.
    void fillDialog(std::vector<std::optional<std::string>> texts);
    void cancelDialog();
    // Modal windows: the step is run with the window model; it must end by
    // asking the window to close.
    void actInWindow(std::function<void(WindowModel&)> step);

    // Long work (startWork): every call of its progress is recorded; by
    // default each goes on. A stop, once chosen, holds for the rest of the
    // work, as the dialog's Cancel does.
    struct ProgressCall {
        enum class Kind { Start, Step, Wait, End } kind;
        std::string caption;  // the work's
        std::string text;     // steps: the step's text; waits: PrinterWaitingText when silent
        int done = 0;
        int total = 0;
        bool silent = false;  // waits
    };
    // The n-th step call counted over the whole run (1-based) answers stop.
    void stopAtStep(int n) { stopAtStep_ = n; }
    // The first wait call that is silent answers give up.
    void giveUpWhenSilent() { giveUpWhenSilent_ = true; }
    // Every wait call moves `clock` on by `by` (a printer command that waits
    // in real slices, on a test clock).
    void moveClockOnEachWait(ManualClock& clock, std::chrono::milliseconds by) {
        waitClock_ = &clock;
        waitStep_ = by;
    }
    const std::vector<ProgressCall>& progressCalls() const { return progressCalls_; }
    // The step calls alone.
    int stepCalls() const;
    bool anySilentWait() const;

    const std::vector<Shown>& shown() const { return shown_; }
    const std::vector<std::shared_ptr<WindowModel>>& openedWindows() const { return opened_; }
    bool finished() const { return script_.empty(); }
    // Captions and texts of the boxes shown, in order.
    std::vector<std::string> boxTexts() const;

    DialogResult prompt(std::string_view caption, std::string_view promptText, std::string& buffer,
                        std::size_t capacity) override;
    Answer messageBox(std::string_view text, std::string_view caption, MessageIcon icon,
                      MessageButtons buttons) override;
    DialogResult runFieldDialog(const DialogTemplate& dialog, const std::vector<DialogField>& fields,
                                FieldBuffer& buffer) override;
    void runModalWindow(const std::shared_ptr<WindowModel>& window) override;
    std::unique_ptr<WorkProgress> startWork(std::string_view caption) override;
    void openWindow(const std::shared_ptr<WindowModel>& window) override;
    void raiseWindow(WindowModel& window) override;

private:
    class Progress;

    struct PromptStep {
        std::optional<std::string> text;
        bool ok = true;
    };
    struct BoxStep {
        Answer answer;
    };
    struct DialogStep {
        std::vector<std::optional<std::string>> texts;
        bool ok = true;
    };
    struct WindowStep {
        std::function<void(WindowModel&)> act;
    };
    using Step = std::variant<PromptStep, BoxStep, DialogStep, WindowStep>;

    // Keeps what was shown, with the window that owns it.
    void record(Shown shown);
    template <typename T>
    T take(std::string_view what);

    std::vector<ProgressCall> progressCalls_;
    int stepsSeen_ = 0;
    int stopAtStep_ = 0;
    bool giveUpWhenSilent_ = false;
    ManualClock* waitClock_ = nullptr;
    std::chrono::milliseconds waitStep_{0};

    std::deque<Step> script_;
    std::vector<Shown> shown_;
    std::vector<std::shared_ptr<WindowModel>> opened_;
};

}  // namespace invoicedesk::testing

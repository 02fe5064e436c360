/*
 * Stands in for a person at the screen: tests queue steps in advance, and each question the
 * program asks is first recorded in shown_ and then answered from the front of script_. Steps are
 * used in strict order, so the queue must follow the order of the questions. Long work runs beside
 * this: startWork hands out a Progress that writes its calls to progressCalls_ and answers from
 * the settings for stopping and giving up, not from the queue.
 */
#include "support/scripted_user.h"

#include <string_view>
#include <utility>

#include "ui/prompt_text.h"

namespace invoicedesk::testing {
namespace {

// The box of the real prompt when OK is refused.
constexpr std::string_view PromptRefusalText = "Invalid character";
constexpr std::string_view PromptRefusalCaption = "Data error";

}  // namespace

// Records each call in the user's list and answers as scripted.
class ScriptedUser::Progress final : public WorkProgress {
public:
    Progress(ScriptedUser& user, std::string caption) : user_(user), caption_(std::move(caption)) {
        user_.progressCalls_.push_back({ProgressCall::Kind::Start, caption_, {}, 0, 0, false});
    }
    // The end is recorded on destruction, so it also appears when an exception unwinds the work.
    // The user must still exist then.
    ~Progress() override {
        user_.progressCalls_.push_back({ProgressCall::Kind::End, caption_, {}, 0, 0, false});
    }

    bool goOn(const WorkStep& step) override {
        user_.progressCalls_.push_back(
            {ProgressCall::Kind::Step, caption_, std::string(step.text), step.done, step.total, false});
        ++user_.stepsSeen_;
        // stepsSeen_ runs on across works: with a stop at 3 and a first work of 2 steps, the
        // second work stops at its first step. stopped_ belongs to this work and holds the answer
        // even if the setting changes later.
        if (user_.stopAtStep_ > 0 && user_.stepsSeen_ >= user_.stopAtStep_) stopped_ = true;
        return !stopped_;
    }

    bool keepWaiting(bool silent) override {
        user_.progressCalls_.push_back({ProgressCall::Kind::Wait, caption_,
                                        silent ? std::string(PrinterWaitingText) : std::string(), 0, 0,
                                        silent});
        if (user_.waitClock_ != nullptr) user_.waitClock_->advance(user_.waitStep_);
        return !(silent && user_.giveUpWhenSilent_);
    }

private:
    ScriptedUser& user_;
    std::string caption_;
    bool stopped_ = false;
};

std::unique_ptr<WorkProgress> ScriptedUser::startWork(std::string_view caption) {
    return std::make_unique<Progress>(*this, std::string(caption));
}

int ScriptedUser::stepCalls() const {
    int count = 0;
    for (const ProgressCall& call : progressCalls_) count += call.kind == ProgressCall::Kind::Step ? 1 : 0;
    return count;
}

bool ScriptedUser::anySilentWait() const {
    for (const ProgressCall& call : progressCalls_) {
        if (call.kind == ProgressCall::Kind::Wait && call.silent) return true;
    }
    return false;
}

// An empty text is still a replacement and clears the entry; acceptPrompt queues nullopt, which
// leaves the entry as it was.
void ScriptedUser::type(std::string text) { script_.push_back(PromptStep{std::move(text), true}); }
void ScriptedUser::acceptPrompt() { script_.push_back(PromptStep{std::nullopt, true}); }
void ScriptedUser::cancelPrompt() { script_.push_back(PromptStep{std::nullopt, false}); }
void ScriptedUser::answer(Answer answer) { script_.push_back(BoxStep{answer}); }
void ScriptedUser::fillDialog(std::vector<std::optional<std::string>> texts) {
    script_.push_back(DialogStep{std::move(texts), true});
}
void ScriptedUser::cancelDialog() { script_.push_back(DialogStep{{}, false}); }
void ScriptedUser::actInWindow(std::function<void(WindowModel&)> step) {
    script_.push_back(WindowStep{std::move(step)});
}

std::vector<std::string> ScriptedUser::boxTexts() const {
    std::vector<std::string> texts;
    for (const Shown& s : shown_) {
        if (s.kind == Shown::Kind::MessageBox) texts.push_back(s.caption + ": " + s.text);
    }
    return texts;
}

void ScriptedUser::record(Shown shown) {
    shown.owner = commandWindow();
    shown_.push_back(std::move(shown));
}

// A step of the wrong kind stays in the queue when this throws. A matching one is removed before
// the caller acts on it, so questions asked while it runs take the steps after it.
template <typename T>
T ScriptedUser::take(std::string_view what) {
    if (script_.empty()) throw ScriptError("unexpected " + std::string(what) + " with nothing scripted");
    if (!std::holds_alternative<T>(script_.front())) {
        throw ScriptError("unexpected " + std::string(what) + ": the script expects another kind of step");
    }
    T step = std::get<T>(std::move(script_.front()));
    script_.pop_front();
    return step;
}

DialogResult ScriptedUser::prompt(std::string_view caption, std::string_view promptText, std::string& buffer,
                                  std::size_t capacity) {
    record({Shown::Kind::Prompt, std::string(caption), std::string(promptText), buffer, capacity,
            MessageIcon::None, MessageButtons::Ok});
    // The entry starts with the buffer's text; each step replaces it (or not)
    // and presses OK or Cancel. OK on a text the real prompt refuses shows its
    // box, and the next prompt step acts on the same prompt.
    std::string entry = buffer;
    for (;;) {
        PromptStep step = take<PromptStep>("prompt \"" + std::string(caption) + "\"");
        if (!step.ok) return DialogResult::Cancel;
        if (step.text) {
            entry = *step.text;
            // The capacity counts one place beyond the text: with 10, at most 9 characters stay. A
            // capacity of 0 sets no limit.
            if (capacity > 0 && entry.size() > capacity - 1) entry.resize(capacity - 1);
        }
        if (isStorablePromptText(entry)) break;
        // Recorded directly, not through messageBox, so no queued box answer is used up. The entry
        // survives the refusal, so an acceptPrompt next would be refused again.
        record({Shown::Kind::MessageBox,
                std::string(PromptRefusalCaption),
                std::string(PromptRefusalText),
                {},
                0,
                MessageIcon::Exclamation,
                MessageButtons::Ok});
    }
    // Reached only with an accepted text; Cancel leaves the caller's buffer as it was, even after
    // refusals.
    buffer = entry;
    return DialogResult::Ok;
}

Answer ScriptedUser::messageBox(std::string_view text, std::string_view caption, MessageIcon icon,
                                MessageButtons buttons) {
    record({Shown::Kind::MessageBox, std::string(caption), std::string(text), {}, 0, icon, buttons});
    // The value of a scripted answer does not matter here. One meant for a later question is used
    // up if an OK box comes first, so such a box needs its own answer queued before it.
    if (buttons == MessageButtons::Ok) {
        // A box with OK alone has one answer; take a scripted one if it is next.
        if (!script_.empty() && std::holds_alternative<BoxStep>(script_.front())) script_.pop_front();
        return Answer::Ok;
    }
    return take<BoxStep>("message box \"" + std::string(caption) + "\"").answer;
}

DialogResult ScriptedUser::runFieldDialog(const DialogTemplate& dialog,
                                          const std::vector<DialogField>& fields, FieldBuffer& buffer) {
    record({Shown::Kind::FieldDialog,
            dialog.caption,
            dialog.name,
            {},
            0,
            MessageIcon::None,
            MessageButtons::Ok});
    std::vector<std::string> texts(buffer.begin(), buffer.end());
    // One text per field: missing ones start empty and extra ones are dropped, so texts[i] exists
    // for each field below.
    texts.resize(fields.size());
    for (;;) {
        DialogStep step = take<DialogStep>("dialog \"" + dialog.name + "\"");
        if (!step.ok) return DialogResult::Cancel;
        for (std::size_t i = 0; i < step.texts.size() && i < texts.size(); ++i) {
            if (step.texts[i]) {
                texts[i] = *step.texts[i];
                if (texts[i].size() > fields[i].maxLength) texts[i].resize(fields[i].maxLength);
            }
        }
        bool refused = false;
        for (std::size_t i = 0; i < fields.size(); ++i) {
            if (!fields[i].check) continue;
            // The first refusal ends the checks, so one OK shows at most one box even if several
            // fields are wrong.
            if (auto refusal = fields[i].check(texts[i])) {
                record({Shown::Kind::MessageBox,
                        refusal->caption,
                        refusal->text,
                        {},
                        0,
                        MessageIcon::Exclamation,
                        MessageButtons::Ok});
                refused = true;
                break;
            }
        }
        if (refused) continue;
        // The caller's buffer changes only here; texts edited before a refusal carry over to the
        // next dialog step.
        buffer.assign(texts.begin(), texts.end());
        return DialogResult::Ok;
    }
}

void ScriptedUser::runModalWindow(const std::shared_ptr<WindowModel>& window) {
    record({Shown::Kind::ModalWindow, {}, {}, {}, 0, MessageIcon::None, MessageButtons::Ok});
    // A window that already asks to close takes no step. Otherwise steps run until one makes it
    // ask, and a script that ends sooner throws ScriptError.
    while (!window->closeRequested()) {
        WindowStep step = take<WindowStep>("modal window");
        step.act(*window);
    }
}

void ScriptedUser::openWindow(const std::shared_ptr<WindowModel>& window) {
    record({Shown::Kind::Window, {}, {}, {}, 0, MessageIcon::None, MessageButtons::Ok});
    // Returns at once with no step taken; the shared pointer keeps the window alive for the test
    // to reach through openedWindows.
    opened_.push_back(window);
}

void ScriptedUser::raiseWindow(WindowModel&) {
    record({Shown::Kind::Raise, {}, {}, {}, 0, MessageIcon::None, MessageButtons::Ok});
}

}  // namespace invoicedesk::testing

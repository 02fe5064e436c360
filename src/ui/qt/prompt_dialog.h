#pragma once

#include <QDialog>
#include <cstddef>
#include <string>
#include <string_view>

class QLabel;
class QLineEdit;
class QPushButton;

namespace invoicedesk {

// True when `text` may be stored by a prompt: every character has a
// Windows-1252 byte and its bytes pass the core rule (ui/prompt_text.h:
// no control byte, no mark byte, no byte the code page leaves undefined).
bool isStorablePromptText(const QString& text);

// The single-value prompt: the caption as title, the prompt line above one
// entry field that takes at most capacity - 1 characters, OK (the default,
// Enter) and Cancel (Escape). OK is refused while the text is not storable:
// the box "Invalid character" / "Data error" (exclamation, OK), then the
// entry's text is selected. Modal for the whole application.
class PromptDialog final : public QDialog {
    Q_OBJECT
public:
    PromptDialog(std::string_view caption, std::string_view prompt, std::string_view initialText,
                 std::size_t capacity, QWidget* owner);

    // The entry's text in Windows-1252, at most capacity - 1 bytes: what OK stores.
    std::string text() const;

    QLineEdit* entry() const { return entry_; }
    QPushButton* okButton() const { return okButton_; }
    QPushButton* cancelButton() const { return cancelButton_; }

    void accept() override;

private:
    std::size_t limit_;
    QLabel* promptLine_;
    QLineEdit* entry_;
    QPushButton* okButton_;
    QPushButton* cancelButton_;
};

// Runs a prompt for `buffer`: OK stores the typed text, Cancel keeps it.
bool runPrompt(QWidget* owner, std::string_view caption, std::string_view prompt, std::string& buffer,
               std::size_t capacity);

}  // namespace invoicedesk

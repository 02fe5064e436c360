/*
 * Asks for one line of text and hands it back as Windows-1252 bytes. runPrompt() builds the
 * dialog, runs it and writes the caller's buffer only after acceptance. The OK button leads to
 * accept(), which closes the dialog only for storable text, so text() is then read from an entry
 * that has passed the check.
 */
#include "ui/qt/prompt_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QList>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/message_texts.h"
#include "ui/prompt_text.h"
#include "ui/qt/codec.h"
#include "ui/qt/message_box.h"

namespace invoicedesk {
namespace {

// The entry is wide enough for this many average characters.
constexpr int EntryWidthInChars = 36;

}  // namespace

// The inner isStorablePromptText() call passes bytes, not a QString, so it picks the core overload
// and does not recurse.
bool isStorablePromptText(const QString& text) {
    // A character without a byte would be stored as "?": refused before the
    // byte rule, which sees the encoded text only.
    return isWindows1252(text) && isStorablePromptText(toWindows1252(text));
}

// A capacity of 21 gives a limit of 20. Zero is handled apart because the unsigned subtraction
// would wrap round to a huge limit.
PromptDialog::PromptDialog(std::string_view caption, std::string_view prompt, std::string_view initialText,
                           std::size_t capacity, QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                         Qt::WindowCloseButtonHint),
      limit_(capacity > 0 ? capacity - 1 : 0),
      promptLine_(new QLabel(fromWindows1252(prompt), this)),
      entry_(new QLineEdit(this)),
      okButton_(new QPushButton(tr("OK"), this)),
      cancelButton_(new QPushButton(tr("Cancel"), this)) {
    setObjectName(QStringLiteral("PromptDialog"));
    setWindowTitle(fromWindows1252(caption));
    setWindowModality(Qt::ApplicationModal);

    promptLine_->setTextFormat(Qt::PlainText);
    entry_->setMaxLength(static_cast<int>(limit_));
    // The entry cuts an initial text longer than limit_, so OK without any typing can still
    // shorten the caller's buffer.
    entry_->setText(fromWindows1252(initialText));
    entry_->selectAll();
    entry_->setMinimumWidth(entry_->fontMetrics().averageCharWidth() * EntryWidthInChars);
    okButton_->setDefault(true);
    connect(okButton_, &QPushButton::clicked, this, &PromptDialog::accept);
    connect(cancelButton_, &QPushButton::clicked, this, &PromptDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(okButton_);
    buttons->addWidget(cancelButton_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(promptLine_);
    layout->addWidget(entry_);
    layout->addLayout(buttons);
    // The dialog follows the layout's size hint and cannot be resized by the user; a longer prompt
    // line makes it wider.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    entry_->setFocus(Qt::OtherFocusReason);
}

std::string PromptDialog::text() const {
    std::string bytes = toWindows1252(entry_->text());
    if (bytes.size() > limit_) bytes.resize(limit_);
    return bytes;
}

void PromptDialog::accept() {
    if (!isStorablePromptText(entry_->text())) {
        runMessageBox(this, InvalidCharacterText, DataErrorCaption, MessageIcon::Exclamation,
                      MessageButtons::Ok);
        // Returning without QDialog::accept() keeps exec() running with the typed text intact, and
        // the selection lets the next keystroke replace it.
        entry_->selectAll();
        entry_->setFocus(Qt::OtherFocusReason);
        return;
    }
    QDialog::accept();
}

bool runPrompt(QWidget* owner, std::string_view caption, std::string_view prompt, std::string& buffer,
               std::size_t capacity) {
    PromptDialog dialog(caption, prompt, buffer, capacity, owner);
    if (dialog.exec() != QDialog::Accepted) return false;
    buffer = dialog.text();
    return true;
}

}  // namespace invoicedesk

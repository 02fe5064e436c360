/*
 * Binds the edit controls of a template dialog to numbered text slots. The base constructor has
 * built the controls before this one looks them up, so fields_ and edits_ stay parallel and one
 * index serves a field, its edit and its slot. OK takes one snapshot of the texts, runs the checks
 * over it and accepts when none refuses.
 */
#include "ui/qt/field_dialog.h"

#include <stdexcept>

#include "ui/qt/bounded_line_edit.h"
#include "ui/qt/codec.h"
#include "ui/qt/message_box.h"

namespace invoicedesk {

FieldDialog::FieldDialog(const DialogTemplate& dialogTemplate, const std::vector<DialogField>& fields,
                         const FieldBuffer& initialTexts, QWidget* owner)
    : TemplateDialog(dialogTemplate, owner), fields_(fields) {
    for (std::size_t i = 0; i < fields_.size(); ++i) {
        auto* edit = controlAs<BoundedLineEdit>(fields_[i].controlId);
        if (!edit) {
            throw std::logic_error("dialog \"" + dialogTemplate.name + "\" has no edit control " +
                                   std::to_string(fields_[i].controlId));
        }
        edit->setMaxLength(static_cast<int>(fields_[i].maxLength));
        if (i < initialTexts.size()) {
            edit->setText(fromWindows1252(initialTexts[i]));
            // A loaded text wider than the field shows its beginning, as a
            // field without horizontal scrolling does.
            edit->setCursorPosition(0);
        }
        edits_.push_back(edit);
    }
}

FieldBuffer FieldDialog::texts() const {
    FieldBuffer result;
    for (std::size_t i = 0; i < edits_.size(); ++i) {
        std::string text = toWindows1252(edits_[i]->text());
        // Holds the byte limit whatever length the encoder returns: with maxLength 50, a 53-byte
        // text loses its last three bytes.
        if (text.size() > fields_[i].maxLength) text.resize(fields_[i].maxLength);
        result.push_back(std::move(text));
    }
    return result;
}

void FieldDialog::handleCommand(int id) {
    // OK must not reach the base class before the checks, because the base accepts at once.
    if (id != OkCommand) {
        TemplateDialog::handleCommand(id);
        return;
    }
    const FieldBuffer current = texts();
    for (std::size_t i = 0; i < fields_.size(); ++i) {
        // A field without a check takes any text; calling an empty std::function would throw.
        if (!fields_[i].check) continue;
        if (const auto refusal = fields_[i].check(current[i])) {
            runMessageBox(this, refusal->text, refusal->caption, MessageIcon::Exclamation,
                          MessageButtons::Ok);
            edits_[i]->selectAll();
            edits_[i]->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
    accept();
}

}  // namespace invoicedesk

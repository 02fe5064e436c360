#pragma once

#include <vector>

#include "ui/qt/template_dialog.h"
#include "ui/ui.h"

namespace invoicedesk {

class BoundedLineEdit;

// A template dialog whose edit fields exchange their texts with a field
// buffer (Ui::runFieldDialog). Each field shows its slot's text and takes at
// most its maxLength characters, and no more than fits its visible width.
// OK asks the fields' checks in creation order; the first refusal shows its
// box (exclamation, OK), then selects that field's whole text and focuses it,
// and the dialog stays open. Cancel never checks.
class FieldDialog final : public TemplateDialog {
    Q_OBJECT
public:
    // `fields` must outlive the dialog. Slot i of `initialTexts` goes to field i.
    FieldDialog(const DialogTemplate& dialogTemplate, const std::vector<DialogField>& fields,
                const FieldBuffer& initialTexts, QWidget* owner);

    // The fields' texts (at most maxLength bytes each), in field order; what
    // OK stores into the buffer.
    FieldBuffer texts() const;
    BoundedLineEdit* edit(std::size_t field) const { return edits_.at(field); }

protected:
    void handleCommand(int id) override;

private:
    const std::vector<DialogField>& fields_;
    std::vector<BoundedLineEdit*> edits_;
};

}  // namespace invoicedesk

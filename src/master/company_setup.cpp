#include "master/company_setup.h"

#include "master/filtered_field.h"
#include "master/master_dialog_fields.h"
#include "master/po_box.h"
#include "resources/dialog_templates.h"
#include "resources/master_control_ids.h"
#include "ui/message_texts.h"

namespace invoicedesk {

std::vector<DialogField> setupFieldsOf() {
    namespace ids = setup_ids;
    namespace slot = setup_slot;
    // Each field at its line's slot: the line numbers alone say which line
    // of the file a field of the dialog shows.
    std::vector<DialogField> fields(SetupLineCount);
    fields[slot::CompanyName] = filteredField(ids::CompanyName, AllowedSet::GeneralChars);
    fields[slot::PoBox] = filteredField(ids::PoBox, AllowedSet::GeneralChars);
    fields[slot::Address] = filteredField(ids::Address, AllowedSet::GeneralChars);
    fields[slot::City] = filteredField(ids::City, AllowedSet::GeneralChars);
    fields[slot::Tax] = filteredField(ids::Tax, AllowedSet::GeneralChars, WholeTextExamined, checkTaxRate);
    fields[slot::Comment] = filteredField(ids::Comment, AllowedSet::GeneralChars);
    return fields;
}

std::string setupConfirmation(const FieldBuffer& fields) {
    namespace slot = setup_slot;
    return nameAndAddressConfirmation(fields[slot::CompanyName], fields[slot::PoBox], fields[slot::Address],
                                      fields[slot::City]) +
           std::string(TaxLabel) + fields[slot::Tax] + std::string(CommentLabel) + fields[slot::Comment];
}

SetupLines setupLinesOf(const FieldBuffer& fields) {
    namespace slot = setup_slot;
    SetupLines lines;
    // Copies by index, so the buffer needs at least SetupLineCount entries.
    for (std::size_t i = 0; i < SetupLineCount; ++i) lines[i] = fields[i];
    // A line loaded from the file already holds its prefix and is kept as it is.
    const std::string& poBox = fields[slot::PoBox];
    if (!poBox.starts_with(PoBoxPrefix)) lines[slot::PoBox] = poBoxLine(poBox);
    return lines;
}

void runSetup(Ui& ui, DataFiles& files, FieldBuffer& setupFields, InvoiceContext& invoice) {
    // Loaded afresh at every opening: the file, not the last typing, is what
    // the dialog shows.
    const SetupLines loaded = readSetupLines(files);
    setupFields.assign(loaded.begin(), loaded.end());

    if (!enteredAndConfirmed(ui, setupTemplate(), setupFieldsOf(), setupFields, setupConfirmation,
                             SetupConfirmationCaption)) {
        return;
    }

    writeSetup(files, setupLinesOf(setupFields));

    const TaxAndComment reloaded = readTaxAndComment(files);
    invoice.taxRate = reloaded.taxRate;
    invoice.invoiceComment = reloaded.comment;
}

}  // namespace invoicedesk

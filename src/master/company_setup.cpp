#include "master/company_setup.h"

#include "master/filtered_field.h"
#include "master/po_box.h"
#include "resources/dialog_templates.h"
#include "resources/master_control_ids.h"

namespace invoicedesk {

namespace {
constexpr std::string_view ConfirmationCaption = "Setup Data Entered";
}

std::vector<DialogField> setupFieldsOf() {
    namespace ids = setup_ids;
    return {
        filteredField(ids::CompanyName, AllowedSet::GeneralChars),
        filteredField(ids::PoBox, AllowedSet::GeneralChars),
        filteredField(ids::Address, AllowedSet::GeneralChars),
        filteredField(ids::City, AllowedSet::GeneralChars),
        filteredField(ids::Tax, AllowedSet::GeneralChars, WholeTextExamined, checkTaxRate),
        filteredField(ids::Comment, AllowedSet::GeneralChars),
    };
}

std::string setupConfirmation(const FieldBuffer& fields) {
    namespace slot = setup_slot;
    return "    Name:\t" + fields[slot::CompanyName] + "\r\nPO Num:\t" + fields[slot::PoBox] + "\r\n        Add:\t" +
           fields[slot::Address] + "\r\n        City:\t" + fields[slot::City] + "\r\n        Tax:\t" +
           fields[slot::Tax] + "\r\nComment: " + fields[slot::Comment];
}

SetupLines setupLinesOf(const FieldBuffer& fields) {
    namespace slot = setup_slot;
    SetupLines lines;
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

    if (ui.runFieldDialog(setupTemplate(), setupFieldsOf(), setupFields) != DialogResult::Ok) return;
    if (ui.messageBox(setupConfirmation(setupFields), ConfirmationCaption, MessageIcon::Exclamation,
                      MessageButtons::YesNoCancel) != Answer::Yes) {
        return;
    }

    writeSetup(files, setupLinesOf(setupFields));

    const TaxAndComment reloaded = readTaxAndComment(files);
    invoice.taxRate = reloaded.taxRate;
    invoice.invoiceComment = reloaded.comment;
}

}  // namespace invoicedesk

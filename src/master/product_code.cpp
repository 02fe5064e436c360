/*
 * Takes a new product from dialog to files: checked fields fill the buffer, the user confirms
 * them, and the record goes to addProduct together with a callback that asks about tax. Any answer
 * but Yes to the confirmation leaves the files untouched.
 */
#include "master/product_code.h"

#include "data/product_files.h"
#include "master/filtered_field.h"
#include "master/master_dialog_fields.h"
#include "resources/dialog_templates.h"
#include "resources/master_control_ids.h"
#include "ui/message_texts.h"

namespace invoicedesk {

namespace {}  // namespace

std::vector<DialogField> productCodeFieldsOf() {
    namespace ids = product_code_ids;
    // Keep this order equal to product_code_slot. The character test on the code stops after 10
    // characters, but the length check refuses an 11th, so no unexamined character is accepted.
    return {
        filteredField(ids::Code, AllowedSet::GeneralChars, ProductCodeExamined, checkInvoiceableKeyLength),
        filteredField(ids::Description, AllowedSet::GeneralChars),
        filteredField(ids::UnitPrice, AllowedSet::PriceChars, WholeTextExamined, checkUnitPrice),
    };
}

std::string productCodeConfirmation(const FieldBuffer& fields) {
    namespace slot = product_code_slot;
    return std::string(CodeNumberLabel) + fields[slot::Code] + std::string(DescriptionLabel) +
           fields[slot::Description] + std::string(PriceLabel) + fields[slot::UnitPrice];
}

void runProductCode(Ui& ui, DataFiles& files, FieldBuffer& productCodeFields) {
    namespace slot = product_code_slot;
    ensureSlots(productCodeFields, slot::Count);
    if (!enteredAndConfirmed(ui, productCodeTemplate(), productCodeFieldsOf(), productCodeFields,
                             productCodeConfirmation, ProductConfirmationCaption)) {
        return;
    }

    ProductRecord product;
    product.code = productCodeFields[slot::Code];
    product.description = productCodeFields[slot::Description];
    // The price is handed over as typed, with no conversion here; checkUnitPrice has already
    // refused text that is not a number.
    product.price = productCodeFields[slot::UnitPrice];
    // The question has Yes and No only: No stands for every answer but Yes.
    addProduct(files, product, [&ui] {
        return ui.messageBox(TaxableProductQuestion, TaxableProductCaption, MessageIcon::Question,
                             MessageButtons::YesNo) == Answer::Yes;
    });
}

}  // namespace invoicedesk

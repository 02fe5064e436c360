/*
 * Fills the shared InvoiceContext with what a line needs before its quantity is asked, either from
 * a stored product or from prompts. Both ways leave the price in unitPriceText, which addLineItem
 * reads back, and both end in readTaxRate, so a line is taxed at the rate then on file.
 */
#include "invoice/line_item.h"

#include <cmath>
#include <optional>

#include "data/money_format.h"
#include "data/numbers.h"
#include "data/product_files.h"
#include "data/product_line.h"
#include "data/setup_file.h"
#include "invoice/typed_amount.h"
#include "ui/message_texts.h"

namespace invoicedesk {

// The bound is exclusive on both sides: 9999999999.99 passes, while 1e10 and -1e10 do not.
bool isStorableAmount(double amount) { return std::isfinite(amount) && std::fabs(amount) < AmountLimit; }

bool lookUpProduct(DataFiles& files, InvoiceContext& context, std::string_view code) {
    const std::optional<ProductLookup> product = findProductRecord(files, code);
    if (!product) return false;
    context.description = product->description;
    context.unitPrice = product->unitPrice;
    context.taxable = product->taxable;
    // The line takes the price back from this text, so a stored price is
    // used rounded to cents.
    context.unitPriceText = formatMoney(context.unitPrice);
    readTaxRate(files, context);
    return true;
}

bool askAdHocProduct(Ui& ui, DataFiles& files, InvoiceContext& context) {
    ui.prompt(DescriptionPrompt.caption, DescriptionPrompt.text, context.description,
              prompt_capacity::Description);
    // Giving up here keeps the description just typed in the context, but taxable and taxRate stay
    // untouched.
    if (!askAmount(ui, {UnitPricePrompt.caption, UnitPricePrompt.text, prompt_capacity::UnitPrice},
                   context.unitPriceText)) {
        return false;
    }
    const Answer answer =
        ui.messageBox(AdHocTaxableQuestion, "", MessageIcon::Question, MessageButtons::YesNo);
    // Any answer other than Yes makes the line untaxed.
    context.taxable = std::string(answer == Answer::Yes ? product_line::Yes : product_line::No);
    readTaxRate(files, context);
    return true;
}

void readTaxRate(DataFiles& files, InvoiceContext& context) {
    const TaxAndComment setup = readTaxAndComment(files);
    context.taxRate = setup.taxRate;
    context.invoiceComment = setup.comment;
}

}  // namespace invoicedesk

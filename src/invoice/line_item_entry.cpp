// Adding a line: the handler of the product list of the invoice entry window.

#include <algorithm>
#include <optional>

#include "data/invoice_files.h"
#include "data/money_format.h"
#include "data/numbers.h"
#include "data/product_line.h"
#include "invoice/display_capacity.h"
#include "invoice/invoice_window_model.h"
#include "invoice/line_item.h"
#include "invoice/typed_amount.h"
#include "ui/message_texts.h"

namespace invoicedesk {
namespace {

namespace cap = display_capacity;
using namespace invoice_window;

constexpr int AdHocEntry = 0;
constexpr int FullRowY = LastRowY + RowStep;

}  // namespace

void InvoiceWindowModel::addLineItem(int index) {
    if (!productListExists_ || index < 0 || static_cast<std::size_t>(index) >= productEntries_.size()) return;
    // Entries hold at most 25 characters, so the rule that ignores entries of
    // 51 characters or more never applies here.
    const std::string code = shownThrough(productEntries_[static_cast<std::size_t>(index)], cap::ProductCode);

    if (context_.nextLineY + RowStep > LastRowY) {
        // Every later selection ends here too. The position stops growing once
        // past the last row, so that it can never wrap round to the top.
        context_.nextLineY = static_cast<std::int16_t>(std::max<int>(context_.nextLineY, FullRowY));
        ui_.messageBox(InvoiceFullText, InvoiceFullCaption, MessageIcon::Exclamation, MessageButtons::Ok);
        return;
    }

    // The product is looked up before anything of the line changes, so that a
    // code missing from "aa3.yyy" leaves the invoice as it was.
    if (index != AdHocEntry) {
        if (!lookUpProduct(files_, context_, code)) {
            ui_.messageBox(code, CannotFindCaption, MessageIcon::Exclamation, MessageButtons::Ok);
            return;
        }
    } else if (!askAdHocProduct(ui_, files_, context_)) {
        return;
    }
    // The line takes its price back from the text shown: a stored price is
    // used rounded to cents, a typed one as typed.
    const TypedAmount price = readTypedAmount(context_.unitPriceText);
    if (price.kind != TypedAmount::Kind::Amount) {
        // A price in "aa3.yyy" too large to store again.
        ui_.messageBox(AmountTooLargeText, DataErrorCaption, MessageIcon::Exclamation, MessageButtons::Ok);
        return;
    }
    const double unitPrice = price.value;
    context_.selectedIndex = static_cast<std::int16_t>(index);
    context_.productCode = code;
    context_.lineTax = 0;

    LineRow row;
    row.y = context_.nextLineY + RowStep;
    row.code = code;
    row.description = shownThrough(context_.description, cap::Description);
    row.unitPrice = shownThrough(context_.unitPriceText, cap::UnitPriceText);
    drawRowNow(row);

    const bool taxable = context_.taxable == product_line::Yes;
    const auto amountOf = [&](double quantity) { return unitPrice * quantity; };
    const auto taxOf = [&](double amount) { return taxable ? amount * context_.taxRate : 0.0; };
    // A quantity whose amount or tax would not read back from the files is
    // refused at its prompt.
    const auto lineFits = [&](double quantity) {
        return isStorableAmount(amountOf(quantity)) && isStorableAmount(taxOf(amountOf(quantity)));
    };
    const std::optional<double> typedQuantity =
        askAmount(ui_, {QuantityPrompt.caption, QuantityPrompt.text, prompt_capacity::Quantity},
                  context_.quantityText, lineFits);
    if (!typedQuantity) {
        // Abandoned: nothing of the line is written.
        rowBeingEntered_.reset();
        notifyChanged();
        return;
    }
    const double quantity = *typedQuantity;
    row.quantity = shownThrough(context_.quantityText, cap::QuantityText);
    drawRowNow(row);

    const double lineAmount = amountOf(quantity);
    const double lineTax = taxOf(lineAmount);
    context_.unitPrice = unitPrice;
    context_.quantity = quantity;
    context_.lineAmount = lineAmount;
    context_.lineAmountText = formatMoney(lineAmount);
    context_.lineTax = lineTax;
    row.amount = shownThrough(context_.lineAmountText, cap::LineAmountText);
    drawRowNow(row);

    context_.nextLineY = static_cast<std::int16_t>(row.y);
    context_.linesEntered = true;

    const InvoiceLineRecord line{context_.productCode, context_.description, context_.unitPrice,
                                 context_.quantity,    context_.lineAmount,  context_.lineTax};
    writeInvoiceLine(files_.invoiceLines, line);
    appendDisplayLine(files_, displayLineOf(line));

    // From now on the row is drawn from "lines.yyy".
    rowBeingEntered_.reset();
    notifyChanged();
}

}  // namespace invoicedesk

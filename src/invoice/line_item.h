#pragma once

#include <string_view>

#include "data/data_files.h"
#include "invoice/invoice_context.h"
#include "ui/ui.h"

namespace invoicedesk {

// The steps of one line item that do not belong to the window.

// Fills description, unitPrice, unitPriceText (2 decimals) and taxable of
// `code` from "aa3.yyy" (findProductRecord); besides the look-up it also reads
// the tax rate and the invoice comment of "aa1.yyy" (readTaxRate). A code
// that is not there changes nothing and gives false. A price that is not a
// number: FileFailure.
bool lookUpProduct(DataFiles& files, InvoiceContext& context, std::string_view code);

// The ad-hoc product of list entry 0: asks for the description and the unit
// price (each prompt starting with the previous line's text; the price must be
// an amount, askAmount), and whether the product is taxable; then readTaxRate.
// False: the user abandoned the line at a unit price prompt asked again, and
// nothing more was asked.
bool askAdHocProduct(Ui& ui, DataFiles& files, InvoiceContext& context);

// taxRate as it stands in "aa1.yyy" now; the same read also sets
// invoiceComment, the line after it.
void readTaxRate(DataFiles& files, InvoiceContext& context);

// Amounts at or beyond this magnitude would not read back from the files.
inline constexpr double AmountLimit = 1e10;
// A finite amount below AmountLimit in magnitude.
bool isStorableAmount(double amount);

}  // namespace invoicedesk

#include "lookup/find_invoice.h"

#include <memory>
#include <utility>

#include "data/money_format.h"
#include "data/numbers.h"
#include "invoice/context_header_fields.h"
#include "invoice/display_capacity.h"
#include "lookup/invoice_view_model.h"

namespace invoicedesk {

namespace {

// The shipping prompt holds this many characters; the viewed shipping becomes
// its initial text.
constexpr std::size_t ShippingPromptLength = prompt_capacity::Shipping - 1;

// What every find changes in the context, found or not.
void loadFindIntoContext(const InvoiceFind& find, InvoiceContext& invoice) {
    static const ArchiveHeader nothingFound{};
    const ArchiveHeader& header = find.record ? find.record->header : nothingFound;
    for (const ContextHeaderField& field : ContextHeaderFields) {
        if (field.loadedBy == LoadedBy::Find) invoice.*field.context = header.*field.header;
    }
    invoice.invoiceNumber = header.invoiceNumber;
    invoice.companyPoBox = find.company.poBox;
    invoice.companyAddress = find.company.address;
    invoice.companyCity = find.company.city;
}

// What building a view changes in the context: the header texts, the last
// item's line texts and the record's totals.
void loadViewIntoContext(const InvoiceViewModel& view, InvoiceContext& invoice) {
    const ArchiveRecord& record = view.invoice().record;
    const ArchiveHeader& header = record.header;
    for (const ContextHeaderField& field : ContextHeaderFields) {
        if (field.loadedBy == LoadedBy::View) invoice.*field.context = header.*field.header;
    }
    if (!record.items.empty()) {
        const ArchiveItem& last = record.items.back();
        invoice.quantityText = formatQuantity(last.quantity).substr(0, invoice_view::RowValueLength);
        invoice.description = last.description;
        invoice.unitPriceText = formatMoney(last.unitPrice).substr(0, invoice_view::RowValueLength);
        invoice.lineAmountText = formatMoney(last.lineAmount).substr(0, invoice_view::RowValueLength);
    }
    const ViewTotals& totals = view.totals();
    invoice.subtotal = totals.subtotal;
    invoice.shipping = totals.shipping;
    invoice.grandTotal = totals.grandTotal;
    invoice.subtotalText = totals.subtotalText;
    invoice.taxText = totals.taxText;
    invoice.shippingText = totals.shippingText.substr(0, ShippingPromptLength);
    invoice.grandTotalText = totals.grandTotalText;
}

}  // namespace

CompanyLines loadArchivedHeader(DataFiles& files) {
    // The second to fourth lines as the invoice context holds them, so that
    // the view and the reprint show what the first print printed.
    CompanyLines company = readCompanyLines(files);
    company.poBox = shownThrough(company.poBox, display_capacity::CompanyPoBox);
    company.address = shownThrough(company.address, display_capacity::CompanyAddress);
    company.city = shownThrough(company.city, display_capacity::CompanyCity);
    return company;
}

InvoiceFind locateInvoice(Ui& ui, DataFiles& files, std::string& invoiceNumberText) {
    ui.prompt(FindCaption, FindPromptText, invoiceNumberText, prompt_capacity::InvoiceNumber);
    InvoiceFind find;
    find.invoiceNumberText = invoiceNumberText;
    find.wantedNumber = toNumber(invoiceNumberText).value;
    find.record = findArchivedInvoice(files.archive, find.wantedNumber, &files.keptArchive);
    // The record is in memory now; the view reads nothing more from the file.
    files.archive.close();
    find.company = loadArchivedHeader(files);
    return find;
}

void findInvoice(Ui& ui, DataFiles& files, InvoiceContext& invoice) {
    // An invoice being typed up keeps its context: the prompt then works on a
    // copy of the buffer.
    const bool keepContext = invoice.entryWindowOpen;
    std::string numberCopy = invoice.invoiceNumberText;
    std::string& numberText = keepContext ? numberCopy : invoice.invoiceNumberText;

    InvoiceFind find = locateInvoice(ui, files, numberText);
    if (!keepContext) loadFindIntoContext(find, invoice);

    if (!find.record) {
        ui.messageBox(numberText, CannotFindCaption, MessageIcon::Exclamation, MessageButtons::Ok);
        return;
    }
    auto view =
        std::make_shared<InvoiceViewModel>(ViewedInvoice{std::move(find.invoiceNumberText), find.wantedNumber,
                                                         std::move(find.company), std::move(*find.record)});
    if (!keepContext) loadViewIntoContext(*view, invoice);
    ui.openWindow(view);
}

}  // namespace invoicedesk

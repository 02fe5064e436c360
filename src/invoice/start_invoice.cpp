/*
 * Takes a new invoice from the button to its open entry window. Control runs from startInvoice
 * through askInvoiceHeader and loadAccount to openInvoiceWindow, and a refusal at any of these
 * steps shows a box and ends the chain. The answers travel in the shared InvoiceContext, which
 * also tracks the entry window by a flag and a weak reference, so that a second invoice is refused
 * while the first is open.
 */
#include "invoice/start_invoice.h"

#include <memory>

#include "data/account_file.h"
#include "data/date_text.h"
#include "data/setup_file.h"
#include "invoice/invoice_numbering.h"
#include "invoice/invoice_resets.h"
#include "invoice/invoice_window_model.h"
#include "ui/message_texts.h"

namespace invoicedesk {
namespace {}  // namespace

bool invoiceWindowIsOpen(InvoiceContext& context) {
    if (!context.entryWindowOpen) return false;
    // The flag can outlast the window: lock gives null once its last owner is gone, and a window
    // asked to close counts as closed even while it still exists.
    const std::shared_ptr<WindowModel> window = context.entryWindow.lock();
    if (!window || window->closeRequested()) {
        // Closed by a road that did not tell the context (printing asks for
        // the close and the view may not have gone yet).
        context.entryWindowOpen = false;
        return false;
    }
    return true;
}

void startInvoice(Ui& ui, DataFiles& files, InvoiceContext& context) {
    // A second invoice would be typed over the one in hand: refuse before
    // anything of it is emptied or reset.
    if (invoiceWindowIsOpen(context)) {
        if (const std::shared_ptr<WindowModel> window = context.entryWindow.lock()) ui.raiseWindow(*window);
        ui.messageBox(InvoiceInHandText, InvoiceInHandCaption, MessageIcon::Exclamation, MessageButtons::Ok);
        return;
    }
    // From here the previous invoice is gone, even if the account is not found or no number is
    // left.
    resetForNewInvoice(context, files);
    askInvoiceHeader(ui, files, context);
}

void askInvoiceHeader(Ui& ui, DataFiles& files, InvoiceContext& context) {
    resetHeader(context, files.clock);
    ui.prompt(AccountNumberPrompt.caption, AccountNumberPrompt.text, context.accountNumber,
              prompt_capacity::AccountNumber);
    // A failed look-up leaves accountNumber as typed, so the box can name it.
    if (!loadAccount(files, context)) {
        ui.messageBox(context.accountNumber, CannotFindCaption, MessageIcon::Exclamation, MessageButtons::Ok);
        return;
    }
    // The answers are not examined: Cancel keeps the initial text.
    ui.prompt(PoNumberPrompt.caption, PoNumberPrompt.text, context.poNumber, prompt_capacity::PoNumber);
    ui.prompt(TermsPrompt.caption, TermsPrompt.text, context.terms, prompt_capacity::Terms);
    ui.prompt(DateOrderedPrompt.caption, DateOrderedPrompt.text, context.dateOrdered,
              prompt_capacity::DateOrdered);
    ui.prompt(SalesmanPrompt.caption, SalesmanPrompt.text, context.salesman, prompt_capacity::Salesman);
    openInvoiceWindow(ui, files, context);
}

void setDateOrderedToday(InvoiceContext& context, const Clock& clock) {
    context.dateOrdered = readDateText(clock);
}

bool loadAccount(DataFiles& files, InvoiceContext& context) {
    // Runs before the test for an empty number, so a failed look-up goes through the reset too.
    resetForAccountLookup(context);
    if (context.accountNumber.empty()) return false;
    const std::optional<AccountRecord> account = findAccount(files, context.accountNumber);
    if (!account) return false;
    context.accountNumber = account->accountNumber;
    context.buyerName = account->accountName;
    context.buyerPoBox = account->accountPoBox;
    context.buyerAddress = account->accountAddress;
    context.buyerCity = account->accountCity;

    const CompanyLines company = readCompanyLines(files);
    context.companyName = company.name;
    context.companyPoBox = company.poBox;
    context.companyAddress = company.address;
    context.companyCity = company.city;
    return true;
}

void openInvoiceWindow(Ui& ui, DataFiles& files, InvoiceContext& context) {
    const InvoiceNumbering numbering = readInvoiceNumbering(files);
    // Must come before the addition below, since 2147483647 + 1 does not fit a 32-bit int. A last
    // number of 41 gives the window 42.
    if (numbering.usedUp()) {
        ui.messageBox(numbering.usedUpText(), InvoiceInHandCaption, MessageIcon::Stop, MessageButtons::Ok);
        return;
    }
    auto window = std::make_shared<InvoiceWindowModel>(ui, files, context, numbering.last() + 1);
    // The weak reference does not keep the window alive. Both fields are set before openWindow, so
    // code it runs already finds this invoice in hand.
    context.entryWindow = window;
    context.entryWindowOpen = true;
    ui.openWindow(window);
}

}  // namespace invoicedesk

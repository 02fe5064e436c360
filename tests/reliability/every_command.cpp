/*
 * Builds the table of scripted commands that the fault sweep runs. An entry queues the replies a
 * user would give in run.user, then calls the command itself, which works on run.files and, for
 * invoice work, on the context in run.invoice. Every entry reaches run.arm() once, after its
 * script and any preparatory commands and directly before the step it is named for. The helpers
 * above the table bring an entry to a started or totalled invoice, or into the delete dialog.
 */
#include "every_command.h"

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "invoice/invoice_window_model.h"
#include "invoice/start_invoice.h"
#include "lookup/find_invoice.h"
#include "lookup/invoice_view_model.h"
#include "lookup/reprint.h"
#include "master/company_setup.h"
#include "master/delete_dialog_model.h"
#include "master/delete_procedure.h"
#include "master/new_account.h"
#include "master/product_code.h"
#include "printing/print_command.h"
#include "report/reset.h"

namespace invoicedesk::testing {
namespace {

// Entries of the product list of the standard installation.
constexpr int MiscEntry = 0;
constexpr int HamEntry = 1;
constexpr int NailsEntry = 2;

// Queues five replies: the account, then four prompts accepted as they stand. It only fills the
// script, so it has to come before startInvoice.
void typeInvoiceHeader(ScriptedUser& user) {
    user.type("A100");
    for (int prompt = 0; prompt < 4; ++prompt) user.acceptPrompt();
}

// Starts an invoice for A100 and returns its entry window.
std::shared_ptr<InvoiceWindowModel> startedInvoice(CommandRun& run, InvoiceContext& context) {
    typeInvoiceHeader(run.user);
    startInvoice(run.user, run.files, context);
    // The newest window is taken to be the invoice's. If it is of another type the cast gives
    // null, and the throw below stops the preparation before a caller uses the pointer.
    auto window = std::dynamic_pointer_cast<InvoiceWindowModel>(run.user.openedWindows().back());
    if (!window) throw std::logic_error("no invoice window opened");
    return window;
}

// An invoice of a hammer and a box of nails, totalled with shipping 4.
std::shared_ptr<InvoiceWindowModel> totalledInvoice(CommandRun& run, InvoiceContext& context) {
    // Each reply is queued just before the call that needs it: 2 for the hammer, 1 for the nails,
    // 4 for total(). Arming is left to the caller, so all of this stays preparation.
    auto window = startedInvoice(run, context);
    run.user.type("2");
    window->selectionChanged(HamEntry);
    run.user.type("1");
    window->selectionChanged(NailsEntry);
    run.user.type("4");
    window->total();
    return window;
}

// The delete dialog with one step in it, answered Yes, then cancelled.
void inDeleteDialog(CommandRun& run, const std::function<void(DeleteDialogModel&)>& step) {
    DeleteListKind kind = DeleteListKind::None;
    // The step does not run here but later, inside runDeleteProcedure, so the lambda keeps its own
    // copy of it. A window of another type makes the reference cast throw std::bad_cast.
    run.user.actInWindow([step](WindowModel& window) {
        auto& dialog = dynamic_cast<DeleteDialogModel&>(window);
        step(dialog);
        dialog.cancel();
    });
    run.user.answer(Answer::Yes);
    // Arming before the procedure starts puts the opening of the dialog, the step and the cancel
    // all after this point.
    run.arm();
    runDeleteProcedure(run.user, run.files, kind);
}

}  // namespace

const std::vector<CommandCase>& everyCommand() {
    // Built once, on the first call, and kept until the program ends, so iterators from separate
    // calls belong to the same vector. Names matter beyond messages: one test looks up "print 3
    // copies" by its exact text, and test names keep only letters and digits, so two names must
    // differ in more than spaces or punctuation.
    static const std::vector<CommandCase> commands = {
        {"new account",
         [](CommandRun& run) {
             FieldBuffer fields(new_account_slot::Count);
             run.user.fillDialog({"Cork Ltd", "5", "3 Bay Rd", "Harbor", "C300"});
             run.user.answer(Answer::Yes);
             run.arm();
             runNewAccount(run.user, run.files, fields);
         }},
        {"product code",
         [](CommandRun& run) {
             FieldBuffer fields(product_code_slot::Count);
             run.user.fillDialog({"DRILL", "Power drill", "49.95"});
             run.user.answer(Answer::Yes);
             // Answers are queued in the order the questions come, so this has to stay second.
             run.user.answer(Answer::Yes);  // taxable
             run.arm();
             runProductCode(run.user, run.files, fields);
         }},
        {"setup",
         [](CommandRun& run) {
             FieldBuffer fields(setup_slot::Count);
             InvoiceContext& context = run.invoice;
             // The three empty places keep 0.07 in fifth position.
             run.user.fillDialog({"New Desk Co", std::nullopt, std::nullopt, std::nullopt, "0.07"});
             run.user.answer(Answer::Yes);
             run.arm();
             runSetup(run.user, run.files, fields, context);
         }},
        {"delete account",
         [](CommandRun& run) {
             inDeleteDialog(run, [](DeleteDialogModel& dialog) {
                 // The list is filled first, because the index selected next refers to its
                 // entries.
                 dialog.listAccounts();
                 dialog.selectionChanged(1);
             });
         }},
        {"delete product code",
         [](CommandRun& run) {
             inDeleteDialog(run, [](DeleteDialogModel& dialog) {
                 dialog.listCodes();
                 dialog.selectionChanged(NailsEntry);
             });
         }},
        {"reset (delete dialog)",
         [](CommandRun& run) { inDeleteDialog(run, [](DeleteDialogModel& dialog) { dialog.invoices(); }); }},
        {"start invoice",
         [](CommandRun& run) {
             InvoiceContext& context = run.invoice;
             typeInvoiceHeader(run.user);
             run.arm();
             startInvoice(run.user, run.files, context);
         }},
        {"add line",
         [](CommandRun& run) {
             InvoiceContext& context = run.invoice;
             auto window = startedInvoice(run, context);
             run.user.type("2");
             run.arm();
             window->selectionChanged(HamEntry);
         }},
        {"add ad-hoc line",
         [](CommandRun& run) {
             InvoiceContext& context = run.invoice;
             auto window = startedInvoice(run, context);
             // This entry takes four replies, where a listed product takes only a quantity, and
             // their order must match the prompts.
             run.user.type("Delivery");
             run.user.type("7.50");
             run.user.answer(Answer::No);
             run.user.type("1");
             run.arm();
             window->selectionChanged(MiscEntry);
         }},
        {"total",
         [](CommandRun& run) {
             InvoiceContext& context = run.invoice;
             auto window = startedInvoice(run, context);
             run.user.type("2");
             window->selectionChanged(HamEntry);
             run.user.type("4");
             run.arm();
             window->total();
             // Painting also comes after arming, so it belongs to the step along with the total.
             window->paintRows();
         }},
        {"print 3 copies",
         [](CommandRun& run) {
             InvoiceContext& context = run.invoice;
             auto window = totalledInvoice(run, context);
             std::string copies;
             run.user.type("3");
             run.arm();
             printCopies(run.user, run.files, context, copies, *window);
         }},
        {"find invoice",
         [](CommandRun& run) {
             InvoiceContext& context = run.invoice;
             run.user.type("1001");
             run.arm();
             findInvoice(run.user, run.files, context);
         }},
        {"reprint 2 copies",
         [](CommandRun& run) {
             InvoiceContext& context = run.invoice;
             run.user.type("1001");
             // The lookup runs before arming, so only the reprint is the step here; the lookup has
             // its own entry above.
             findInvoice(run.user, run.files, context);
             auto view = std::dynamic_pointer_cast<InvoiceViewModel>(run.user.openedWindows().back());
             if (!view) throw std::logic_error("no invoice view opened");
             std::string copies;
             run.user.type("2");
             run.arm();
             reprintCopies(run.user, run.files, *view, copies);
         }},
        {"report and reset",
         [](CommandRun& run) {
             run.user.answer(Answer::Yes);
             run.arm();
             reportAndReset(run.user, run.files);
         }},
    };
    return commands;
}

}  // namespace invoicedesk::testing

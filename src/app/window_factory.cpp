/*
 * Builds the Qt widget for a window model by testing the model's run-time type in turn; the first
 * cast that succeeds decides the view, which receives the shared model.
 */
#include "app/window_factory.h"

#include <QWidget>
#include <functional>

#include "app/delete_dialog_view.h"
#include "app/invoice_view_window.h"
#include "app/invoice_window_view.h"
#include "ui/qt/command_runner.h"

namespace invoicedesk {

QWidget* createWindowView(AppState& state, Ui& ui, const std::shared_ptr<WindowModel>& model,
                          QWidget* owner) {
    if (auto deleteDialog = std::dynamic_pointer_cast<DeleteDialogModel>(model)) {
        // The lambda refers to this DataFiles object after the function has returned, so the
        // AppState must outlive the dialog.
        DataFiles& files = state.files;
        return new DeleteDialogView(
            deleteDialog, [&files](const std::function<void()>& handler) { runCommand(files, handler); },
            owner);
    }
    if (auto invoiceWindow = std::dynamic_pointer_cast<InvoiceWindowModel>(model)) {
        return new InvoiceWindowView(invoiceWindow, state, ui, owner);
    }
    if (auto invoiceView = std::dynamic_pointer_cast<InvoiceViewModel>(model)) {
        return new InvoiceViewWindow(invoiceView, state, ui, owner);
    }
    return nullptr;
}

}  // namespace invoicedesk

#include "app/window_factory.h"

#include <functional>

#include <QWidget>

#include "platform/qt/command_runner.h"

// The views, one include each.
#include "app/delete_dialog_view.h"
#include "app/invoice_view_window.h"
#include "app/invoice_window_view.h"

namespace invoicedesk {

QWidget* createWindowView([[maybe_unused]] AppState& state, [[maybe_unused]] Ui& ui,
                          [[maybe_unused]] const std::shared_ptr<WindowModel>& model,
                          [[maybe_unused]] QWidget* owner) {
    // One branch per view, for example:
    //   if (auto invoiceWindow = std::dynamic_pointer_cast<InvoiceWindowModel>(model)) {
    //       return new InvoiceWindowView(state, ui, invoiceWindow, owner);
    //   }
    if (auto deleteDialog = std::dynamic_pointer_cast<DeleteDialogModel>(model)) {
        DataFiles& files = state.files;
        return new DeleteDialogView(
            deleteDialog, [&files](const std::function<void()>& handler) { runCommand(files, handler); }, owner);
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

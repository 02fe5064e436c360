#pragma once

#include <functional>
#include <memory>

#include "master/delete_dialog_model.h"
#include "ui/qt/template_dialog.h"

class QListWidget;

namespace invoicedesk {

// The Qt view of the delete dialog ("DELETE"): the three buttons and Cancel
// forward to the model, and so does a selection change that the user makes in
// the list. After every handler the list is redrawn from the model with its
// signals blocked, so that removing the deleted entry or refilling the list is
// never taken for a selection of the entry that becomes current.
class DeleteDialogView final : public TemplateDialog {
    Q_OBJECT
public:
    // Runs one handler of the model; the program's command wrapper, which
    // ends the program on a file failure.
    using HandlerRunner = std::function<void(const std::function<void()>& handler)>;

    DeleteDialogView(std::shared_ptr<DeleteDialogModel> model, HandlerRunner runHandler, QWidget* owner);

    QListWidget* list() const { return list_; }
    DeleteDialogModel& model() const { return *model_; }

protected:
    void handleCommand(int id) override;

private:
    void run(const std::function<void()>& handler);
    void userSelectionChanged();
    void showModel();

    std::shared_ptr<DeleteDialogModel> model_;
    HandlerRunner runHandler_;
    QListWidget* list_ = nullptr;
    unsigned shownRevision_ = 0;
    // A handler is running (its boxes run nested event loops).
    bool handlerRunning_ = false;
};

}  // namespace invoicedesk

#include "app/delete_dialog_view.h"

#include <utility>

#include <QAbstractItemView>
#include <QItemSelectionModel>
#include <QListWidget>
#include <QScopedValueRollback>
#include <QSignalBlocker>

#include "resources/dialog_templates.h"
#include "resources/master_control_ids.h"
#include "ui/qt/codec.h"

namespace invoicedesk {

DeleteDialogView::DeleteDialogView(std::shared_ptr<DeleteDialogModel> model, HandlerRunner runHandler,
                                   QWidget* owner)
    : TemplateDialog(deleteTemplate(), owner), model_(std::move(model)), runHandler_(std::move(runHandler)) {
    list_ = controlAs<QListWidget>(delete_ids::List);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setSortingEnabled(false);
    // The selection, not the current item: the current item also moves when
    // the list merely gets the focus, which is no choice of the user's.
    connect(list_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &DeleteDialogView::userSelectionChanged);
    shownRevision_ = model_->revision() - 1;  // draw the model's first state
    showModel();
}

void DeleteDialogView::handleCommand(int id) {
    switch (id) {
        case delete_ids::ListAccounts:
            run([this] { model_->listAccounts(); });
            break;
        case delete_ids::ListCodes:
            run([this] { model_->listCodes(); });
            break;
        case delete_ids::Invoices:
            run([this] { model_->invoices(); });
            break;
        case delete_ids::Cancel:
            run([this] { model_->cancel(); });
            break;
        default:
            // Enter with no default button asks for command 1: the dialog has
            // no OK, so it stays open.
            break;
    }
}

void DeleteDialogView::userSelectionChanged() {
    const QModelIndexList selected = list_->selectionModel()->selectedIndexes();
    if (selected.isEmpty()) return;
    const auto index = static_cast<std::size_t>(selected.front().row());
    const unsigned revision = model_->revision();
    // Handled once the list has finished its own selection change: the
    // handler may refill the list, and its box must not open in the middle of
    // the list's mouse or key handling.
    QMetaObject::invokeMethod(
        this,
        [this, index, revision] {
            // The list was refilled meanwhile: the index names another entry.
            if (model_->revision() != revision) return;
            // Reached while the box of an earlier selection is open: that box
            // is modal, so the selection is no choice of the user's (and a
            // deletion here would shift the entries under the pending one).
            if (handlerRunning_) return;
            run([this, index] { model_->selectionChanged(index); });
        },
        Qt::QueuedConnection);
}

void DeleteDialogView::run(const std::function<void()>& handler) {
    {
        const QScopedValueRollback running(handlerRunning_, true);
        runHandler_(handler);
    }
    showModel();
    if (model_->closeRequested()) done(QDialog::Rejected);
}

void DeleteDialogView::showModel() {
    const QSignalBlocker blockList(list_);
    const QSignalBlocker blockSelection(list_->selectionModel());
    if (shownRevision_ != model_->revision()) {
        list_->clear();
        for (const DeleteDialogModel::Entry& entry : model_->entries()) {
            list_->addItem(fromWindows1252(entry.shown));
        }
        shownRevision_ = model_->revision();
    }
    const std::optional<std::size_t> selected = model_->selectedIndex();
    if (selected) {
        list_->setCurrentRow(static_cast<int>(*selected), QItemSelectionModel::ClearAndSelect);
    } else {
        list_->clearSelection();
    }
    // The blocked signals leave the view's painting behind.
    list_->viewport()->update();
}

}  // namespace invoicedesk

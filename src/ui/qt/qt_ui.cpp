/*
 * Answers the core's requests for prompts, boxes, dialogs and windows with Qt widgets. Boxes and
 * dialogs take their owner from ownerInFront at the moment of the request. Windows with a model
 * come from the view factory through makeView, so the factory must be set before one can open. The
 * modeless ones are recorded in openWindows_, which viewOf searches both to raise a window and to
 * find the owner for a command's boxes.
 */
#include "ui/qt/qt_ui.h"

#include <QApplication>
#include <QDialog>
#include <QEventLoop>
#include <algorithm>

#include "ui/qt/field_dialog.h"
#include "ui/qt/message_box.h"
#include "ui/qt/prompt_dialog.h"
#include "ui/qt/work_progress_dialog.h"
#include "ui/message_texts.h"

namespace invoicedesk {
namespace {}  // namespace

QWidget* QtUi::ownerInFront() {
    if (QWidget* modal = QApplication::activeModalWidget()) return modal;
    // Not the active window: under a window manager the focus comes back to
    // a window only some time after the box before has closed.
    if (const WindowModel* window = commandWindow()) {
        // Null for a window run by runModalWindow, which is not recorded in openWindows_, and for
        // one already destroyed; the main window then steps in.
        if (QWidget* view = viewOf(*window)) return view;
    }
    return mainWindow_;
}

DialogResult QtUi::prompt(std::string_view caption, std::string_view promptText, std::string& buffer,
                          std::size_t capacity) {
    return runPrompt(ownerInFront(), caption, promptText, buffer, capacity) ? DialogResult::Ok
                                                                            : DialogResult::Cancel;
}

Answer QtUi::messageBox(std::string_view text, std::string_view caption, MessageIcon icon,
                        MessageButtons buttons) {
    return runMessageBox(ownerInFront(), text, caption, icon, buttons);
}

DialogResult QtUi::runFieldDialog(const DialogTemplate& dialog, const std::vector<DialogField>& fields,
                                  FieldBuffer& buffer) {
    FieldDialog fieldDialog(dialog, fields, buffer, ownerInFront());
    if (fieldDialog.exec() != QDialog::Accepted) return DialogResult::Cancel;
    const FieldBuffer texts = fieldDialog.texts();
    // The buffer grows when too short but never shrinks: with 3 fields and 5 slots, slots 3 and 4
    // keep their contents.
    if (buffer.size() < texts.size()) buffer.resize(texts.size());
    std::copy(texts.begin(), texts.end(), buffer.begin());
    return DialogResult::Ok;
}

QWidget* QtUi::makeView(const std::shared_ptr<WindowModel>& window, QWidget* owner) {
    QWidget* view = viewFactory_ ? viewFactory_(window, owner) : nullptr;
    if (!view) runMessageBox(ownerInFront(), NoViewText, {}, MessageIcon::None, MessageButtons::Ok);
    return view;
}

void QtUi::runModalWindow(const std::shared_ptr<WindowModel>& window) {
    QWidget* view = makeView(window, ownerInFront());
    if (!view) return;
    view->setWindowModality(Qt::ApplicationModal);
    if (auto* dialog = qobject_cast<QDialog*>(view)) {
        dialog->exec();
        // exec() only hides the dialog when it ends; without this it would live on as its owner's
        // child.
        delete dialog;
        return;
    }
    // A modal window that is not a dialog: run until it has gone.
    view->setAttribute(Qt::WA_DeleteOnClose);
    QEventLoop loop;
    // Closing ends the loop only through the view's destruction, so WA_DeleteOnClose must be set
    // above.
    QObject::connect(view, &QObject::destroyed, &loop, &QEventLoop::quit);
    view->show();
    loop.exec();
}

std::unique_ptr<WorkProgress> QtUi::startWork(std::string_view caption) {
    return std::make_unique<QtWorkProgress>(caption, ownerInFront(), clock_);
}

void QtUi::openWindow(const std::shared_ptr<WindowModel>& window) {
    QWidget* view = makeView(window, mainWindow_);
    if (!view) return;
    view->setAttribute(Qt::WA_DeleteOnClose);
    // Entries hold bare model addresses; dropping dead ones keeps a new model at a reused address
    // from matching an old entry.
    std::erase_if(openWindows_, [](const OpenWindow& open) { return open.view.isNull(); });
    openWindows_.push_back({window.get(), view});
    view->show();
}

QWidget* QtUi::viewOf(const WindowModel& window) {
    std::erase_if(openWindows_, [](const OpenWindow& open) { return open.view.isNull(); });
    const auto found = std::find_if(openWindows_.begin(), openWindows_.end(),
                                    [&](const OpenWindow& open) { return open.model == &window; });
    return found == openWindows_.end() ? nullptr : found->view.data();
}

void QtUi::raiseWindow(WindowModel& window) {
    QWidget* view = viewOf(window);
    if (!view) return;
    // Raising alone would leave a minimized window minimized.
    if (view->isMinimized()) view->showNormal();
    view->show();
    view->raise();
    view->activateWindow();
}

}  // namespace invoicedesk

#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

#include "system/monotonic_clock.h"
#include "ui/ui.h"

namespace invoicedesk {

// The Qt implementation of Ui. Every prompt, box and dialog is modal for the
// whole application, so no other command can start in the middle of one. A
// box or dialog is owned by the modal dialog running, or else by the window
// whose command opened it (Ui::commandWindow), or else by the main window.
//
// Windows with handlers of their own are made by the view factory, which
// turns a model into its Qt view: a top-level widget (a QDialog for a modal
// window) that keeps the model alive and closes itself when the model asks.
class QtUi final : public Ui {
public:
    using ViewFactory = std::function<QWidget*(const std::shared_ptr<WindowModel>& model, QWidget* owner)>;

    // `clock` times the work's progress dialog and must outlive the object.
    explicit QtUi(const MonotonicClock& clock = steadyClock()) : clock_(clock) {}

    // The main window, owner of every modeless window. May be null (tests).
    void setMainWindow(QWidget* mainWindow) { mainWindow_ = mainWindow; }
    void setViewFactory(ViewFactory factory) { viewFactory_ = std::move(factory); }

    DialogResult prompt(std::string_view caption, std::string_view promptText, std::string& buffer,
                        std::size_t capacity) override;
    Answer messageBox(std::string_view text, std::string_view caption, MessageIcon icon,
                      MessageButtons buttons) override;
    DialogResult runFieldDialog(const DialogTemplate& dialog, const std::vector<DialogField>& fields,
                                FieldBuffer& buffer) override;
    void runModalWindow(const std::shared_ptr<WindowModel>& window) override;
    std::unique_ptr<WorkProgress> startWork(std::string_view caption) override;
    void openWindow(const std::shared_ptr<WindowModel>& window) override;
    void raiseWindow(WindowModel& window) override;

    // The view of an open modeless window, or null.
    QWidget* viewOf(const WindowModel& window);

private:
    struct OpenWindow {
        const WindowModel* model;
        QPointer<QWidget> view;
    };

    QWidget* ownerInFront();
    QWidget* makeView(const std::shared_ptr<WindowModel>& window, QWidget* owner);

    const MonotonicClock& clock_;
    QWidget* mainWindow_ = nullptr;
    ViewFactory viewFactory_;
    std::vector<OpenWindow> openWindows_;
};

}  // namespace invoicedesk

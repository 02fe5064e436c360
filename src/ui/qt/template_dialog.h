#pragma once

#include <QDialog>
#include <map>

#include "ui/dialog_template.h"
#include "ui/qt/dialog_units.h"

namespace invoicedesk {

// A modal dialog built from a DialogTemplate: every control placed at its
// template position, converted from dialog units with the base units of the
// dialog's font; the dialog placed at the template position relative to its
// owner's client area (or the screen without an owner); modal for the whole
// application.
//
// Commands: a push button's command is its control id. Enter chooses the
// default button (or the focused push button), or command 1 when there is
// none; Escape, the window's close button and reject() choose command 2.
// handleCommand closes the dialog on 1 (accepted) and 2 (rejected); a
// subclass overrides it for commands of its own.
class TemplateDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr int OkCommand = 1;
    static constexpr int CancelCommand = 2;

    TemplateDialog(const DialogTemplate& dialogTemplate, QWidget* owner);

    const DialogTemplate& dialogTemplate() const { return template_; }
    const DialogUnits& units() const { return units_; }
    // The control with `id`, or null.
    QWidget* control(int id) const;
    template <typename Widget>
    Widget* controlAs(int id) const {
        return qobject_cast<Widget*>(control(id));
    }

    // Runs command `id` as if its button had been pressed.
    void chooseCommand(int id);
    void reject() override;

signals:
    // Emitted before the command is handled.
    void commandChosen(int id);

protected:
    virtual void handleCommand(int id);
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void buildControls();
    void placeRelativeToOwner(QWidget* owner);

    DialogTemplate template_;
    DialogUnits units_;
    std::map<int, QWidget*> controls_;
};

}  // namespace invoicedesk

#pragma once

#include <QAbstractButton>
#include <QMessageBox>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ui_qt/qt_test_support.h"

namespace invoicedesk::testing {

// The modal widgets that appear while a test runs a nested loop, answered in
// order by the ModalAnswerer: each step checks that the widget in front is of
// its kind and acts on it. A modal of another kind, one left open past the
// deadline or one no step is left for fails the test and is closed, so that
// the loop under test always returns.
class ModalScript {
public:
    void onBox(std::function<void(QMessageBox*)> act) {
        answers_.then(expectModal<QMessageBox>([act](QMessageBox& box) { act(&box); }));
    }
    template <typename Dialog>
    void onDialog(std::function<void(Dialog*)> act) {
        answers_.then(expectModal<Dialog>([act](Dialog& dialog) { act(&dialog); }));
    }
    // Records the box and presses `button`.
    void answerBox(QMessageBox::StandardButton button, std::vector<std::string>* seen = nullptr) {
        onBox([button, seen](QMessageBox* box) {
            if (seen) seen->push_back(box->windowTitle().toStdString() + ": " + box->text().toStdString());
            QAbstractButton* pressed = box->button(button);
            if (!pressed) {
                ADD_FAILURE() << "the box \"" << box->text().toStdString()
                              << "\" has not the button asked for";
                ModalAnswerer::forceClose(*box);
                return;
            }
            pressed->click();
        });
    }

private:
    ModalAnswerer answers_;
};

}  // namespace invoicedesk::testing

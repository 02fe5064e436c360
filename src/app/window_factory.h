#pragma once

#include <memory>

#include "app/app_state.h"
#include "ui/ui.h"

class QWidget;

namespace invoicedesk {

// The Qt view of a window model: a top-level widget owned by `owner` (a
// QDialog for a window that runs modally) that keeps the model alive, runs
// every handler through runWindowCommand and so closes itself when the model
// asks. Null for a model that has no view.
QWidget* createWindowView(AppState& state, Ui& ui, const std::shared_ptr<WindowModel>& model, QWidget* owner);

}  // namespace invoicedesk

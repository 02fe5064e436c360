#pragma once

#include <QLineEdit>

namespace invoicedesk {

// The entry field of the template-built dialogs: a single-line edit without
// horizontal scrolling. Typing or pasting stops when the text would no longer
// fit its visible width or would pass its character limit (setMaxLength), and
// a character without a Windows-1252 byte cannot be entered. A longer text set
// by the program is kept as it is.
class BoundedLineEdit final : public QLineEdit {
    Q_OBJECT
public:
    explicit BoundedLineEdit(QWidget* parent = nullptr);

    // The width in pixels that the text may take.
    int visibleTextWidth() const;
    bool fitsVisibleWidth(const QString& text) const;
};

}  // namespace invoicedesk

#pragma once

#include <QLineEdit>
#include <QString>

namespace invoicedesk {

// The entry field of the template-built dialogs: a single-line edit without
// horizontal scrolling. Typing stops when the text would no longer fit its
// visible width or would pass its character limit (setMaxLength); a paste
// takes as much of the pasted text as fits, as QLineEdit does at its limit.
// A field always takes AlwaysFittingLength characters, however wide they
// are, and a character without a Windows-1252 byte cannot be entered. A
// longer text set by the program is kept as it is.
class BoundedLineEdit final : public QLineEdit {
    Q_OBJECT
public:
    // The length of an account number or a product code.
    static constexpr int AlwaysFittingLength = 10;

    explicit BoundedLineEdit(QWidget* parent = nullptr);

    // The width in pixels that the text may take.
    int visibleTextWidth() const;
    bool fitsVisibleWidth(const QString& text) const;
    // Whether the field takes `text`: at most AlwaysFittingLength characters,
    // or no wider than its visible width.
    bool fits(const QString& text) const;

    // For an edit that has made the text too long: cuts what the edit put in
    // (the part by which `edited` differs from the text before it) from its
    // end until the text fits, and puts `cursor` after what is left of it.
    // False when nothing of it fits, or the text is not the result of an edit
    // (the program set it).
    bool keepWhatFits(QString& edited, int& cursor) const;

private:
    QString textBeforeEdit_;
};

}  // namespace invoicedesk

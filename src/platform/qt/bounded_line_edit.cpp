#include "platform/qt/bounded_line_edit.h"

#include <QFontMetrics>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QValidator>
#include <algorithm>

#include "platform/qt/codec.h"

namespace invoicedesk {
namespace {

// QLineEdit keeps this many pixels free on either side of its text.
constexpr int LineEditHorizontalMargin = 2;
// Room for the text cursor after the last character.
constexpr int CursorWidth = 1;

class FitsFieldValidator final : public QValidator {
public:
    explicit FitsFieldValidator(BoundedLineEdit& edit) : QValidator(&edit), edit_(edit) {}

    State validate(QString& input, int& cursor) const override {
        if (!isWindows1252(input)) return Invalid;
        if (edit_.fits(input)) return Acceptable;
        return edit_.keepWhatFits(input, cursor) ? Acceptable : Invalid;
    }

private:
    BoundedLineEdit& edit_;
};

}  // namespace

BoundedLineEdit::BoundedLineEdit(QWidget* parent) : QLineEdit(parent) {
    setValidator(new FitsFieldValidator(*this));
    // The validator sees the edited text only; what it was before is kept
    // here, from every change the field accepted.
    connect(this, &QLineEdit::textChanged, this, [this](const QString& text) { textBeforeEdit_ = text; });
}

int BoundedLineEdit::visibleTextWidth() const {
    QStyleOptionFrame option;
    initStyleOption(&option);
    const QRect contents =
        style()->subElementRect(QStyle::SE_LineEditContents, &option, this).marginsRemoved(textMargins());
    return contents.width() - 2 * LineEditHorizontalMargin - CursorWidth;
}

bool BoundedLineEdit::fitsVisibleWidth(const QString& text) const {
    return fontMetrics().horizontalAdvance(text) <= visibleTextWidth();
}

bool BoundedLineEdit::fits(const QString& text) const {
    return text.size() <= AlwaysFittingLength || fitsVisibleWidth(text);
}

bool BoundedLineEdit::keepWhatFits(QString& edited, int& cursor) const {
    // setText() starts a new undo history before it asks the validator.
    if (!isUndoAvailable()) return false;
    const QString& before = textBeforeEdit_;
    const qsizetype shorter = std::min(before.size(), edited.size());
    qsizetype prefix = 0;
    while (prefix < shorter && before[prefix] == edited[prefix]) ++prefix;
    qsizetype suffix = 0;
    while (suffix < shorter - prefix &&
           before[before.size() - 1 - suffix] == edited[edited.size() - 1 - suffix]) {
        ++suffix;
    }
    const QString head = edited.left(prefix);
    const QString tail = edited.right(suffix);
    for (qsizetype kept = edited.size() - prefix - suffix - 1; kept > 0; --kept) {
        const QString candidate = head + edited.mid(prefix, kept) + tail;
        if (fits(candidate)) {
            edited = candidate;
            cursor = static_cast<int>(prefix + kept);
            return true;
        }
    }
    return false;
}

}  // namespace invoicedesk

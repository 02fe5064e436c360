#include "platform/qt/bounded_line_edit.h"

#include <QFontMetrics>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QValidator>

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

    State validate(QString& input, int&) const override {
        if (!isWindows1252(input)) return Invalid;
        return edit_.fitsVisibleWidth(input) ? Acceptable : Invalid;
    }

private:
    BoundedLineEdit& edit_;
};

}  // namespace

BoundedLineEdit::BoundedLineEdit(QWidget* parent) : QLineEdit(parent) {
    setValidator(new FitsFieldValidator(*this));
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

}  // namespace invoicedesk

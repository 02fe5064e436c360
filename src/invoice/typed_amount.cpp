#include "invoice/typed_amount.h"

#include "data/numbers.h"
#include "invoice/line_item.h"
#include "ui/message_texts.h"

namespace invoicedesk {

namespace {

constexpr char Blank = ' ';

}  // namespace

std::string_view withoutOuterBlanks(std::string_view text) {
    const std::size_t first = text.find_first_not_of(Blank);
    if (first == std::string_view::npos) return {};
    const std::size_t last = text.find_last_not_of(Blank);
    return text.substr(first, last - first + 1);
}

TypedAmount readTypedAmount(std::string_view typed) {
    const std::string_view text = withoutOuterBlanks(typed);
    if (text.empty()) return {TypedAmount::Kind::Amount, 0.0};
    // parseNumber takes no "inf" or "nan", nor a value a double cannot hold,
    // which is a number all the same: too large to be an amount.
    const std::optional<double> number = parseNumber(text);
    if (!number) {
        return {followsNumberSyntax(text) ? TypedAmount::Kind::TooLarge : TypedAmount::Kind::NotAnAmount,
                0.0};
    }
    if (!isStorableAmount(*number)) return {TypedAmount::Kind::TooLarge, 0.0};
    return {TypedAmount::Kind::Amount, *number};
}

std::optional<double> askAmount(Ui& ui, const AmountPrompt& prompt, std::string& buffer,
                                const std::function<bool(double)>& fits) {
    for (bool again = false;; again = true) {
        const DialogResult result = ui.prompt(prompt.caption, prompt.text, buffer, prompt.capacity);
        // Without a way out of a prompt asked again, Cancel would loop for ever.
        if (again && result == DialogResult::Cancel) return std::nullopt;
        const TypedAmount amount = readTypedAmount(buffer);
        if (amount.kind == TypedAmount::Kind::NotAnAmount) {
            ui.messageBox(notAnAmountText(withoutOuterBlanks(buffer)), DataErrorCaption,
                          MessageIcon::Exclamation, MessageButtons::Ok);
        } else if (amount.kind == TypedAmount::Kind::TooLarge || (fits && !fits(amount.value))) {
            ui.messageBox(AmountTooLargeText, DataErrorCaption, MessageIcon::Exclamation, MessageButtons::Ok);
        } else {
            return amount.value;
        }
    }
}

}  // namespace invoicedesk

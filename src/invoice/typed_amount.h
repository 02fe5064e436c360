#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "ui/ui.h"

namespace invoicedesk {

// An amount typed at a prompt of the invoice window: the unit price of an
// ad-hoc line, the quantity of a line, the shipping cost. Unlike toNumber,
// which the copies prompt and the find keep, blanks before and after the
// number are dropped, and a text that is not a number is refused rather than
// counted as 0.
struct TypedAmount {
    enum class Kind { Amount, NotAnAmount, TooLarge };
    Kind kind = Kind::Amount;
    double value = 0;  // for Kind::Amount
};

// The text without its blanks (byte 32) at either end.
std::string_view withoutOuterBlanks(std::string_view text);

// An empty text (after the blanks) is 0; a text that is not one complete,
// finite number ("12,50", "12.50 EUR", "inf") is NotAnAmount; a number of
// AmountLimit or more in magnitude ("1e11", "1e999") is TooLarge.
TypedAmount readTypedAmount(std::string_view typed);

// One amount prompt: caption, text and capacity as Ui::prompt takes them.
struct AmountPrompt {
    std::string_view caption;
    std::string_view text;
    std::size_t capacity = 0;
};

// Asks `prompt` on `buffer` until the answer is an amount for which `fits`
// (when given) holds, and returns it. A text that is not an amount shows the
// "Data error" box naming it, an amount too large (or one that `fits`
// refuses) the "Data error" box "The amount is too large."; after either the
// prompt opens again on the text typed. Cancel in the first prompt keeps the
// buffer and goes on with it, as every prompt does; Cancel in a prompt opened
// again gives nullopt: the user abandons what the amount was for.
std::optional<double> askAmount(Ui& ui, const AmountPrompt& prompt, std::string& buffer,
                                const std::function<bool(double)>& fits = {});

}  // namespace invoicedesk

/*
 * Joins what is known about a failure into paragraphs: file and cause, then printer command
 * output, then the archived invoice.
 */
#include "data/failure_notes.h"

#include <string_view>

namespace invoicedesk {
namespace {

constexpr std::string_view ParagraphBreak = "\n\n";
constexpr std::string_view CommandOutputHeading = "The printer command wrote:\n";

void addParagraph(std::string& text, std::string_view paragraph) {
    // An empty part adds no break either, so callers may pass one unchecked and no gap appears.
    if (paragraph.empty()) return;
    if (!text.empty()) text += ParagraphBreak;
    text += paragraph;
}

// The command's lines without the line end after the last.
std::string_view withoutTrailingLineEnds(std::string_view output) {
    while (!output.empty() && (output.back() == '\n' || output.back() == '\r')) output.remove_suffix(1);
    return output;
}

}  // namespace

std::string archivedInvoiceNote(std::int32_t invoiceNumber) {
    return "Invoice " + std::to_string(invoiceNumber) +
           " was archived and counted; reprint it with Find Invoice.";
}

std::string failureDetails(const FileFailure& failure, const FailureNotes& notes) {
    std::string text;
    addParagraph(text, failure.fileAndCause());
    const std::string_view output = withoutTrailingLineEnds(failure.commandOutput());
    // Tested after trimming, so output of nothing but line ends does not leave a heading standing
    // alone.
    if (!output.empty()) addParagraph(text, std::string(CommandOutputHeading) + std::string(output));
    // The note appears only when the command had set an invoice number before it failed.
    if (notes.archivedInvoice) addParagraph(text, archivedInvoiceNote(*notes.archivedInvoice));
    return text;
}

}  // namespace invoicedesk

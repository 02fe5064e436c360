/*
 * Writes each message at once as one prefixed line; damage texts are also kept, without the
 * prefix, for sawDamage and damages.
 */
#include "export/export_messages.h"

#include "export/utf8_text.h"

namespace invoicedesk {

void ExportMessages::line(std::string_view text) { out_ << "invoice-desk-export: " << text << '\n'; }

void ExportMessages::damage(std::string_view text) {
    damages_.emplace_back(text);
    line(text);
}

std::string ExportMessages::quoted(std::string_view bytes) {
    std::string text = "\"";
    appendUtf8(text, bytes);
    return text + "\"";
}

}  // namespace invoicedesk

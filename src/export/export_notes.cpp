/*
 * Joins a fixed opening, a blank line and the damage texts in their given order; an empty list
 * still gives the opening.
 */
#include "export/export_notes.h"

namespace invoicedesk {

std::string exportNotesText(const std::vector<std::string>& damages) {
    std::string text =
        "invoice-desk-export left out what the lines below name (damaged in the books);\n"
        "everything else of the books is in the CSV files beside this one.\n\n";
    for (const std::string& damage : damages) text += damage + "\n";
    return text;
}

}  // namespace invoicedesk

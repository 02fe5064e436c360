#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "data/file_failure.h"

namespace invoicedesk {

// What a command had already made lasting when a failure ended it, for the
// user to know: the program ends, but an invoice archived and counted stays.
// Commands set it as they go; the command wrapper clears it when a command
// ends without a failure.
struct FailureNotes {
    // The number of an invoice whose archive record and counter are written.
    std::optional<std::int32_t> archivedInvoice;
};

// "Invoice 42 was archived and counted; reprint it with Find Invoice."
std::string archivedInvoiceNote(std::int32_t invoiceNumber);

// The run-time error box's details, plain Windows-1252 text in paragraphs:
// the file and the system's reason, as standard error shows them; for a
// printer command, what it last wrote to its standard error; the notes.
std::string failureDetails(const FileFailure& failure, const FailureNotes& notes);

}  // namespace invoicedesk

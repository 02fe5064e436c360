/*
 * Checks the text shown for a failed file or printer command: the target's name and the reason
 * first, then what the command itself wrote, then a note on an invoice already archived. Each
 * table row pairs one failure with its notes and the whole expected text, so the order of the
 * parts and the blank lines between them are checked too.
 */
#include "data/failure_notes.h"

#include <gtest/gtest.h>

#include <string>

namespace invoicedesk::testing {
namespace {

TEST(FailureNotes, TheDetailsSayWhichFileWhyWhatTheCommandSaidAndWhatWasKept) {
    const std::source_location here = std::source_location::current();
    const FileFailure missing(2, "dbase.yyy", "open: No such file or directory", here);
    const FileFailure command(101, "|lp -d epson", "the command exited with status 1",
                              "lp: The printer or class does not exist.\n", here);
    const FileFailure brokenPipe(101, "|lp", "write: Broken pipe", "", here);
    FailureNotes archived;
    archived.archivedInvoice = 42;
    const struct {
        const char* rule;
        // A reference is enough, since the failures above outlive the table.
        const FileFailure& failure;
        // Left empty, as in the first two rows, it names no archived invoice and the closing
        // paragraph is absent.
        FailureNotes notes;
        std::string details;
    } cases[] = {
        {"a file: its name and the system's reason",
         missing,
         {},
         "dbase.yyy: open: No such file or directory"},
        {"a command: also its own words, without the last line end",
         command,
         {},
         "|lp -d epson: the command exited with status 1\n\n"
         "The printer command wrote:\nlp: The printer or class does not exist."},
        {"an invoice archived before the failure is named last", command, archived,
         "|lp -d epson: the command exited with status 1\n\n"
         "The printer command wrote:\nlp: The printer or class does not exist.\n\n"
         "Invoice 42 was archived and counted; reprint it with Find Invoice."},
        {"a command that wrote nothing adds no heading", brokenPipe, archived,
         "|lp: write: Broken pipe\n\nInvoice 42 was archived and counted; reprint it with Find Invoice."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        EXPECT_EQ(failureDetails(c.failure, c.notes), c.details);
    }
}

}  // namespace
}  // namespace invoicedesk::testing

/*
 * Runs one whole export: it checks that the needed files are there, reads the books through two
 * wrappers stacked on the caller's file system, and streams the rows into staged outputs that are
 * put in place last. The message object is shared by the steps that can meet damage, and what it
 * has gathered decides both whether notes are written and which status is returned. Read and
 * output failures arrive as exceptions and become one message and a failed status.
 */
#include "export/books_export.h"

#include <cerrno>
#include <cstring>
#include <optional>
#include <vector>

#include "data/data_files.h"
#include "export/archive_up_to_journal.h"
#include "export/books_sql.h"
#include "export/csv_writer.h"
#include "export/export_messages.h"
#include "export/export_notes.h"
#include "export/folder_file_systems.h"
#include "export/invoice_export.h"
#include "export/master_export.h"
#include "export/output_file.h"
#include "system/file_failure.h"

namespace invoicedesk {
namespace {

// The export prints nothing; a printer it never uses.
class NoPrinter final : public PrinterPort {
public:
    void send(std::string_view, const std::source_location&) override {}
    void endJob(const std::source_location&) override {}
};

constexpr std::string_view RequiredFiles[] = {AccountsFileName, ProductsFileName, ArchiveFileName};

std::string booksName(const ExportOptions& options) {
    return options.booksName.empty() ? std::string("the books folder") : options.booksName;
}

// The outputs, staged side by side and put in place together at the end:
// the four CSV files, books.sql, and export-notes.txt where something was
// left out (a stale one removed where nothing was).
struct Outputs {
    Outputs(FileSystem& out, const ExportOptions& options)
        : invoicesFile(out, std::string(InvoicesCsvName), options.stagingSuffix),
          linesFile(out, std::string(InvoiceLinesCsvName), options.stagingSuffix),
          accountsFile(out, std::string(AccountsCsvName), options.stagingSuffix),
          productsFile(out, std::string(ProductsCsvName), options.stagingSuffix),
          sqlFile(out, std::string(BooksSqlName), options.stagingSuffix),
          invoices(invoicesFile, options.byteOrderMark),
          lines(linesFile, options.byteOrderMark),
          accounts(accountsFile, options.byteOrderMark),
          products(productsFile, options.byteOrderMark),
          stagingSuffix(options.stagingSuffix) {
        // This text does not depend on what the books hold, so it can be written before the first
        // record is read.
        sqlFile.write(booksSqlText());
    }

    // Call this only after the last row of every table: the damage seen so far settles whether
    // there are notes. The order inside matters too. The writers first hand over the bytes they
    // still hold, then the files are closed, and only then does the first commit come, so an
    // exception from finishing or closing leaves before any output is replaced.
    void finishAndPlace(FileSystem& out, const ExportMessages& messages) {
        std::vector<OutputFile*> files{&invoicesFile, &linesFile, &accountsFile, &productsFile, &sqlFile};
        std::optional<OutputFile> notesFile;
        if (messages.sawDamage()) {
            notesFile.emplace(out, std::string(ExportNotesName), stagingSuffix);
            notesFile->write(exportNotesText(messages.damages()));
            files.push_back(&*notesFile);
        }
        for (CsvWriter* writer : {&invoices, &lines, &accounts, &products}) writer->finish();
        for (OutputFile* file : files) file->close();
        if (!notesFile) {
            // Notes of an earlier export would speak of damage this one did not find.
            const int error = out.remove(std::string(ExportNotesName));
            // ENOENT is the ordinary case here: there were no earlier notes to remove.
            if (error != 0 && error != ENOENT)
                throw ExportFailure("cannot remove the earlier " + std::string(ExportNotesName) + ": " +
                                    std::strerror(error));
        }
        for (OutputFile* file : files) file->commit();
        // The folder is synced after the last commit, so that the sync covers all the outputs put
        // in place.
        if (const int error = out.syncDirectory())
            throw ExportFailure(std::string("cannot sync the output folder: ") + std::strerror(error));
    }

    // The files stand before the writers because members are built in this order and destroyed in
    // reverse: each writer keeps a reference to its file, which must outlive it.
    OutputFile invoicesFile, linesFile, accountsFile, productsFile, sqlFile;
    CsvWriter invoices, lines, accounts, products;
    std::string stagingSuffix;
};

}  // namespace

ExportStatus exportBooks(FileSystem& books, FileSystem& out, const ExportOptions& options,
                         std::ostream& messageStream) {
    ExportMessages messages(messageStream);
    // Whatever happens below, nothing reaches the books.
    ReadOnlyFileSystem unchangedBooks(books);
    // A print's append that was cut short is the program's to mend: the
    // export stops before it.
    ArchiveUpToJournal readOnlyBooks(unchangedBooks);
    // Checked before any output is begun, so a mistyped folder ends the run early. Only ENOENT
    // counts as missing; another error is passed over here and left to the reading below.
    for (std::string_view name : RequiredFiles) {
        int attributes = 0;
        if (readOnlyBooks.getAttributes(std::string(name), attributes) == ENOENT) {
            messages.line(booksName(options) + " holds no " + std::string(name) +
                          ": is it a folder of books?");
            return ExportStatus::Failed;
        }
    }
    NoPrinter printer;
    const FixedClock clock(CalendarDate{});
    DataFiles files(readOnlyBooks, printer, clock);
    try {
        // Made inside the try, so a failure while the outputs are set up is reported like one
        // while they are filled. On an exception the outputs are destroyed before the handler
        // runs.
        Outputs outputs(out, options);
        writeAccountsCsv(files, outputs.accounts);
        writeProductsCsv(files, outputs.products, messages);
        writeInvoicesCsv(files.archive, options, outputs.invoices, outputs.lines, messages);
        // Closed ahead of the placing, so that anything thrown here still comes before the first
        // commit.
        files.archive.close();
        outputs.finishAndPlace(out, messages);
    } catch (const FileFailure& failure) {
        messages.line("cannot read " + booksName(options) + "/" + failure.fileName() + ": " +
                      failure.cause());
        return ExportStatus::Failed;
    } catch (const ExportFailure& failure) {
        messages.line(failure.what());
        return ExportStatus::Failed;
    }
    return messages.sawDamage() ? ExportStatus::DamageLeftOut : ExportStatus::Complete;
}

}  // namespace invoicedesk

// The export's reading of "aa22.yyy": every record in turn, damaged ones named
// and passed over, the rows of the two invoice files written to nowhere.
#include <ostream>
#include <streambuf>

#include "data/data_files.h"
#include "export/csv_writer.h"
#include "export/export_messages.h"
#include "export/invoice_export.h"
#include "fuzz_harness.h"

namespace {

class Discard final : public invoicedesk::OutputSink {
public:
    void write(std::string_view) override {}
};

class NullBuffer final : public std::streambuf {
protected:
    int overflow(int c) override { return c; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace invoicedesk;
    fuzz::runReader(ArchiveFileName, data, size, [](DataFiles& files) {
        Discard sink;
        CsvWriter invoices(sink, false);
        CsvWriter lines(sink, true);
        NullBuffer nowhere;
        std::ostream messageStream(&nowhere);
        ExportMessages messages(messageStream);
        ExportOptions options;
        options.from = CalendarDate{1994, 1, 1};
        writeInvoicesCsv(files.archive, options, invoices, lines, messages);
        invoices.finish();
        lines.finish();
        files.archive.close();
    });
    return 0;
}

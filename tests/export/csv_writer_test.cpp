#include <gtest/gtest.h>

#include <string>

#include "export/csv_writer.h"

namespace invoicedesk::testing {
namespace {

class StringSink final : public OutputSink {
public:
    void write(std::string_view bytes) override { bytes_ += bytes; }
    std::string bytes_;
};

std::string rowOf(std::string_view field) {
    StringSink sink;
    CsvWriter csv(sink, false);
    csv.field(field);
    csv.field("next");
    csv.endRow();
    csv.finish();
    return sink.bytes_;
}

// A field holding a separator, a quote or a line end is quoted whole, so that
// a reader never takes a CR or LF inside it for the end of the row.
TEST(CsvWriterTest, AFieldHoldingACommaQuoteCrOrLfIsQuoted) {
    const struct {
        std::string_view field;
        std::string row;
    } cases[] = {
        {"plain", "plain,next\r\n"},
        {"a,b", "\"a,b\",next\r\n"},
        {"say \"hi\"", "\"say \"\"hi\"\"\",next\r\n"},
        {"one\rtwo", "\"one\rtwo\",next\r\n"},
        {"one\ntwo", "\"one\ntwo\",next\r\n"},
        {"\r", "\"\r\",next\r\n"},
    };
    for (const auto& c : cases) EXPECT_EQ(rowOf(c.field), c.row) << c.field;
}

}  // namespace
}  // namespace invoicedesk::testing

#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "data/data_files.h"
#include "ui/message_texts.h"

namespace invoicedesk {

// Where the number of a new invoice comes from: the counter "aa23.yyy" and
// the archive "aa22.yyy". The counter alone lags the archive whenever a run
// ends between an archive record and the counter written after it (a kill,
// a power cut), and an emptied or zeroed counter reads as 0; numbering above
// both never hands out a number the archive already holds, while a counter
// set above the archive (numbering started at 1000) is honoured.
struct InvoiceNumbering {
    std::int32_t counter = 0;
    // The highest number among the archive's header lines 1 (none: no record
    // carries one, or no archive).
    std::optional<std::int32_t> highestArchived;

    // The number the new invoice comes after: the larger of the two.
    std::int32_t last() const;
    // The last number is the largest an invoice can carry: one above it would
    // print and archive a negative number.
    bool usedUp() const;
    // Why no number is left, for the stop box: the counter's words when it
    // holds the largest number, the archive's otherwise.
    std::string_view usedUpText() const;
};

// Reads the counter (missing: 2; a first item that is not a number: 106),
// then the archive's header lines 1 (a missing archive holds no number, a
// number that is not one is passed over). Writes no file and changes no
// attribute.
InvoiceNumbering readInvoiceNumbering(DataFiles& files);

}  // namespace invoicedesk

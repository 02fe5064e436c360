#pragma once

#include <cstdint>

#include "data/data_files.h"

namespace invoicedesk {

// "aa23.yyy": the number of the last printed invoice and CR LF.
// The first number of the first line. Missing: 2; not a number: 106.
std::int32_t readLastInvoiceNumber(DataFiles& files);
// Attributes 32, written anew atomically, attributes read-only and hidden.
void writeLastInvoiceNumber(DataFiles& files, std::int32_t number);

}  // namespace invoicedesk

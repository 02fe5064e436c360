#pragma once

#include <cstdint>
#include <string>

#include "data/data_files.h"

namespace invoicedesk::bench {

// Writes "aa2.yyy" ("MISC", then the codes) and "aa3.yyy" (the placeholder,
// then one product per code) into the current directory, `count` products
// deterministic from `seed`, each line as addProduct adds it, each file in
// one write. Returns the code of the last product (the
// one a look-up reaches last).
std::string writeProductList(DataFiles& files, int count, std::uint64_t seed);

}  // namespace invoicedesk::bench

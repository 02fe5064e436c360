#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>

#include "data/data_files.h"

namespace invoicedesk::fuzz {

// Runs one fuzz input against a reader: the input becomes the whole content of
// the data file `fileName` in a directory private to this process (made once
// and current from then on), then `read` runs on fresh file objects.
//
// A FileFailure is a normal end: a damaged file stops the program with its
// code. Anything else escaping (another exception, a crash, a sanitizer
// report) is a finding; an unexpected exception aborts so libFuzzer keeps it.
void runReader(std::string_view fileName, const std::uint8_t* data, std::size_t size,
               const std::function<void(DataFiles&)>& read);

}  // namespace invoicedesk::fuzz

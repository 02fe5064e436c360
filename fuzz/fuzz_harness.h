#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string_view>

#include "data/data_files.h"
#include "system/printer_port.h"

namespace invoicedesk::fuzz {

// One data file of an input: its name and its whole content (no name: no file).
struct PlacedFile {
    std::string_view name;
    std::string_view bytes;
};

// Runs one fuzz input against a reader: the input's files become the only
// files of an in-memory file system (emptied for every input, so nothing
// touches the disk), then `read` runs on fresh file objects over it, printing
// to `printer`. The objects read in pieces of a few bytes (1 to 7, from the
// input's size), so that every crossing of a piece's end is tried.
//
// A FileFailure is a normal end: a damaged file stops the program with its
// code. Anything else escaping (another exception, a crash, a sanitizer
// report) is a finding; an unexpected exception aborts so libFuzzer keeps it.
void runOnFiles(std::initializer_list<PlacedFile> placed, PrinterPort& printer,
                const std::function<void(DataFiles&)>& read);

// The usual case: the input is the whole of the one file `fileName`, and the
// reader never prints (a byte sent to the printer aborts: a finding).
void runReader(std::string_view fileName, const std::uint8_t* data, std::size_t size,
               const std::function<void(DataFiles&)>& read);

// The input as text.
inline std::string_view asText(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// Ends the run as a finding, with a line saying what was wrong.
[[noreturn]] void finding(const char* what);

}  // namespace invoicedesk::fuzz

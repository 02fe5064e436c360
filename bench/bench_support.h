#pragma once

#include <string_view>

#include "system/printer_port.h"

namespace invoicedesk::bench {

// The shape of the generated books every benchmark uses, per megabyte of archive.
inline constexpr int AccountsPerMegabyte = 100;
inline constexpr int ProductsPerMegabyte = 500;
inline constexpr int MostLinesPerInvoice = 24;
inline constexpr double BytesPerMegabyte = 1e6;

// A printer that keeps nothing: a page costs no more than its bytes.
class NoPrinter final : public PrinterPort {
public:
    void send(std::string_view, const std::source_location&) override {}
    void endJob(const std::source_location&) override {}
};

// The peak resident set of this process in kilobytes (VmHWM: the high-water
// mark of this process's own memory since its exec; ru_maxrss would also
// count the parent's memory a spawned child shares before its exec); -1 where
// the system does not say.
long ownPeakKilobytes();

}  // namespace invoicedesk::bench

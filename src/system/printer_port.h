#pragma once

#include <source_location>
#include <string_view>

namespace invoicedesk {

// Where the bytes written to the printer device "LPT1" go. The destination is
// opened at the first byte of a job; a job ends when the user command that
// printed ends (and before any question about whether the printing came out).
// Both operations throw FileFailure.
class PrinterPort {
public:
    virtual ~PrinterPort() = default;

    // Passes the bytes on at once, unchanged and in order.
    virtual void send(std::string_view bytes, const std::source_location& location) = 0;
    // Closes the destination if a job is open; a no-op otherwise.
    virtual void endJob(const std::source_location& location) = 0;
};

}  // namespace invoicedesk

#pragma once

#include <string>
#include <vector>

#include "system/printer_port.h"

namespace invoicedesk::testing {

// A printer that keeps every byte; each ended job is kept apart.
class MemoryPrinter final : public PrinterPort {
public:
    void send(std::string_view bytes, const std::source_location&) override {
        jobOpen_ = true;
        current_.append(bytes);
        all_.append(bytes);
    }
    void endJob(const std::source_location&) override {
        if (!jobOpen_) return;
        jobs_.push_back(current_);
        current_.clear();
        jobOpen_ = false;
    }

    // Everything sent in the run.
    const std::string& bytes() const { return all_; }
    const std::vector<std::string>& jobs() const { return jobs_; }
    bool jobOpen() const { return jobOpen_; }
    void clear() {
        all_.clear();
        current_.clear();
        jobs_.clear();
        jobOpen_ = false;
    }

private:
    std::string all_;
    std::string current_;
    std::vector<std::string> jobs_;
    bool jobOpen_ = false;
};

}  // namespace invoicedesk::testing

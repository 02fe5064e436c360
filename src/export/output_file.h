#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

#include "export/csv_writer.h"
#include "system/file_system.h"

namespace invoicedesk {

// A failure that stops the export, with the line that says why.
class ExportFailure : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One output file, replaced atomically: its bytes go to a staging file of
// its own (`name` with a suffix that is the caller's to make unique), which
// commit syncs and renames over `name`; until then an existing file of that
// name is untouched, and a file given up is removed. Every failure throws
// ExportFailure. The caller syncs the folder after the commits.
class OutputFile final : public OutputSink {
public:
    // `folder` (the seam of the output folder) must outlive the file.
    OutputFile(FileSystem& folder, std::string name, std::string_view stagingSuffix);
    ~OutputFile() override;
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    void write(std::string_view bytes) override;
    // The staging file synced and closed (every byte on disk)...
    void close();
    // ...then renamed over `name`.
    void commit();

private:
    [[noreturn]] void fail(const std::string& operation, int error) const;

    FileSystem& folder_;
    std::string name_;
    std::string staging_;
    FileHandle handle_;
    bool placed_ = false;
};

}  // namespace invoicedesk

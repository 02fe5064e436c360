/*
 * Writes one output file by way of a staging file. The order is construct, write, close, commit; a
 * failing step throws, and the destructor then removes what was staged.
 */
#include "export/output_file.h"

#include <cstring>
#include <utility>

namespace invoicedesk {

OutputFile::OutputFile(FileSystem& folder, std::string name, std::string_view stagingSuffix)
    : folder_(folder), name_(std::move(name)), staging_(name_ + std::string(stagingSuffix)) {
    // Throwing here leaves the constructor, so the destructor does not run and nothing is removed.
    if (const int error = folder_.openWrite(staging_, WriteMode::Truncate, handle_))
        fail("create " + staging_, error);
}

OutputFile::~OutputFile() {
    if (placed_) return;
    handle_.close();
    folder_.remove(staging_);
}

void OutputFile::write(std::string_view bytes) {
    if (const int error = folder_.write(handle_.id(), bytes.data(), bytes.size()))
        fail("write " + staging_, error);
}

void OutputFile::close() {
    if (const int error = folder_.sync(handle_.id())) fail("sync " + staging_, error);
    if (const int error = handle_.close()) fail("close " + staging_, error);
}

void OutputFile::commit() {
    if (const int error = folder_.rename(staging_, name_)) fail("rename " + staging_ + " to " + name_, error);
    // Reached only after a successful rename; until then the destructor still closes and removes
    // the staging file.
    placed_ = true;
}

void OutputFile::fail(const std::string& operation, int error) const {
    throw ExportFailure("cannot " + operation + ": " + std::strerror(error));
}

}  // namespace invoicedesk

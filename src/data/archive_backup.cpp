/*
 * Decides whether the archive is worth a copy before it is emptied, and has the copy made.
 * backUpArchive first asks holdsMoreThanPlaceholder, which settles a long archive by its size
 * alone and reads a short one to compare its bytes. Only a true answer leads on to copyToBackup,
 * whose path goes back to the caller. A failed operation throws, so nullopt means that no copy was
 * needed.
 */
#include "data/archive_backup.h"

#include <cerrno>
#include <source_location>
#include <string_view>

#include "data/archive_file.h"
#include "data/data_files.h"
#include "system/file_failure.h"

namespace invoicedesk {

namespace {

// The longest archive that holds nothing but its placeholder: "11" CR LF.
constexpr std::size_t LongestEmptyArchive = 4;

// The default argument is evaluated where fail is called, so the exception carries that place and
// not this function's.
[[noreturn]] void fail(int error, const std::string& name, const std::string& operation,
                       std::source_location at = std::source_location::current()) {
    throw FileFailure(failureCodeFromErrno(error), name, operation, at);
}

bool isPlaceholderOnly(std::string_view content) {
    const std::string placeholder(ArchivePlaceholder);
    return content.empty() || content == placeholder || content == placeholder + "\r" ||
           content == placeholder + "\r\n";
}

// Whether the archive holds any byte beyond its placeholder; nullopt when it
// is missing. Only a file of a few bytes is read.
std::optional<bool> holdsMoreThanPlaceholder(FileSystem& fileSystem) {
    const std::string name(ArchiveFileName);
    FileHandle handle;
    if (const int error = fileSystem.openRead(name, handle)) {
        if (error == ENOENT) return std::nullopt;
        fail(error, name, "open " + name + " for its backup");
    }
    std::size_t size = 0;
    int error = fileSystem.fileSize(handle.id(), size);
    std::string start;
    if (error == 0 && size <= LongestEmptyArchive) {
        char bytes[LongestEmptyArchive + 1];
        std::size_t got = 0;
        // A 4-byte "11" CR LF passes the size test, so reading goes on until a read gives 0. An
        // archive that grew after it was measured stops the loop past 4 bytes, matches no
        // placeholder form and counts as worth keeping.
        do {
            error = fileSystem.read(handle.id(), bytes, sizeof bytes, got);
            start.append(bytes, error == 0 ? got : 0);
        } while (error == 0 && got > 0 && start.size() <= LongestEmptyArchive);
    }
    const int closeError = handle.close();
    if (error != 0) fail(error, name, "read " + name + " for its backup");
    if (closeError != 0) fail(closeError, name, "close " + name);
    return size > LongestEmptyArchive || !isPlaceholderOnly(start);
}

}  // namespace

std::optional<std::string> backUpArchive(FileSystem& fileSystem, const BackupTime& time) {
    const std::optional<bool> worthKeeping = holdsMoreThanPlaceholder(fileSystem);
    if (!worthKeeping || !*worthKeeping) return std::nullopt;
    std::string path;
    if (const StagingError failure = copyToBackup(fileSystem, std::string(ArchiveFileName), time, path))
        failBackup(failure);
    return path;
}

}  // namespace invoicedesk

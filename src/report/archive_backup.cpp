/*
 * Saves a copy of the archive under a name built from a time. backUpArchive holds the whole
 * content in memory and decides from it whether a copy is needed before it touches the disk. Only
 * then does it make the folder, pick a free name, write the copy and sync the directory entries,
 * in that order. Errors go through fail, which turns an errno value into a thrown FileFailure, so
 * a returned path means that the copy was written, synced and closed.
 */
#include "report/archive_backup.h"

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <source_location>

#include "data/data_files.h"
#include "data/file_failure.h"
#include "data/marks.h"

namespace invoicedesk {

namespace {

constexpr std::size_t ReadChunk = 1 << 16;
constexpr int FirstYearOfTm = 1900;

// The default argument is evaluated where fail is called, so the failure carries the caller's
// source line.
[[noreturn]] void fail(int error, const std::string& name, const std::string& operation,
                       std::source_location at = std::source_location::current()) {
    throw FileFailure(failureCodeFromErrno(error), name, operation + " " + name, at);
}

// The whole archive, or nullopt when it is missing.
std::optional<std::string> readWholeArchive(FileSystem& fileSystem) {
    const std::string name(ArchiveFileName);
    int handle = 0;
    if (const int error = fileSystem.openRead(name, handle)) {
        if (error == ENOENT) return std::nullopt;
        fail(error, name, "open for the backup of");
    }
    std::string content;
    std::string chunk(ReadChunk, '\0');
    // A read may bring less than a full chunk; only a read of zero bytes ends the loop. With full
    // reads, 150000 bytes arrive as 65536, 65536 and 18928.
    for (;;) {
        std::size_t got = 0;
        if (const int error = fileSystem.read(handle, chunk.data(), chunk.size(), got)) {
            // The result of this close is ignored, so that the read error is the one reported.
            fileSystem.close(handle);
            fail(error, name, "read for the backup of");
        }
        if (got == 0) break;
        content.append(chunk.data(), got);
    }
    if (const int error = fileSystem.close(handle)) fail(error, name, "close after the backup read of");
    return content;
}

// Anything but line ends after the placeholder line is worth keeping: records,
// and whatever else a reader would pass over.
bool holdsMoreThanPlaceholder(std::string_view content) {
    // Content without a carriage return counts as the placeholder line alone. "x\r\n\r\n" gives
    // false, "x\r\n5" gives true.
    const std::size_t lineEnd = content.find(static_cast<char>(CarriageReturn));
    if (lineEnd == std::string_view::npos) return false;
    for (std::size_t at = lineEnd; at < content.size(); ++at) {
        const auto byte = static_cast<unsigned char>(content[at]);
        if (byte != CarriageReturn && byte != LineFeed) return true;
    }
    return false;
}

// Zero padding keeps the fields at fixed widths, so names sort by time: 7 March 2024, 9:05:02
// gives "20240307-090502".
std::string stampOf(const BackupTime& time) {
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%04d%02d%02d-%02d%02d%02d", time.date.year, time.date.month,
                  time.date.day, time.hour, time.minute, time.second);
    return stamp;
}

bool nameTaken(FileSystem& fileSystem, const std::string& path) {
    int attributes = 0;
    const int error = fileSystem.getAttributes(path, attributes);
    if (error == ENOENT) return false;
    // Other errors must not pass for a free name, because writeSynced truncates the file it opens.
    if (error != 0) fail(error, path, "look for");
    return true;
}

std::string freeBackupName(FileSystem& fileSystem, const BackupTime& time) {
    const std::string stem = std::string(BackupDirectoryName) + "/aa22-" + stampOf(time);
    constexpr std::string_view Extension = ".yyy";
    std::string path = stem + std::string(Extension);
    for (int suffix = 1; nameTaken(fileSystem, path); ++suffix) {
        path = stem + "-" + std::to_string(suffix) + std::string(Extension);
    }
    return path;
}

void writeSynced(FileSystem& fileSystem, const std::string& path, std::string_view content) {
    int handle = 0;
    if (const int error = fileSystem.openWrite(path, WriteMode::Truncate, handle))
        fail(error, path, "create");
    // The sync needs the handle still open, so it comes before the close. The first error is kept
    // and reported after the handle is released.
    int error = fileSystem.write(handle, content.data(), content.size());
    if (error == 0) error = fileSystem.sync(handle);
    if (error != 0) {
        fileSystem.close(handle);
        fail(error, path, "write");
    }
    if (const int closeError = fileSystem.close(handle)) fail(closeError, path, "close");
}

// The new names must survive a crash as well as the bytes: the folder's entry
// in the current directory and the copy's entry in the folder.
void syncFolderEntries(FileSystem& fileSystem) {
    const std::string folder(BackupDirectoryName);
    if (const int error = fileSystem.syncDirectory()) fail(error, ".", "sync");
    int handle = 0;
    if (const int error = fileSystem.openRead(folder, handle)) fail(error, folder, "open");
    int error = fileSystem.sync(handle);
    // Some file systems cannot sync a directory; their entries are as durable
    // as they get.
    if (error == EINVAL || error == EROFS) error = 0;
    // Closed before either error is thrown, so the handle is released on both paths; a sync error
    // takes precedence.
    const int closeError = fileSystem.close(handle);
    if (error != 0) fail(error, folder, "sync");
    if (closeError != 0) fail(closeError, folder, "close");
}

}  // namespace

BackupTime currentLocalTime() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    BackupTime time;
    // tm counts years from 1900 and months from 0, so 124 and 2 become 2024 and 3.
    time.date = CalendarDate{local.tm_year + FirstYearOfTm, local.tm_mon + 1, local.tm_mday};
    time.hour = local.tm_hour;
    time.minute = local.tm_min;
    time.second = local.tm_sec;
    return time;
}

std::optional<std::string> backUpArchive(FileSystem& fileSystem, const BackupTime& time) {
    const std::optional<std::string> content = readWholeArchive(fileSystem);
    if (!content || !holdsMoreThanPlaceholder(*content)) return std::nullopt;

    const std::string folder(BackupDirectoryName);
    // EEXIST is the normal case once an earlier backup has made the folder.
    if (const int error = fileSystem.makeDirectory(folder); error != 0 && error != EEXIST) {
        fail(error, folder, "make");
    }
    const std::string path = freeBackupName(fileSystem, time);
    writeSynced(fileSystem, path, *content);
    syncFolderEntries(fileSystem);
    return path;
}

}  // namespace invoicedesk

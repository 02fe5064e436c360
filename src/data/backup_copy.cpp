#include "data/backup_copy.h"

#include <cerrno>
#include <cstdio>

#include "system/name_case.h"

namespace invoicedesk {
namespace {

StagingError failed(int error, std::string operation) { return StagingError{error, std::move(operation)}; }

std::string stampOf(const LocalTime& time) {
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%04d%02d%02d-%02d%02d%02d", time.date.year, time.date.month,
                  time.date.day, time.hour, time.minute, time.second);
    return stamp;
}

// Creates the first free name of the folder.
StagingError createFreeName(FileSystem& fileSystem, int folder, const std::string& stem,
                            std::string_view extension, std::string& name, int& handle) {
    for (int suffix = 0;; ++suffix) {
        // Built by appending: GCC 12 at -O3 warns falsely of overlap on the sum of temporaries.
        name = stem;
        if (suffix != 0) name.append("-").append(std::to_string(suffix));
        name.append(extension);
        const int error = fileSystem.createInDirectory(folder, name, handle);
        if (error == 0) return {};
        if (error != EEXIST) return failed(error, "create " + std::string(BackupDirectoryName) + "/" + name);
    }
}

// Some file systems cannot sync a directory; their entries are as durable as
// they get.
int syncFolder(FileSystem& fileSystem, int folder) {
    const int error = fileSystem.sync(folder);
    return error == EINVAL || error == EROFS ? 0 : error;
}

StagingError copyInto(FileSystem& fileSystem, int folder, const std::string& source, const std::string& stem,
                      std::string_view extension, std::string& name) {
    int from = -1;
    if (const int error = fileSystem.openRead(source, from)) return failed(error, "open " + source);
    std::size_t size = 0;
    StagingError result;
    if (const int error = fileSystem.fileSize(from, size)) result = failed(error, "size of " + source);
    int to = -1;
    if (!result) result = createFreeName(fileSystem, folder, stem, extension, name, to);
    if (result) {
        fileSystem.close(from);
        return result;
    }
    const std::string shown = std::string(BackupDirectoryName) + "/" + name;
    result = copyBytes(fileSystem, from, to, size, source);
    if (!result) {
        if (const int error = fileSystem.sync(to)) result = failed(error, "sync " + shown);
    }
    std::size_t copied = 0;
    if (!result) {
        if (const int error = fileSystem.fileSize(to, copied)) result = failed(error, "size of " + shown);
    }
    if (!result && copied != size) result = failed(EIO, shown + " holds fewer bytes than " + source);
    const int fromCloseError = fileSystem.close(from);
    if (!result && fromCloseError != 0) result = failed(fromCloseError, "close " + source);
    const int toCloseError = fileSystem.close(to);
    if (!result && toCloseError != 0) result = failed(toCloseError, "close " + shown);
    if (!result) {
        if (const int error = syncFolder(fileSystem, folder))
            result = failed(error, "sync " + std::string(BackupDirectoryName));
    }
    // No partial copy is left behind.
    if (result) fileSystem.removeInDirectory(folder, name);
    return result;
}

}  // namespace

StagingError copyToBackup(FileSystem& fileSystem, const std::string& name, const LocalTime& at,
                          std::string& path) {
    std::string onDisk;
    if (const int error = nameOnDisk(fileSystem, name, onDisk)) return failed(error, "find " + name);
    const std::size_t dot = onDisk.rfind('.');
    const std::string stem = onDisk.substr(0, dot);
    const std::string extension = dot == std::string::npos ? std::string() : onDisk.substr(dot);
    const std::string folderName(BackupDirectoryName);
    if (const int error = fileSystem.makeDirectory(folderName); error != 0 && error != EEXIST)
        return failed(error, "make " + folderName);
    // The folder's new entry must survive a crash as well as the copy's.
    if (const int error = fileSystem.syncDirectory()) return failed(error, "sync directory");
    int folder = -1;
    if (const int error = fileSystem.openDirectory(folderName, folder))
        return failed(error, "open " + folderName);
    std::string copyName;
    StagingError result = copyInto(fileSystem, folder, name, stem + "-" + stampOf(at), extension, copyName);
    const int closeError = fileSystem.close(folder);
    if (result) return result;
    if (closeError != 0) return failed(closeError, "close " + folderName);
    path = folderName + "/" + copyName;
    return {};
}

}  // namespace invoicedesk

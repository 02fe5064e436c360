/*
 * Makes a timestamped copy of one data file inside the backup folder and turns a failed copy into
 * an exception. Control runs from the name lookup through making and opening the folder to the
 * byte copy, and the copy gets its final name only once its bytes are synced, counted and closed.
 * Work inside the folder goes through its open handle and bare file names, so the folder must stay
 * open until the copy has been renamed and the folder synced. Errors travel as StagingError
 * values, where a default one means success, and the first failure met is the one reported.
 */
#include "data/backup_copy.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "system/file_failure.h"
#include "system/name_case.h"

namespace invoicedesk {
namespace {

// Zero-padded fixed widths make the names sort by time: 7 March 1994, 12:00:00 gives
// "19940307-120000".
std::string stampOf(const LocalTime& time) {
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%04d%02d%02d-%02d%02d%02d", time.date.year, time.date.month,
                  time.date.day, time.hour, time.minute, time.second);
    return stamp;
}

// Suffix 0 means a plain name: stem "AA22-19940307-120000" and ".YYY" give
// "AA22-19940307-120000.YYY", while suffix 2 gives "AA22-19940307-120000-2.YYY".
std::string nameWithSuffix(const std::string& stem, std::string_view extension, int suffix) {
    // Built by appending: GCC 12 at -O3 warns falsely of overlap on the sum of temporaries.
    std::string name = stem;
    if (suffix != 0) name.append("-").append(std::to_string(suffix));
    return name.append(extension);
}

// For messages and the path handed back; the file calls inside the folder take the bare name.
std::string inFolder(const std::string& name) { return std::string(BackupDirectoryName) + "/" + name; }

// Some file systems cannot sync a directory; their entries are as durable as
// they get.
int syncFolder(FileSystem& fileSystem, int folder) {
    const int error = fileSystem.sync(folder);
    return error == EINVAL || error == EROFS ? 0 : error;
}

// The synced staging copy takes the first free name of the folder.
StagingError giveFreeName(FileSystem& fileSystem, int folder, const std::string& staging,
                          const std::string& stem, std::string_view extension, std::string& name) {
    // The rename itself tests whether a name is free, so no gap opens between a check and the
    // move. Only EEXIST leads to the next suffix; any other error ends the loop.
    for (int suffix = 0;; ++suffix) {
        name = nameWithSuffix(stem, extension, suffix);
        const int error = fileSystem.renameInDirectory(folder, staging, name);
        if (error == 0) return {};
        if (error != EEXIST)
            return StagingError{error, "rename " + inFolder(staging) + " to " + inFolder(name)};
    }
}

StagingError copyInto(FileSystem& fileSystem, int folder, const std::string& source, const std::string& stem,
                      std::string_view extension, std::string& name) {
    FileHandle from;
    if (const int error = fileSystem.openRead(source, from)) return StagingError{error, "open " + source};
    std::size_t size = 0;
    if (const int error = fileSystem.fileSize(from.id(), size))
        return StagingError{error, "size of " + source};
    FileHandle to;
    std::string staging;
    // Once this succeeds a staging file exists, so later failures are gathered in `result` instead
    // of returned at once, and both closes and the removal below still run.
    if (const int error = fileSystem.createUniqueInDirectory(folder, std::string(StagingPrefix), staging, to))
        return StagingError{error, "create a staging copy " + inFolder(std::string(StagingPrefix)) + "*"};
    const std::string shown = inFolder(staging);
    StagingError result = copyBytes(fileSystem, from.id(), to.id(), size, source);
    if (!result) {
        // Synced before the rename, so that after a crash the final name does not stand on bytes
        // that never reached the disk.
        if (const int error = fileSystem.sync(to.id())) result = StagingError{error, "sync " + shown};
    }
    std::size_t copied = 0;
    if (!result) {
        if (const int error = fileSystem.fileSize(to.id(), copied))
            result = StagingError{error, "size of " + shown};
    }
    // Catches a source that changed length or a short copy: 1000 bytes expected and 990 found
    // fails with EIO.
    if (!result && copied != size) result = StagingError{EIO, shown + " holds fewer bytes than " + source};
    const int fromCloseError = from.close();
    if (!result && fromCloseError != 0) result = StagingError{fromCloseError, "close " + source};
    // Closed before the rename because a close can still report a write error.
    const int toCloseError = to.close();
    if (!result && toCloseError != 0) result = StagingError{toCloseError, "close " + shown};
    if (!result) result = giveFreeName(fileSystem, folder, staging, stem, extension, name);
    if (result) {
        // No partial copy is left behind.
        fileSystem.removeInDirectory(folder, staging);
        return result;
    }
    // A failure here comes after the rename, so the complete copy stays under its final name
    // although an error is returned.
    if (const int error = syncFolder(fileSystem, folder))
        return StagingError{error, "sync the folder " + std::string(BackupDirectoryName)};
    return {};
}

}  // namespace

StagingError copyToBackup(FileSystem& fileSystem, const std::string& name, const LocalTime& at,
                          std::string& path) {
    std::string onDisk;
    // `onDisk` only shapes the copy's name; the source is still opened as `name`. No backup name
    // exists yet, so this failure names the data file.
    if (const int error = nameOnDisk(fileSystem, name, onDisk)) {
        StagingError failure(error, "find " + name);
        failure.file = name;
        return failure;
    }
    // The last dot splits the name: "AA22.YYY" gives "AA22" and ".YYY". Without a dot the
    // extension is empty and the stem is the whole name.
    const std::size_t dot = onDisk.rfind('.');
    const std::string extension = dot == std::string::npos ? std::string() : onDisk.substr(dot);
    const std::string folderName(BackupDirectoryName);
    const std::string finalStem = onDisk.substr(0, dot) + "-" + stampOf(at);
    // Failures report this unsuffixed name, even when the copy was already trying "-1" or later.
    const std::string intended = inFolder(nameWithSuffix(finalStem, extension, 0));
    const auto failed = [&intended](StagingError failure) {
        failure.file = intended;
        return failure;
    };
    if (const int error = fileSystem.makeDirectory(folderName); error != 0 && error != EEXIST)
        return failed({error, "make the folder " + folderName});
    // The folder's new entry must survive a crash as well as the copy's.
    if (const int error = fileSystem.syncDirectory()) return failed({error, "sync directory"});
    FileHandle folder;
    if (const int error = fileSystem.openDirectory(folderName, folder)) {
        // A file, a FIFO or a link where the folder should be.
        if (error == ENOTDIR || error == ELOOP)
            return failed({error, "open the folder " + folderName + ": it is not a folder",
                           failure_code::AccessDenied});
        return failed({error, "open the folder " + folderName});
    }
    std::string copyName;
    StagingError result = copyInto(fileSystem, folder.id(), name, finalStem, extension, copyName);
    // Closed before `result` is examined, so the handle is released either way and a copy error
    // takes precedence over a close error.
    const int closeError = folder.close();
    if (result) return failed(std::move(result));
    if (closeError != 0) return failed({closeError, "close the folder " + folderName});
    path = inFolder(copyName);
    return {};
}

void failBackup(const StagingError& failure, std::source_location at) {
    // A nonzero code was chosen where the failure arose and wins; zero means the code is derived
    // from the errno value.
    const int code = failure.code != 0 ? failure.code : failureCodeFromErrno(failure.error);
    std::string cause = failure.operation;
    // "it is not a folder" says it all; every other failure gets the system's reason.
    if (failure.code == 0) cause += std::string(": ") + std::strerror(failure.error);
    throw FileFailure(code, failure.file, std::move(cause), at);
}

}  // namespace invoicedesk

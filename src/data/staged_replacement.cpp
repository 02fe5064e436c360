/*
 * Builds the new content of a file as a separate staging file and renames it over the target only
 * once it is complete, so the target keeps its bytes while the copy is written. The copy comes
 * either from bytes in memory or from an existing file with new bytes put in before its first byte
 * 26. Both ways hand back the staging name through `path`, and putInPlace takes that name for the
 * rename. A default StagingError means success, and a staging file that fails before the rename is
 * removed.
 */
#include "data/staged_replacement.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>

#include "data/marks.h"

namespace invoicedesk {
namespace {

constexpr std::size_t ChunkSize = 1 << 20;

// The refusals that mean "the system will not copy these two files for you":
// the bytes are then read and written.
bool copyUnavailable(int error) {
    return error == EXDEV || error == ENOSYS || error == EOPNOTSUPP || error == EINVAL;
}

StagingError failed(int error, std::string operation) { return StagingError{error, std::move(operation)}; }

// The rest of a copy through a buffer of the program's own.
StagingError readAndWrite(FileSystem& fileSystem, int from, int to, std::size_t size,
                          const std::string& name) {
    // The buffer never exceeds ChunkSize, so a large file is copied in pieces of at most 1048576
    // bytes.
    const auto buffer = std::make_unique_for_overwrite<char[]>(std::min(size, ChunkSize));
    while (size > 0) {
        std::size_t got = 0;
        if (const int error = fileSystem.read(from, buffer.get(), std::min(size, ChunkSize), got))
            return failed(error, "read " + name);
        // The file is shorter than its size said: it changed under us.
        if (got == 0) return failed(EIO, "read " + name + ": the file ended early");
        if (const int error = fileSystem.write(to, buffer.get(), got))
            return failed(error, "write the copy of " + name);
        size -= got;
    }
    return {};
}

// Closes a staging file and removes it, after a failure.
void discard(FileSystem& fileSystem, FileHandle& handle, const std::string& path) {
    handle.close();
    fileSystem.remove(path);
}

// The size is compared after the sync, so a copy that came out short or long is refused before it
// can replace anything.
StagingError syncAndCheckSize(FileSystem& fileSystem, int handle, const std::string& path,
                              std::size_t expected) {
    if (const int error = fileSystem.sync(handle)) return failed(error, "sync " + path);
    std::size_t size = 0;
    if (const int error = fileSystem.fileSize(handle, size)) return failed(error, "size of " + path);
    if (size != expected) {
        return failed(EIO, "the staging copy " + path + " holds " + std::to_string(size) + " bytes, not " +
                               std::to_string(expected));
    }
    return {};
}

}  // namespace

// Copies `size` bytes from where both handles stand. No offsets are passed, so the loop and its
// fallback count on each call moving the handles on; after a partial copy only the remaining bytes
// are asked for.
StagingError copyBytes(FileSystem& fileSystem, int from, int to, std::size_t size, const std::string& name) {
    while (size > 0) {
        std::size_t copied = 0;
        const int error = fileSystem.copyRange(from, to, size, copied);
        if (error != 0 && !copyUnavailable(error)) return failed(error, "copy " + name);
        // No error but nothing copied also leads here, as repeating the call could loop forever.
        // If the source has really ended, the read gets 0 bytes too and reports EIO.
        if (error != 0 || copied == 0) return readAndWrite(fileSystem, from, to, size, name);
        // The min keeps the unsigned size from wrapping round should more be reported than was
        // asked for.
        size -= std::min(copied, size);
    }
    return {};
}

// Gives the offset of the first byte 26 in `found`, or `size` when there is none, so a caller can
// use it directly as the end of the visible text. The handle must stand at the start of the file
// and is left further on.
StagingError findEndOfFileByte(FileSystem& fileSystem, int handle, std::size_t size, const std::string& name,
                               std::size_t& found) {
    found = size;
    // The max gives an empty file a buffer of one byte instead of none; the loop is then never
    // entered.
    const auto buffer =
        std::make_unique_for_overwrite<char[]>(std::min(std::max<std::size_t>(size, 1), ChunkSize));
    std::size_t position = 0;
    while (position < size) {
        std::size_t got = 0;
        if (const int error =
                fileSystem.read(handle, buffer.get(), std::min(size - position, ChunkSize), got))
            return failed(error, "read " + name);
        if (got == 0) return failed(EIO, "read " + name + ": the file ended early");
        if (const void* mark = std::memchr(buffer.get(), EndOfFileByte, got)) {
            // The offset within the chunk is added to the bytes of the chunks before it: a mark at
            // 5 in a chunk that starts at 1048576 is found at 1048581.
            found = position + static_cast<std::size_t>(static_cast<const char*>(mark) - buffer.get());
            return {};
        }
        position += got;
    }
    return {};
}

// A missing file counts as success with `holds` false, since it has no bytes to lose.
StagingError findEndOfFileByteIn(FileSystem& fileSystem, const std::string& name, bool& holds) {
    holds = false;
    FileHandle handle;
    if (const int error = fileSystem.openRead(name, handle)) {
        if (error == ENOENT) return {};
        return failed(error, "open " + name);
    }
    std::size_t size = 0;
    if (const int error = fileSystem.fileSize(handle.id(), size)) return failed(error, "size of " + name);
    std::size_t found = size;
    if (const StagingError result = findEndOfFileByte(fileSystem, handle.id(), size, name, found))
        return result;
    const int closeError = handle.close();
    if (closeError != 0) return failed(closeError, "close " + name);
    // Set only after the close has succeeded, so `holds` stays false whenever an error is
    // returned.
    holds = found < size;
    return {};
}

// On success the staging file is synced, closed and left for the caller, who must rename or remove
// it; on failure none is meant to remain.
StagingError writeStagingFile(FileSystem& fileSystem, std::string_view bytes, std::string& path) {
    FileHandle handle;
    if (const int error = fileSystem.createUnique(std::string(StagingPrefix), path, handle))
        return failed(error, "create a staging copy " + std::string(StagingPrefix) + "*");
    StagingError result;
    if (const int error = fileSystem.write(handle.id(), bytes.data(), bytes.size())) {
        result = failed(error, "write " + path);
    } else {
        result = syncAndCheckSize(fileSystem, handle.id(), path, bytes.size());
    }
    if (result) {
        discard(fileSystem, handle, path);
        return result;
    }
    if (const int error = handle.close()) {
        fileSystem.remove(path);
        return failed(error, "close " + path);
    }
    return {};
}

// With 100 bytes in the source, a byte 26 at offset 90 and 12 new bytes, it copies 90, writes 12,
// copies the last 10 and expects 112. Without a byte 26 the new bytes go at the end and the second
// copy has nothing to do.
StagingError stageInsertion(FileSystem& fileSystem, const std::string& source, std::string_view inserted,
                            std::string& path) {
    // Where the new bytes go: a first pass finds the first byte 26.
    FileHandle scan;
    if (const int error = fileSystem.openRead(source, scan)) return failed(error, "open " + source);
    std::size_t size = 0;
    if (const int error = fileSystem.fileSize(scan.id(), size)) return failed(error, "size of " + source);
    std::size_t insertAt = size;
    if (StagingError result = findEndOfFileByte(fileSystem, scan.id(), size, source, insertAt)) return result;
    if (const int error = scan.close()) return failed(error, "close " + source);

    // Opened a second time because the scan has moved its handle on, while the copy must begin at
    // the first byte.
    FileHandle from;
    if (const int error = fileSystem.openRead(source, from)) return failed(error, "open " + source);
    FileHandle to;
    if (const int error = fileSystem.createUnique(std::string(StagingPrefix), path, to))
        return failed(error, "create a staging copy " + std::string(StagingPrefix) + "*");
    StagingError result = copyBytes(fileSystem, from.id(), to.id(), insertAt, source);
    if (!result) {
        if (const int error = fileSystem.write(to.id(), inserted.data(), inserted.size()))
            result = failed(error, "write " + path);
    }
    // The source handle now stands at insertAt, so the byte 26 and what follows it come after the
    // new bytes.
    if (!result) result = copyBytes(fileSystem, from.id(), to.id(), size - insertAt, source);
    if (!result) result = syncAndCheckSize(fileSystem, to.id(), path, size + inserted.size());
    const int fromCloseError = from.close();
    // An earlier error is kept, as it tells more than the close that came after it.
    if (!result && fromCloseError != 0) result = failed(fromCloseError, "close " + source);
    if (result) {
        discard(fileSystem, to, path);
        return result;
    }
    if (const int error = to.close()) {
        fileSystem.remove(path);
        return failed(error, "close " + path);
    }
    return {};
}

// Up to the rename a failure removes the staging file and leaves the target as it was. An error
// from the directory sync is different: the target already has the new content by then, so the
// caller can't take every error to mean that nothing changed.
StagingError putInPlace(FileSystem& fileSystem, const std::string& staging, const std::string& target,
                        bool keepAttributes, int attributes) {
    // The rename drops the old file's attributes, so the copy gets them first.
    if (keepAttributes) {
        if (const int error = fileSystem.setAttributes(staging, attributes)) {
            fileSystem.remove(staging);
            return failed(error, "set attributes of " + staging);
        }
    }
    if (const int error = fileSystem.rename(staging, target)) {
        fileSystem.remove(staging);
        return failed(error, "rename " + staging + " to " + target);
    }
    // The directory is synced so that the rename survives a crash.
    if (const int error = fileSystem.syncDirectory()) return failed(error, "sync directory");
    return {};
}

}  // namespace invoicedesk

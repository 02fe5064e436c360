#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

#include "system/file_system.h"

namespace invoicedesk {

// What went wrong in a step of a staged write: the errno value (0: nothing)
// and the operation, such as "rename a1.yyy.Xq3k9Z to aa22.yyy".
struct StagingError {
    StagingError() = default;
    StagingError(int error, std::string operation, int code = 0)
        : error(error), operation(std::move(operation)), code(code) {}

    int error = 0;
    std::string operation;
    // Where a backup copy fails: the backup file it names and, when it is not
    // the errno value's own, the failure code (a "backup" that is no folder).
    int code = 0;
    std::string file;
    explicit operator bool() const { return error != 0; }
};

// Every rewrite stages its bytes in a file of its own, "a1.yyy." and six
// random characters, created exclusively in the data directory, so that no
// two writers (two programs on the same books) ever share one and no planted
// link is written through. A staging file is removed when its write fails.
inline constexpr std::string_view StagingPrefix = "a1.yyy.";

// Writes `bytes` to a new staging file, synced and closed; `path` gets its name.
StagingError writeStagingFile(FileSystem& fileSystem, std::string_view bytes, std::string& path);

// Makes a new staging file holding the bytes of `source` with `inserted`
// placed before its first byte 26 (at its end when it has none), and synced
// and closed; `path` gets its name. The old bytes are copied inside the
// system (copyRange), by the size fstat gives, read and written only where
// the system will not copy; the staging file's size is checked at the end.
StagingError stageInsertion(FileSystem& fileSystem, const std::string& source, std::string_view inserted,
                            std::string& path);

// Renames the staging file over `target` (giving it `attributes` first when
// `keepAttributes`) and syncs the directory. The staging file is removed when
// this fails before the rename.
StagingError putInPlace(FileSystem& fileSystem, const std::string& staging, const std::string& target,
                        bool keepAttributes, int attributes);

// Copies exactly `size` bytes from the position of `from` to that of `to`.
StagingError copyBytes(FileSystem& fileSystem, int from, int to, std::size_t size, const std::string& name);

// Where the first byte 26 of the open file stands (read from its position
// to its end), or `size` when it has none.
StagingError findEndOfFileByte(FileSystem& fileSystem, int handle, std::size_t size, const std::string& name,
                               std::size_t& found);

// Whether the file `name` holds a byte 26 anywhere, read in chunks (never
// whole in memory). A missing file holds none.
StagingError findEndOfFileByteIn(FileSystem& fileSystem, const std::string& name, bool& holds);

}  // namespace invoicedesk

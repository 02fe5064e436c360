#pragma once

namespace invoicedesk {

class FileSystem;

// An open file or folder of a FileSystem, closed when the object ends or is
// given another file, as a unique_fd: no path through the code, an error's
// included, leaves it open. Move-only.
//
// The closing on destruction drops close's answer, as an error path must;
// where a close's failure matters (a file just written), call close() and
// look at what it returns.
//
// REQUIRES: the FileSystem that made it outlives it.
class FileHandle {
public:
    FileHandle() = default;
    FileHandle(FileSystem& owner, int id) : owner_(&owner), id_(id) {}
    FileHandle(FileHandle&& other) noexcept : owner_(other.owner_), id_(other.release()) {}
    FileHandle& operator=(FileHandle&& other) noexcept;
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    ~FileHandle() { close(); }

    bool isOpen() const { return id_ >= 0; }
    // The number the seam's calls on an open file take.
    int id() const { return id_; }
    // Closes it now: 0 or an errno value; closed (not open) afterwards
    // either way, and 0 at once when it was not open.
    int close();
    // Gives the number up without closing it (a wrapper takes it over).
    int release() {
        const int id = id_;
        id_ = -1;
        return id;
    }

private:
    FileSystem* owner_ = nullptr;
    int id_ = -1;
};

}  // namespace invoicedesk

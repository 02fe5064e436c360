#pragma once

#include <cerrno>
#include <chrono>
#include <cstddef>
#include <string>
#include <vector>

#include "system/file_handle.h"

namespace invoicedesk {

// DOS attribute bits as the data files use them.
namespace attribute {
inline constexpr int ReadOnly = 1;
inline constexpr int Hidden = 2;
inline constexpr int Archive = 32;
}  // namespace attribute

enum class WriteMode { Truncate, Append };

// The one seam through which every operating-system call on a file goes.
// Every operation returns 0 on success or an errno value; none throws.
// Tests swap in a double that fails the n-th call with a chosen error.
//
// The calls that open a file or folder give a FileHandle, which closes it
// when it ends; the calls on an open file take its id(). A handle is filled
// only on success.
//
// Names in any letter case: openRead, openWrite, rename (both names),
// remove, getAttributes and setAttributes take a file's last name whatever
// the case of its letters (system/name_case.h), so that books named
// "AA22.YYY" are read, appended to and rewritten under that name; a name
// found nowhere is made as it is asked. Where two names of the folder differ
// only in case they fail with ENOTUNIQ and touch neither. The other calls
// take names exactly as given: the staging copies, the backups and the
// printer destination are names the program or the user chose.
class FileSystem {
public:
    virtual ~FileSystem() = default;

    // The names in the folder of `path` (the current directory where it has
    // none) that are its last name in letters of either case, itself
    // included where it is there, small letters first; only the names are
    // read. A seam that cannot list its folders: ENOSYS, and every name is
    // taken as it is.
    virtual int namesAlike(const std::string& path, std::vector<std::string>& names) = 0;

    // Inside the data directory no symbolic link is followed and only a
    // regular file is opened: a link, or a FIFO, a device or a folder where a
    // data file should be, gives ELOOP (opened without blocking and checked,
    // so a planted FIFO cannot hang the program).
    virtual int openRead(const std::string& path, FileHandle& handle) = 0;
    // Creates the file when it is missing. Links and non-regular files as openRead.
    virtual int openWrite(const std::string& path, WriteMode mode, FileHandle& handle) = 0;
    // A printer destination the user named (INVOICE_DESK_PRINTER): a device,
    // a FIFO, a link or a file, followed and appended to, created when missing.
    // Neither the open nor its writes block: a FIFO without a reader gives
    // ENXIO, a device that is not ready may give EAGAIN or EBUSY (try again
    // after waitToReopen); see writeSome and waitWritable.
    virtual int openDestination(const std::string& path, FileHandle& handle) = 0;
    // Creates `path` exclusively for writing: EEXIST when the name is taken
    // (a link planted under it included; the name is taken exactly).
    virtual int createNew(const std::string& path, FileHandle& handle) {
        (void)path, (void)handle;
        return ENOSYS;
    }
    // Creates a file of its own next to `prefix`: `prefix` and six random
    // characters, made exclusively (never an existing name, never through a
    // link), open for writing; `path` gets its name.
    virtual int createUnique(const std::string& prefix, std::string& path, FileHandle& handle) = 0;
    // Copies up to `size` bytes from the position of `from` to the position of
    // `to` inside the kernel (copy_file_range), moving both on; `copied` may be
    // short, and 0 before the end of `from` means the system would not copy.
    // EXDEV, ENOSYS, EOPNOTSUPP and EINVAL say this copy is not available
    // here: the caller then reads and writes.
    virtual int copyRange(int from, int to, std::size_t size, std::size_t& copied) = 0;
    // Takes the advisory lock on the current directory for as long as this
    // object lives (flock on the directory itself; no file is made).
    // EWOULDBLOCK: another process holds it. EREMOTE: the directory is on a
    // network file system, where the lock would not reach other computers.
    virtual int lockDirectory() = 0;
    // The folder `path` (never through a link: ELOOP), and files inside it
    // by name, relative to its descriptor.
    virtual int openDirectory(const std::string& path, FileHandle& handle) = 0;
    // Creates `name` in the folder exclusively: EEXIST when it is taken.
    virtual int createInDirectory(int directory, const std::string& name, FileHandle& handle) = 0;
    virtual int removeInDirectory(int directory, const std::string& name) = 0;
    // As createUnique, inside the folder: `prefix` and six random characters,
    // made exclusively; `name` gets the name (without the folder).
    virtual int createUniqueInDirectory(int directory, const std::string& prefix, std::string& name,
                                        FileHandle& handle) {
        (void)directory, (void)prefix, (void)name, (void)handle;
        return ENOSYS;
    }
    // Gives `from` in the folder the name `to`, never replacing a file:
    // EEXIST when `to` is taken.
    virtual int renameInDirectory(int directory, const std::string& from, const std::string& to) {
        (void)directory, (void)from, (void)to;
        return ENOSYS;
    }
    // The names of the regular files directly in the folder; a link, a
    // folder or anything else is not one of them.
    virtual int listRegularFiles(int directory, std::vector<std::string>& names) {
        (void)directory;
        names.clear();
        return ENOSYS;
    }
    // How many names (hard links) the open file has. A seam that cannot
    // tell returns an errno value.
    virtual int linkCount(int handle, std::size_t& links) {
        (void)handle;
        links = 1;
        return ENOSYS;
    }
    // Reads up to `size` bytes; `got` is 0 at the end of the file.
    virtual int read(int handle, char* buffer, std::size_t size, std::size_t& got) = 0;
    // Moves the position of a file open for reading to `offset` bytes from
    // its start (lseek), so that the next read begins there; past the end
    // the next read gives 0 bytes. A seam that cannot: ENOSYS.
    virtual int seek(int handle, std::size_t offset) {
        (void)handle, (void)offset;
        return ENOSYS;
    }
    // Writes all `size` bytes or fails.
    virtual int write(int handle, const char* data, std::size_t size) = 0;
    // One write to a printer destination that may take part of the bytes:
    // `written` says how many; EAGAIN when it takes none for now. A seam that
    // cannot write in part writes all of them as write does.
    virtual int writeSome(int handle, const char* data, std::size_t size, std::size_t& written) {
        const int error = write(handle, data, size);
        written = error == 0 ? size : 0;
        return error;
    }
    // Waits at most `limit` for a printer destination to take bytes again;
    // `ready` says whether it will. A seam whose writes never wait: at once.
    virtual int waitWritable(int handle, std::chrono::milliseconds limit, bool& ready) {
        (void)handle;
        (void)limit;
        ready = true;
        return 0;
    }
    // Waits `limit` before a printer destination that did not open yet is
    // tried again. A seam whose opens never wait: at once.
    virtual void waitToReopen(std::chrono::milliseconds limit) { (void)limit; }
    virtual int sync(int handle) = 0;
    // Cuts a file open for writing to `size` bytes (ftruncate). A seam that
    // cannot: ENOSYS.
    virtual int truncate(int handle, std::size_t size) {
        (void)handle, (void)size;
        return ENOSYS;
    }
    // Called by FileHandle alone: close a file through its handle.
    virtual int close(int handle) = 0;
    // The size in bytes of a file open for reading, so that a reader that
    // loads it whole can make room once. A seam that cannot tell returns an
    // errno value; the reader then grows its buffer as the bytes come.
    virtual int fileSize(int handle, std::size_t& size) {
        (void)handle;
        size = 0;
        return ENOSYS;
    }
    // Replaces `to` atomically when it exists.
    virtual int rename(const std::string& from, const std::string& to) = 0;
    virtual int remove(const std::string& path) = 0;
    // Makes renames in the current directory durable.
    virtual int syncDirectory() = 0;
    // ENOENT when the file is missing.
    virtual int getAttributes(const std::string& path, int& attributes) = 0;
    // Replaces the attribute set; read-only is mirrored into the permission bits.
    virtual int setAttributes(const std::string& path, int attributes) = 0;
    // Makes a directory (mode 0777 before the umask); EEXIST when the name is taken.
    virtual int makeDirectory(const std::string& path) = 0;
};

// The real file system of the current directory (POSIX calls; DOS attributes
// kept in the user.DOSATTRIB extended attribute where the file system has them).
class PosixFileSystem final : public FileSystem {
public:
    PosixFileSystem() = default;
    PosixFileSystem(const PosixFileSystem&) = delete;
    PosixFileSystem& operator=(const PosixFileSystem&) = delete;
    ~PosixFileSystem() override;

    int namesAlike(const std::string& path, std::vector<std::string>& names) override;
    int openRead(const std::string& path, FileHandle& handle) override;
    int openWrite(const std::string& path, WriteMode mode, FileHandle& handle) override;
    int openDestination(const std::string& path, FileHandle& handle) override;
    int createNew(const std::string& path, FileHandle& handle) override;
    int createUnique(const std::string& prefix, std::string& path, FileHandle& handle) override;
    int copyRange(int from, int to, std::size_t size, std::size_t& copied) override;
    int lockDirectory() override;
    int openDirectory(const std::string& path, FileHandle& handle) override;
    int createInDirectory(int directory, const std::string& name, FileHandle& handle) override;
    int removeInDirectory(int directory, const std::string& name) override;
    int createUniqueInDirectory(int directory, const std::string& prefix, std::string& name,
                                FileHandle& handle) override;
    int renameInDirectory(int directory, const std::string& from, const std::string& to) override;
    int listRegularFiles(int directory, std::vector<std::string>& names) override;
    int linkCount(int handle, std::size_t& links) override;
    int read(int handle, char* buffer, std::size_t size, std::size_t& got) override;
    int seek(int handle, std::size_t offset) override;
    int write(int handle, const char* data, std::size_t size) override;
    int writeSome(int handle, const char* data, std::size_t size, std::size_t& written) override;
    int waitWritable(int handle, std::chrono::milliseconds limit, bool& ready) override;
    void waitToReopen(std::chrono::milliseconds limit) override;
    int sync(int handle) override;
    int truncate(int handle, std::size_t size) override;
    int close(int handle) override;
    int fileSize(int handle, std::size_t& size) override;
    int rename(const std::string& from, const std::string& to) override;
    int remove(const std::string& path) override;
    int syncDirectory() override;
    int getAttributes(const std::string& path, int& attributes) override;
    int setAttributes(const std::string& path, int attributes) override;
    int makeDirectory(const std::string& path) override;

private:
    int lockHandle_ = -1;  // the current directory while it is locked
};

}  // namespace invoicedesk

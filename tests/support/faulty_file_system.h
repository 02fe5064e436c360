#pragma once

#include <cerrno>
#include <string>
#include <vector>

#include "system/file_system.h"
#include "system/forwarding_file_system.h"

namespace invoicedesk::testing {

// A file system that passes every call on to another one, counts the calls
// and fails the n-th of them (1-based; 0 = never) with a chosen errno.
//
// A failed call does what the real failure would leave behind: a failed
// write or copyRange puts the first half of its bytes in the file first (a
// disk that fills up part-way), every other failed call does nothing.
//
// namesAlike is a question about names and passes on uncounted: the calls
// that find a name (openRead, rename ...) are the ones counted and failed.
//
// The usual loop: run the operation once with failAt(0) to learn calls(),
// then for n = 1..calls() restore the files, failAt(n), run it, expect a
// FileFailure and check what the files hold.
class FaultyFileSystem final : public ForwardingFileSystem {
public:
    enum class Operation {
        OpenRead,
        OpenWrite,
        Read,
        Write,
        Sync,
        Close,
        Rename,
        Remove,
        SyncDirectory,
        GetAttributes,
        SetAttributes,
        MakeDirectory,
        OpenDestination,
        CreateUnique,
        CopyRange,
        FileSize,
        LockDirectory,
        OpenDirectory,
        CreateInDirectory,
        RemoveInDirectory,
        CreateUniqueInDirectory,
        RenameInDirectory,
        ListRegularFiles,
        LinkCount,
        CreateNew,
        Truncate,
        Seek
    };

    // How copyRange behaves when it does not fail: every call copies what it
    // is asked; at most half of it (at least one byte); or the n-th call
    // (counted among copyRange calls alone, 1-based) copies nothing and
    // returns 0, as a system that will not copy a file does.
    enum class Copying { Whole, ShortCounts };

    explicit FaultyFileSystem(FileSystem& inner) : ForwardingFileSystem(inner) {}

    // Fails the n-th call from now (the count starts again at 0), 0 = never.
    void failAt(int n, int error = EIO);
    // Fails the n-th call of one operation only, counting only that operation.
    void failAt(Operation operation, int n, int error = EIO);
    // Every call fails from the n-th on (a disk that has gone away), not just one.
    void setSticky(bool sticky) { sticky_ = sticky; }
    // The call that would fail kills the process instead (SIGKILL), after
    // what it leaves behind (a write's or a copy's first half) is in the
    // file: a program killed at that operation. For a child process.
    void setKilling(bool killing) { killing_ = killing; }
    void setCopying(Copying copying) { copying_ = copying; }
    void copyNothingAt(int n) { copyNothingAt_ = n; }
    // Calls since the last failAt or resetCount.
    int calls() const { return static_cast<int>(log_.size()); }
    void resetCount();
    bool failed() const { return failed_; }
    // One entry per call, such as "rename a1.yyy aa1.yyy", the failed one marked "!".
    const std::vector<std::string>& log() const { return log_; }
    std::string logText() const;
    static const char* nameOf(Operation operation);

    int openRead(const std::string& path, FileHandle& handle) override;
    int openWrite(const std::string& path, WriteMode mode, FileHandle& handle) override;
    int read(int handle, char* buffer, std::size_t size, std::size_t& got) override;
    int write(int handle, const char* data, std::size_t size) override;
    int sync(int handle) override;
    int truncate(int handle, std::size_t size) override;
    int createNew(const std::string& path, FileHandle& handle) override;
    // A printer's writes go through write, counted, and never wait.
    int writeSome(int handle, const char* data, std::size_t size, std::size_t& written) override {
        return FileSystem::writeSome(handle, data, size, written);
    }
    int waitWritable(int handle, std::chrono::milliseconds limit, bool& ready) override {
        return FileSystem::waitWritable(handle, limit, ready);
    }
    void waitToReopen(std::chrono::milliseconds limit) override { FileSystem::waitToReopen(limit); }
    int close(int handle) override;
    int rename(const std::string& from, const std::string& to) override;
    int remove(const std::string& path) override;
    int syncDirectory() override;
    int getAttributes(const std::string& path, int& attributes) override;
    int setAttributes(const std::string& path, int attributes) override;
    int makeDirectory(const std::string& path) override;
    int openDestination(const std::string& path, FileHandle& handle) override;
    int createUnique(const std::string& prefix, std::string& path, FileHandle& handle) override;
    int copyRange(int from, int to, std::size_t size, std::size_t& copied) override;
    int fileSize(int handle, std::size_t& size) override;
    int seek(int handle, std::size_t offset) override;
    int lockDirectory() override;
    int openDirectory(const std::string& path, FileHandle& handle) override;
    int createInDirectory(int directory, const std::string& name, FileHandle& handle) override;
    int removeInDirectory(int directory, const std::string& name) override;
    int createUniqueInDirectory(int directory, const std::string& prefix, std::string& name,
                                FileHandle& handle) override;
    int renameInDirectory(int directory, const std::string& from, const std::string& to) override;
    int listRegularFiles(int directory, std::vector<std::string>& names) override;
    int linkCount(int handle, std::size_t& links) override;

private:
    // Counts the call and returns the errno it must fail with, or 0.
    int enter(Operation operation, std::string detail);
    [[noreturn]] static void killNow();

    int failAt_ = 0;
    bool onlyOne_ = false;
    Operation only_ = Operation::OpenRead;
    int error_ = EIO;
    bool sticky_ = false;
    bool killing_ = false;
    bool failed_ = false;
    int counted_ = 0;
    Copying copying_ = Copying::Whole;
    int copyNothingAt_ = 0;
    int copyCalls_ = 0;
    std::vector<std::string> log_;
};

}  // namespace invoicedesk::testing

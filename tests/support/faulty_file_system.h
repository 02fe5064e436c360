#pragma once

#include <cerrno>
#include <string>
#include <vector>

#include "data/file_system.h"

namespace invoicedesk::testing {

// A file system that passes every call on to another one, counts the calls
// and fails the n-th of them (1-based; 0 = never) with a chosen errno.
//
// A failed call does what the real failure would leave behind: a failed
// write puts the first half of its bytes in the file first (a disk that
// fills up part-way), every other failed call does nothing.
//
// The usual loop: run the operation once with failAt(0) to learn calls(),
// then for n = 1..calls() restore the files, failAt(n), run it, expect a
// FileFailure and check what the files hold.
class FaultyFileSystem final : public FileSystem {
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
        MakeDirectory
    };

    explicit FaultyFileSystem(FileSystem& inner) : inner_(inner) {}

    // Fails the n-th call from now (the count starts again at 0), 0 = never.
    void failAt(int n, int error = EIO);
    // Fails the n-th call of one operation only, counting only that operation.
    void failAt(Operation operation, int n, int error = EIO);
    // Every call fails from the n-th on (a disk that has gone away), not just one.
    void setSticky(bool sticky) { sticky_ = sticky; }
    // Calls since the last failAt or resetCount.
    int calls() const { return static_cast<int>(log_.size()); }
    void resetCount();
    bool failed() const { return failed_; }
    // One entry per call, such as "rename a1.yyy aa1.yyy", the failed one marked "!".
    const std::vector<std::string>& log() const { return log_; }
    std::string logText() const;
    static const char* nameOf(Operation operation);

    int openRead(const std::string& path, int& handle) override;
    int openWrite(const std::string& path, WriteMode mode, int& handle) override;
    int read(int handle, char* buffer, std::size_t size, std::size_t& got) override;
    int write(int handle, const char* data, std::size_t size) override;
    int sync(int handle) override;
    int close(int handle) override;
    int rename(const std::string& from, const std::string& to) override;
    int remove(const std::string& path) override;
    int syncDirectory() override;
    int getAttributes(const std::string& path, int& attributes) override;
    int setAttributes(const std::string& path, int attributes) override;
    int makeDirectory(const std::string& path) override;

private:
    // Counts the call and returns the errno it must fail with, or 0.
    int enter(Operation operation, std::string detail);

    FileSystem& inner_;
    int failAt_ = 0;
    bool onlyOne_ = false;
    Operation only_ = Operation::OpenRead;
    int error_ = EIO;
    bool sticky_ = false;
    bool failed_ = false;
    int counted_ = 0;
    std::vector<std::string> log_;
};

}  // namespace invoicedesk::testing

#pragma once

#include <string>
#include <vector>

#include "system/file_system.h"

namespace invoicedesk {

// A seam that passes every call on to another one unchanged: the base of the
// wrappers (a folder's seam, a read-only one, the tests' failing one), which
// override only the calls they change.
//
// The handles it gives are its own: they close through this object's close,
// so that a wrapper sees every close of a file opened through it.
//
// REQUIRES: `inner` outlives this object and every handle it gave.
class ForwardingFileSystem : public FileSystem {
public:
    explicit ForwardingFileSystem(FileSystem& inner) : inner_(inner) {}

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
    int write(int handle, const char* data, std::size_t size) override;
    int writeSome(int handle, const char* data, std::size_t size, std::size_t& written) override;
    int waitWritable(int handle, std::chrono::milliseconds limit, bool& ready) override;
    void waitToReopen(std::chrono::milliseconds limit) override;
    int sync(int handle) override;
    int truncate(int handle, std::size_t size) override;
    int close(int handle) override;
    int fileSize(int handle, std::size_t& size) override;
    int seek(int handle, std::size_t offset) override;
    int rename(const std::string& from, const std::string& to) override;
    int remove(const std::string& path) override;
    int syncDirectory() override;
    int getAttributes(const std::string& path, int& attributes) override;
    int setAttributes(const std::string& path, int attributes) override;
    int makeDirectory(const std::string& path) override;

protected:
    FileSystem& inner() { return inner_; }
    // After an inner open: a handle of the inner seam made this one's.
    int adopt(int error, FileHandle& handle);

private:
    FileSystem& inner_;
};

}  // namespace invoicedesk

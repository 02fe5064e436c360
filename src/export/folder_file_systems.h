#pragma once

#include <string>
#include <vector>

#include "system/file_system.h"

namespace invoicedesk {

// The file-system seam for the files of one folder other than the current
// directory: every name is taken inside `folder`, and syncDirectory makes
// that folder's renames durable.
class FolderFileSystem final : public FileSystem {
public:
    // `base` must outlive this object.
    FolderFileSystem(FileSystem& base, std::string folder);

    // The names alike in the folder, so that books named "AA1.YYY" are found.
    int namesAlike(const std::string& path, std::vector<std::string>& names) override;
    int openRead(const std::string& path, int& handle) override;
    int openWrite(const std::string& path, WriteMode mode, int& handle) override;
    int openDestination(const std::string& path, int& handle) override;
    // `path` gets the staging file's name inside the folder, as the other
    // calls take it.
    int createUnique(const std::string& prefix, std::string& path, int& handle) override;
    int copyRange(int from, int to, std::size_t size, std::size_t& copied) override;
    // The lock is on the current directory alone: ENOTSUP here.
    int lockDirectory() override;
    int openDirectory(const std::string& path, int& handle) override;
    int createInDirectory(int directory, const std::string& name, int& handle) override;
    int removeInDirectory(int directory, const std::string& name) override;
    int read(int handle, char* buffer, std::size_t size, std::size_t& got) override;
    int write(int handle, const char* data, std::size_t size) override;
    int sync(int handle) override;
    int close(int handle) override;
    int fileSize(int handle, std::size_t& size) override;
    int rename(const std::string& from, const std::string& to) override;
    int remove(const std::string& path) override;
    int syncDirectory() override;
    int getAttributes(const std::string& path, int& attributes) override;
    int setAttributes(const std::string& path, int attributes) override;
    int makeDirectory(const std::string& path) override;

private:
    std::string inFolder(const std::string& path) const;

    FileSystem& base_;
    std::string folder_;
};

// A seam through which files can only be read: every call that would create,
// change, copy into, rename, remove, re-attribute or lock a file or folder
// fails with EROFS and reaches no file. The export reads the books through it.
class ReadOnlyFileSystem final : public FileSystem {
public:
    // `base` must outlive this object.
    explicit ReadOnlyFileSystem(FileSystem& base) : base_(base) {}

    int namesAlike(const std::string& path, std::vector<std::string>& names) override {
        return base_.namesAlike(path, names);
    }
    int openRead(const std::string& path, int& handle) override { return base_.openRead(path, handle); }
    int openWrite(const std::string&, WriteMode, int&) override { return Refused; }
    int openDestination(const std::string&, int&) override { return Refused; }
    int createUnique(const std::string&, std::string&, int&) override { return Refused; }
    int copyRange(int, int, std::size_t, std::size_t& copied) override {
        copied = 0;
        return Refused;
    }
    int lockDirectory() override { return Refused; }
    // A folder is opened only to make or remove files in it: refused too.
    int openDirectory(const std::string&, int&) override { return Refused; }
    int createInDirectory(int, const std::string&, int&) override { return Refused; }
    int removeInDirectory(int, const std::string&) override { return Refused; }
    int read(int handle, char* buffer, std::size_t size, std::size_t& got) override {
        return base_.read(handle, buffer, size, got);
    }
    int write(int, const char*, std::size_t) override { return Refused; }
    int sync(int) override { return Refused; }
    int close(int handle) override { return base_.close(handle); }
    int fileSize(int handle, std::size_t& size) override { return base_.fileSize(handle, size); }
    int rename(const std::string&, const std::string&) override { return Refused; }
    int remove(const std::string&) override { return Refused; }
    int syncDirectory() override { return Refused; }
    int getAttributes(const std::string& path, int& attributes) override {
        return base_.getAttributes(path, attributes);
    }
    int setAttributes(const std::string&, int) override { return Refused; }
    int makeDirectory(const std::string&) override { return Refused; }

private:
    static constexpr int Refused = EROFS;
    FileSystem& base_;
};

}  // namespace invoicedesk

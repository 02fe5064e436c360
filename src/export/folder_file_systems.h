#pragma once

#include <string>
#include <vector>

#include "system/file_system.h"
#include "system/forwarding_file_system.h"

namespace invoicedesk {

// The file-system seam for the files of one folder other than the current
// directory: every name is taken inside `folder`, and syncDirectory makes
// that folder's renames durable.
class FolderFileSystem final : public ForwardingFileSystem {
public:
    // `base` must outlive this object.
    FolderFileSystem(FileSystem& base, std::string folder);

    // The names alike in the folder, so that books named "AA1.YYY" are found.
    int namesAlike(const std::string& path, std::vector<std::string>& names) override;
    int openRead(const std::string& path, FileHandle& handle) override;
    int openWrite(const std::string& path, WriteMode mode, FileHandle& handle) override;
    int openDestination(const std::string& path, FileHandle& handle) override;
    int createNew(const std::string& path, FileHandle& handle) override;
    // `path` gets the staging file's name inside the folder, as the other
    // calls take it.
    int createUnique(const std::string& prefix, std::string& path, FileHandle& handle) override;
    // The lock is on the current directory alone: ENOTSUP here.
    int lockDirectory() override;
    int openDirectory(const std::string& path, FileHandle& handle) override;
    int rename(const std::string& from, const std::string& to) override;
    int remove(const std::string& path) override;
    int syncDirectory() override;
    int getAttributes(const std::string& path, int& attributes) override;
    int setAttributes(const std::string& path, int attributes) override;
    int makeDirectory(const std::string& path) override;

private:
    std::string inFolder(const std::string& path) const;

    std::string folder_;
};

// A seam through which files can only be read: every call that would create,
// change, copy into, rename, remove, re-attribute or lock a file or folder
// fails with EROFS and reaches no file. The export reads the books through it.
class ReadOnlyFileSystem final : public ForwardingFileSystem {
public:
    // `base` must outlive this object.
    explicit ReadOnlyFileSystem(FileSystem& base) : ForwardingFileSystem(base) {}

    int openWrite(const std::string&, WriteMode, FileHandle&) override { return Refused; }
    int openDestination(const std::string&, FileHandle&) override { return Refused; }
    int createNew(const std::string&, FileHandle&) override { return Refused; }
    int createUnique(const std::string&, std::string&, FileHandle&) override { return Refused; }
    int copyRange(int, int, std::size_t, std::size_t& copied) override {
        copied = 0;
        return Refused;
    }
    int lockDirectory() override { return Refused; }
    // A folder is opened only to make or remove files in it: refused too.
    int openDirectory(const std::string&, FileHandle&) override { return Refused; }
    int createInDirectory(int, const std::string&, FileHandle&) override { return Refused; }
    int removeInDirectory(int, const std::string&) override { return Refused; }
    int createUniqueInDirectory(int, const std::string&, std::string&, FileHandle&) override {
        return Refused;
    }
    int renameInDirectory(int, const std::string&, const std::string&) override { return Refused; }
    int write(int, const char*, std::size_t) override { return Refused; }
    int writeSome(int, const char*, std::size_t, std::size_t& written) override {
        written = 0;
        return Refused;
    }
    int sync(int) override { return Refused; }
    int truncate(int, std::size_t) override { return Refused; }
    int rename(const std::string&, const std::string&) override { return Refused; }
    int remove(const std::string&) override { return Refused; }
    int syncDirectory() override { return Refused; }
    int setAttributes(const std::string&, int) override { return Refused; }
    int makeDirectory(const std::string&) override { return Refused; }

private:
    static constexpr int Refused = EROFS;
};

}  // namespace invoicedesk

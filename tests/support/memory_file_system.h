#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "system/file_system.h"

namespace invoicedesk::testing {

// A whole file system in memory behind the seam: files are byte strings with
// a DOS attribute set, folders are names, handles are small numbers. Nothing
// touches the disk, so the fuzz targets run at memory speed and tests need
// no temporary directory.
//
// It behaves as the real one does where the program can tell: a missing file
// is ENOENT, a folder where a file is opened is ELOOP, writing a read-only
// file is EACCES, a rename replaces its target, a file removed while open
// stays readable through its handle, the directory lock always succeeds.
// Paths are names ("dir/name" inside a folder); no link exists. A file's
// last name is found whatever the case of its letters, as the seam says.
// The test helpers (setFile, contents, exists) take names exactly.
class MemoryFileSystem final : public FileSystem {
public:
    MemoryFileSystem() = default;
    MemoryFileSystem(const MemoryFileSystem&) = delete;
    MemoryFileSystem& operator=(const MemoryFileSystem&) = delete;

    // Makes `path` hold exactly `bytes` (created when missing, attributes
    // Archive unless given).
    void setFile(const std::string& path, std::string_view bytes, int attributes = attribute::Archive);
    // The bytes of `path`, nullopt when there is no such file.
    std::optional<std::string> contents(const std::string& path) const;
    bool exists(const std::string& path) const;
    bool isDirectory(const std::string& path) const;
    // Every file's name, in name order.
    std::vector<std::string> fileNames() const;
    // Handles not yet closed.
    std::size_t openHandles() const { return open_.size(); }
    // Forgets every file, folder and handle.
    void clear();

    int namesAlike(const std::string& path, std::vector<std::string>& names) override;
    int openRead(const std::string& path, FileHandle& handle) override;
    int openWrite(const std::string& path, WriteMode mode, FileHandle& handle) override;
    int openDestination(const std::string& path, FileHandle& handle) override;
    int createNew(const std::string& path, FileHandle& handle) override;
    int createUnique(const std::string& prefix, std::string& path, FileHandle& handle) override;
    int copyRange(int from, int to, std::size_t size, std::size_t& copied) override;
    int lockDirectory() override { return 0; }
    int openDirectory(const std::string& path, FileHandle& handle) override;
    int createInDirectory(int directory, const std::string& name, FileHandle& handle) override;
    int removeInDirectory(int directory, const std::string& name) override;
    int createUniqueInDirectory(int directory, const std::string& prefix, std::string& name,
                                FileHandle& handle) override;
    int renameInDirectory(int directory, const std::string& from, const std::string& to) override;
    int linkCount(int, std::size_t& links) override {
        links = 1;
        return 0;
    }
    int read(int handle, char* buffer, std::size_t size, std::size_t& got) override;
    int write(int handle, const char* data, std::size_t size) override;
    int sync(int handle) override;
    int truncate(int handle, std::size_t size) override;
    int close(int handle) override;
    int fileSize(int handle, std::size_t& size) override;
    int seek(int handle, std::size_t offset) override;
    int rename(const std::string& from, const std::string& to) override;
    int remove(const std::string& path) override;
    int syncDirectory() override { return 0; }
    int getAttributes(const std::string& path, int& attributes) override;
    int setAttributes(const std::string& path, int attributes) override;
    int makeDirectory(const std::string& path) override;

private:
    struct Node {
        std::string bytes;
        int attributes = attribute::Archive;
    };
    struct OpenFile {
        std::shared_ptr<Node> node;  // null for a folder
        std::string folder;          // the folder's path, for a folder
        std::size_t position = 0;
        bool readable = false;
        bool writable = false;
        bool appending = false;

        static OpenFile opened(bool readable, bool writable, bool appending) {
            OpenFile file;
            file.readable = readable;
            file.writable = writable;
            file.appending = appending;
            return file;
        }
    };

    int openFile(const std::string& path, bool create, bool exclusive, OpenFile how, FileHandle& handle);
    OpenFile* find(int handle);
    int newHandle(OpenFile file);

    std::map<std::string, std::shared_ptr<Node>, std::less<>> files_;
    std::set<std::string, std::less<>> folders_;
    std::map<int, OpenFile> open_;
    int nextHandle_ = 3;
    unsigned uniqueNames_ = 0;
};

}  // namespace invoicedesk::testing

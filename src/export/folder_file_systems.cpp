#include "export/folder_file_systems.h"

#include <cerrno>
#include <utility>

namespace invoicedesk {

FolderFileSystem::FolderFileSystem(FileSystem& base, std::string folder)
    : base_(base), folder_(std::move(folder)) {}

std::string FolderFileSystem::inFolder(const std::string& path) const {
    if (!path.empty() && path.front() == '/') return path;
    if (folder_.empty() || folder_ == ".") return path;
    return folder_.back() == '/' ? folder_ + path : folder_ + "/" + path;
}

int FolderFileSystem::namesAlike(const std::string& path, std::vector<std::string>& names) {
    return base_.namesAlike(inFolder(path), names);
}

int FolderFileSystem::openRead(const std::string& path, int& handle) {
    return base_.openRead(inFolder(path), handle);
}

int FolderFileSystem::openWrite(const std::string& path, WriteMode mode, int& handle) {
    return base_.openWrite(inFolder(path), mode, handle);
}

int FolderFileSystem::openDestination(const std::string& path, int& handle) {
    return base_.openDestination(inFolder(path), handle);
}

int FolderFileSystem::createUnique(const std::string& prefix, std::string& path, int& handle) {
    const std::string full = inFolder(prefix);
    if (const int error = base_.createUnique(full, path, handle)) return error;
    // The name as this seam's other calls take it: the folder added again by them.
    if (full != prefix && path.size() > full.size() - prefix.size())
        path.erase(0, full.size() - prefix.size());
    return 0;
}

int FolderFileSystem::copyRange(int from, int to, std::size_t size, std::size_t& copied) {
    return base_.copyRange(from, to, size, copied);
}

int FolderFileSystem::lockDirectory() { return ENOTSUP; }

int FolderFileSystem::openDirectory(const std::string& path, int& handle) {
    return base_.openDirectory(inFolder(path), handle);
}

int FolderFileSystem::createInDirectory(int directory, const std::string& name, int& handle) {
    return base_.createInDirectory(directory, name, handle);
}

int FolderFileSystem::removeInDirectory(int directory, const std::string& name) {
    return base_.removeInDirectory(directory, name);
}

int FolderFileSystem::read(int handle, char* buffer, std::size_t size, std::size_t& got) {
    return base_.read(handle, buffer, size, got);
}

int FolderFileSystem::write(int handle, const char* data, std::size_t size) {
    return base_.write(handle, data, size);
}

int FolderFileSystem::sync(int handle) { return base_.sync(handle); }

int FolderFileSystem::close(int handle) { return base_.close(handle); }

int FolderFileSystem::fileSize(int handle, std::size_t& size) { return base_.fileSize(handle, size); }

int FolderFileSystem::rename(const std::string& from, const std::string& to) {
    return base_.rename(inFolder(from), inFolder(to));
}

int FolderFileSystem::remove(const std::string& path) { return base_.remove(inFolder(path)); }

int FolderFileSystem::syncDirectory() {
    // The folder itself, opened as a folder, is what is synced.
    int handle = -1;
    if (const int error = base_.openDirectory(folder_.empty() ? "." : folder_, handle)) return error;
    int error = base_.sync(handle);
    // Some file systems cannot sync a directory; their renames are as durable as they get.
    if (error == EINVAL || error == EROFS) error = 0;
    base_.close(handle);
    return error;
}

int FolderFileSystem::getAttributes(const std::string& path, int& attributes) {
    return base_.getAttributes(inFolder(path), attributes);
}

int FolderFileSystem::setAttributes(const std::string& path, int attributes) {
    return base_.setAttributes(inFolder(path), attributes);
}

int FolderFileSystem::makeDirectory(const std::string& path) { return base_.makeDirectory(inFolder(path)); }

}  // namespace invoicedesk

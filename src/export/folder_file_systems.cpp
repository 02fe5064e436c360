/*
 * Lets callers use plain names for files in another folder: calls that take a path pass it through
 * inFolder and hand the result to the forwarding base. Calls on an open handle, such as sync,
 * carry no name and are inherited. Two calls do more: createUnique takes the folder off the name
 * it returns, and syncDirectory opens the folder itself to sync it.
 */
#include "export/folder_file_systems.h"

#include <cerrno>
#include <utility>

namespace invoicedesk {

FolderFileSystem::FolderFileSystem(FileSystem& base, std::string folder)
    : ForwardingFileSystem(base), folder_(std::move(folder)) {}

std::string FolderFileSystem::inFolder(const std::string& path) const {
    if (!path.empty() && path.front() == '/') return path;
    // An empty folder must return here, since back() below needs at least one character.
    if (folder_.empty() || folder_ == ".") return path;
    // Both "out" and "out/" turn "a.csv" into "out/a.csv".
    return folder_.back() == '/' ? folder_ + path : folder_ + "/" + path;
}

int FolderFileSystem::namesAlike(const std::string& path, std::vector<std::string>& names) {
    return ForwardingFileSystem::namesAlike(inFolder(path), names);
}

int FolderFileSystem::openRead(const std::string& path, FileHandle& handle) {
    return ForwardingFileSystem::openRead(inFolder(path), handle);
}

int FolderFileSystem::openWrite(const std::string& path, WriteMode mode, FileHandle& handle) {
    return ForwardingFileSystem::openWrite(inFolder(path), mode, handle);
}

int FolderFileSystem::openDestination(const std::string& path, FileHandle& handle) {
    return ForwardingFileSystem::openDestination(inFolder(path), handle);
}

int FolderFileSystem::createNew(const std::string& path, FileHandle& handle) {
    return ForwardingFileSystem::createNew(inFolder(path), handle);
}

int FolderFileSystem::createUnique(const std::string& prefix, std::string& path, FileHandle& handle) {
    // With folder "out" and prefix "tmp", the full prefix is "out/tmp"; a created "out/tmpX1"
    // loses its first 4 characters and is returned as "tmpX1". Left on, the folder would be added
    // twice by a later rename or remove. An absolute prefix is unchanged by inFolder, so nothing
    // is cut.
    const std::string full = inFolder(prefix);
    if (const int error = ForwardingFileSystem::createUnique(full, path, handle)) return error;
    // The name as this seam's other calls take it: the folder added again by them.
    if (full != prefix && path.size() > full.size() - prefix.size())
        path.erase(0, full.size() - prefix.size());
    return 0;
}

int FolderFileSystem::lockDirectory() { return ENOTSUP; }

int FolderFileSystem::openDirectory(const std::string& path, FileHandle& handle) {
    return ForwardingFileSystem::openDirectory(inFolder(path), handle);
}

int FolderFileSystem::rename(const std::string& from, const std::string& to) {
    return ForwardingFileSystem::rename(inFolder(from), inFolder(to));
}

int FolderFileSystem::remove(const std::string& path) { return ForwardingFileSystem::remove(inFolder(path)); }

int FolderFileSystem::syncDirectory() {
    // The folder itself, opened as a folder, is what is synced.
    FileHandle folder;
    // The base's openDirectory is called directly, because this class's own would add the folder
    // again and look for "out/out".
    if (const int error = ForwardingFileSystem::openDirectory(folder_.empty() ? "." : folder_, folder))
        return error;
    int error = sync(folder.id());
    // Some file systems cannot sync a directory; their renames are as durable as they get.
    if (error == EINVAL || error == EROFS) error = 0;
    return error;
}

int FolderFileSystem::getAttributes(const std::string& path, int& attributes) {
    return ForwardingFileSystem::getAttributes(inFolder(path), attributes);
}

int FolderFileSystem::setAttributes(const std::string& path, int attributes) {
    return ForwardingFileSystem::setAttributes(inFolder(path), attributes);
}

int FolderFileSystem::makeDirectory(const std::string& path) {
    return ForwardingFileSystem::makeDirectory(inFolder(path));
}

}  // namespace invoicedesk

/*
 * Passes each file call to the inner seam with the same arguments and hands back its answer. The
 * calls that open something also run their handle through adopt, which keeps the inner number but
 * makes this object the owner. When such a handle ends, FileHandle calls close here, and the
 * number goes on to the inner close. Numbers therefore mean the same on both sides, and read,
 * write and the other calls on an open file need no translation.
 */
#include "system/forwarding_file_system.h"

namespace invoicedesk {

int ForwardingFileSystem::adopt(int error, FileHandle& handle) {
    // release() empties the handle before the assignment, so the assignment's own close finds
    // nothing open and the file stays open. With inner number 7, the handle drops to -1, the
    // temporary carries 7 with this owner, and the handle ends with 7. On an error the handle
    // stays as the inner call left it.
    if (error == 0 && handle.isOpen()) handle = FileHandle(*this, handle.release());
    return error;
}

int ForwardingFileSystem::namesAlike(const std::string& path, std::vector<std::string>& names) {
    return inner_.namesAlike(path, names);
}
int ForwardingFileSystem::openRead(const std::string& path, FileHandle& handle) {
    // adopt takes the handle by reference and looks at it only in its body, after the inner open
    // has filled it.
    return adopt(inner_.openRead(path, handle), handle);
}
int ForwardingFileSystem::openWrite(const std::string& path, WriteMode mode, FileHandle& handle) {
    return adopt(inner_.openWrite(path, mode, handle), handle);
}
int ForwardingFileSystem::openDestination(const std::string& path, FileHandle& handle) {
    return adopt(inner_.openDestination(path, handle), handle);
}
int ForwardingFileSystem::createNew(const std::string& path, FileHandle& handle) {
    return adopt(inner_.createNew(path, handle), handle);
}
int ForwardingFileSystem::createUnique(const std::string& prefix, std::string& path, FileHandle& handle) {
    // The inner call fills `path` directly; only the handle changes owner.
    return adopt(inner_.createUnique(prefix, path, handle), handle);
}
int ForwardingFileSystem::copyRange(int from, int to, std::size_t size, std::size_t& copied) {
    return inner_.copyRange(from, to, size, copied);
}
int ForwardingFileSystem::lockDirectory() { return inner_.lockDirectory(); }
int ForwardingFileSystem::openDirectory(const std::string& path, FileHandle& handle) {
    return adopt(inner_.openDirectory(path, handle), handle);
}
int ForwardingFileSystem::createInDirectory(int directory, const std::string& name, FileHandle& handle) {
    return adopt(inner_.createInDirectory(directory, name, handle), handle);
}
int ForwardingFileSystem::removeInDirectory(int directory, const std::string& name) {
    return inner_.removeInDirectory(directory, name);
}
int ForwardingFileSystem::createUniqueInDirectory(int directory, const std::string& prefix, std::string& name,
                                                  FileHandle& handle) {
    return adopt(inner_.createUniqueInDirectory(directory, prefix, name, handle), handle);
}
int ForwardingFileSystem::renameInDirectory(int directory, const std::string& from, const std::string& to) {
    return inner_.renameInDirectory(directory, from, to);
}
int ForwardingFileSystem::listRegularFiles(int directory, std::vector<std::string>& names) {
    return inner_.listRegularFiles(directory, names);
}
int ForwardingFileSystem::linkCount(int handle, std::size_t& links) {
    return inner_.linkCount(handle, links);
}
int ForwardingFileSystem::read(int handle, char* buffer, std::size_t size, std::size_t& got) {
    return inner_.read(handle, buffer, size, got);
}
int ForwardingFileSystem::write(int handle, const char* data, std::size_t size) {
    return inner_.write(handle, data, size);
}
int ForwardingFileSystem::writeSome(int handle, const char* data, std::size_t size, std::size_t& written) {
    // Goes to the inner writeSome, not through this object's write: a wrapper that overrides write
    // alone does not see these bytes. The inherited default would call write and lose partial
    // writes.
    return inner_.writeSome(handle, data, size, written);
}
int ForwardingFileSystem::waitWritable(int handle, std::chrono::milliseconds limit, bool& ready) {
    return inner_.waitWritable(handle, limit, ready);
}
void ForwardingFileSystem::waitToReopen(std::chrono::milliseconds limit) { inner_.waitToReopen(limit); }
int ForwardingFileSystem::sync(int handle) { return inner_.sync(handle); }
int ForwardingFileSystem::truncate(int handle, std::size_t size) { return inner_.truncate(handle, size); }
// Reached from FileHandle::close for adopted handles, the point where a wrapper can watch or
// change a close.
int ForwardingFileSystem::close(int handle) { return inner_.close(handle); }
int ForwardingFileSystem::seek(int handle, std::size_t offset) { return inner_.seek(handle, offset); }

int ForwardingFileSystem::fileSize(int handle, std::size_t& size) { return inner_.fileSize(handle, size); }
int ForwardingFileSystem::rename(const std::string& from, const std::string& to) {
    return inner_.rename(from, to);
}
int ForwardingFileSystem::remove(const std::string& path) { return inner_.remove(path); }
int ForwardingFileSystem::syncDirectory() { return inner_.syncDirectory(); }
int ForwardingFileSystem::getAttributes(const std::string& path, int& attributes) {
    return inner_.getAttributes(path, attributes);
}
int ForwardingFileSystem::setAttributes(const std::string& path, int attributes) {
    return inner_.setAttributes(path, attributes);
}
int ForwardingFileSystem::makeDirectory(const std::string& path) { return inner_.makeDirectory(path); }

}  // namespace invoicedesk

/*
 * Keeps files, folders and open handles in three containers and answers file system calls from
 * them with errno values. Opening a file goes through openFile, which finds or makes a node and
 * stores a share of it under a new handle number; reading, writing and seeking then work on that
 * node through the number. Because names and handles share nodes, removing or replacing a name
 * does not disturb a handle already open. Several calls by path first ask nameOnDisk for the
 * stored spelling, while the creating calls and the calls inside a folder build exact names.
 */
#include "support/memory_file_system.h"

#include <algorithm>
#include <cerrno>
#include <utility>

#include "system/name_case.h"

namespace invoicedesk::testing {

namespace {

constexpr int UniqueCharacters = 6;
constexpr char NameAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
// Leaves out the terminating zero that sizeof counts, giving 62 characters.
constexpr unsigned AlphabetSize = sizeof NameAlphabet - 1;

// The n-th name of six characters, in a fixed order so runs repeat exactly.
std::string uniqueSuffix(unsigned n) {
    std::string suffix(UniqueCharacters, NameAlphabet[0]);
    // Writes n in base 62 from the right: 0 gives "AAAAAA", 1 gives "AAAAAB" and 62 gives
    // "AAAABA". Six places hold more values than a 32-bit unsigned, so there different numbers
    // give different suffixes.
    for (int i = UniqueCharacters - 1; i >= 0 && n > 0; --i, n /= AlphabetSize) {
        suffix[static_cast<std::size_t>(i)] = NameAlphabet[n % AlphabetSize];
    }
    return suffix;
}

}  // namespace

// An existing node is refilled, not replaced, so handles already open on it see the new bytes. The
// read-only attribute does not stop this helper.
void MemoryFileSystem::setFile(const std::string& path, std::string_view bytes, int attributes) {
    auto& node = files_[path];
    if (!node) node = std::make_shared<Node>();
    node->bytes.assign(bytes);
    node->attributes = attributes;
}

std::optional<std::string> MemoryFileSystem::contents(const std::string& path) const {
    const auto found = files_.find(path);
    if (found == files_.end()) return std::nullopt;
    return found->second->bytes;
}

// True for files alone; a folder's name gives false.
bool MemoryFileSystem::exists(const std::string& path) const { return files_.contains(path); }

bool MemoryFileSystem::isDirectory(const std::string& path) const { return folders_.contains(path); }

std::vector<std::string> MemoryFileSystem::fileNames() const {
    std::vector<std::string> names;
    for (const auto& [name, node] : files_) names.push_back(name);
    return names;
}

// Handle numbers and unique names start again too, so runs repeat. A number kept from before this
// call may come to name a file opened afterwards.
void MemoryFileSystem::clear() {
    files_.clear();
    folders_.clear();
    open_.clear();
    nextHandle_ = 3;
    uniqueNames_ = 0;
}

// The pointer stays valid while other handles are opened or closed, since map entries do not move.
// It ends with its own handle or with clear.
MemoryFileSystem::OpenFile* MemoryFileSystem::find(int handle) {
    const auto found = open_.find(handle);
    return found == open_.end() ? nullptr : &found->second;
}

// Numbers count upwards and are not reused after a close, so a stale number gives EBADF until
// clear starts them again.
int MemoryFileSystem::newHandle(OpenFile file) {
    const int handle = nextHandle_++;
    open_.emplace(handle, std::move(file));
    return handle;
}

// The path is taken exactly, so callers that ignore case must resolve it first. The caller passes
// the access flags in how, and the node is filled in here.
int MemoryFileSystem::openFile(const std::string& path, bool create, bool exclusive, OpenFile how,
                               FileHandle& handle) {
    if (folders_.contains(path)) return ELOOP;  // a folder where a file should be
    auto found = files_.find(path);
    if (found == files_.end()) {
        if (!create) return ENOENT;
        found = files_.emplace(path, std::make_shared<Node>()).first;
    } else {
        // Checked before the attributes, so an exclusive create on an existing read-only file
        // reports EEXIST, not EACCES.
        if (exclusive) return EEXIST;
        if (how.writable && (found->second->attributes & attribute::ReadOnly) != 0) return EACCES;
    }
    how.node = found->second;
    handle = FileHandle(*this, newHandle(std::move(how)));
    return 0;
}

// The folder part must match exactly and only the last name may differ in case: asking for
// "dir/A.TXT" finds a stored "dir/a.txt" and returns "a.txt".
int MemoryFileSystem::namesAlike(const std::string& path, std::vector<std::string>& names) {
    names.clear();
    const std::string_view folder = folderOf(path);
    const std::string_view name = lastNameOf(path);
    const auto note = [&](const std::string& entry) {
        if (folderOf(entry) == folder && sameNameButCase(lastNameOf(entry), name))
            names.emplace_back(lastNameOf(entry));
    };
    for (const auto& [entry, node] : files_) note(entry);
    for (const std::string& entry : folders_) note(entry);
    sortNamesAlike(names);
    return 0;
}

int MemoryFileSystem::openRead(const std::string& path, FileHandle& handle) {
    std::string found;
    if (const int error = nameOnDisk(*this, path, found)) return error;
    return openFile(found, false, false, OpenFile::opened(true, false, false), handle);
}

int MemoryFileSystem::openWrite(const std::string& path, WriteMode mode, FileHandle& handle) {
    std::string found;
    if (const int error = nameOnDisk(*this, path, found)) return error;
    const int error =
        openFile(found, true, false, OpenFile::opened(false, true, mode == WriteMode::Append), handle);
    // Done after the open has succeeded, so a refused open, such as on a read-only file, leaves
    // the old bytes alone.
    if (error == 0 && mode == WriteMode::Truncate) find(handle.id())->node->bytes.clear();
    return error;
}

// Keeps the bytes of an existing file and adds new ones at its end.
int MemoryFileSystem::openDestination(const std::string& path, FileHandle& handle) {
    return openFile(path, true, false, OpenFile::opened(false, true, true), handle);
}

int MemoryFileSystem::createNew(const std::string& path, FileHandle& handle) {
    return openFile(path, true, true, OpenFile::opened(false, true, false), handle);
}

// One counter serves all prefixes and moves on at each try: after "tmpAAAAAA", a first file with
// prefix "x" is "xAAAAAB". The caller's path is set only on success.
int MemoryFileSystem::createUnique(const std::string& prefix, std::string& path, FileHandle& handle) {
    std::string name;
    do {
        name = prefix + uniqueSuffix(uniqueNames_++);
    } while (files_.contains(name) || folders_.contains(name));
    const int error = openFile(name, true, true, OpenFile::opened(false, true, false), handle);
    if (error == 0) path = name;
    return error;
}

int MemoryFileSystem::copyRange(int from, int to, std::size_t size, std::size_t& copied) {
    copied = 0;
    OpenFile* source = find(from);
    OpenFile* target = find(to);
    if (source == nullptr || target == nullptr || !source->node || !target->node) return EBADF;
    if (!source->readable || !target->writable) return EBADF;
    const std::string& bytes = source->node->bytes;
    // A seek may have put the position past the end; without this limit the subtraction below
    // would wrap around.
    const std::size_t start = std::min(source->position, bytes.size());
    const std::size_t count = std::min(size, bytes.size() - start);
    // Copied first, so a copy of a file onto itself reads what was there.
    const std::string piece = bytes.substr(start, count);
    source->position = start + count;
    copied = count;
    // Going through write keeps the target's append and gap rules. A copy that starts at the end
    // of the source returns 0 with copied at 0.
    return write(to, piece.data(), piece.size());
}

int MemoryFileSystem::openDirectory(const std::string& path, FileHandle& handle) {
    if (files_.contains(path)) return ENOTDIR;
    if (!folders_.contains(path)) return ENOENT;
    // Its node stays null, which marks the handle as a folder for the calls below. The access
    // flags stay false, so read and write refuse it before they touch the node.
    OpenFile folder;
    folder.folder = path;
    handle = FileHandle(*this, newHandle(std::move(folder)));
    return 0;
}

int MemoryFileSystem::createInDirectory(int directory, const std::string& name, FileHandle& handle) {
    const OpenFile* folder = find(directory);
    if (folder == nullptr || folder->node) return EBADF;
    return openFile(folder->folder + "/" + name, true, true, OpenFile::opened(false, true, false), handle);
}

int MemoryFileSystem::removeInDirectory(int directory, const std::string& name) {
    const OpenFile* folder = find(directory);
    if (folder == nullptr || folder->node) return EBADF;
    // By its exact name, as the system removes a file inside a folder.
    return files_.erase(folder->folder + "/" + name) == 0 ? ENOENT : 0;
}

int MemoryFileSystem::createUniqueInDirectory(int directory, const std::string& prefix, std::string& name,
                                              FileHandle& handle) {
    const OpenFile* folder = find(directory);
    if (folder == nullptr || folder->node) return EBADF;
    const std::string inside = folder->folder + "/";
    std::string path;
    const int error = createUnique(inside + prefix, path, handle);
    // Cuts the folder off again: "dir/tmpAAAAAA" is handed back as "tmpAAAAAA".
    if (error == 0) name = path.substr(inside.size());
    return error;
}

int MemoryFileSystem::renameInDirectory(int directory, const std::string& from, const std::string& to) {
    const OpenFile* folder = find(directory);
    if (folder == nullptr || folder->node) return EBADF;
    const std::string target = folder->folder + "/" + to;
    // Unlike rename, which replaces its target, this refuses a name already in use.
    if (files_.contains(target) || folders_.contains(target)) return EEXIST;
    return rename(folder->folder + "/" + from, target);
}

int MemoryFileSystem::read(int handle, char* buffer, std::size_t size, std::size_t& got) {
    got = 0;
    OpenFile* file = find(handle);
    if (file == nullptr || !file->readable) return EBADF;
    const std::string& bytes = file->node->bytes;
    // The end of the file is a success with got at 0, also when the position lies beyond it.
    if (file->position >= bytes.size()) return 0;
    got = std::min(size, bytes.size() - file->position);
    std::copy_n(bytes.data() + file->position, got, buffer);
    file->position += got;
    return 0;
}

int MemoryFileSystem::write(int handle, const char* data, std::size_t size) {
    OpenFile* file = find(handle);
    if (file == nullptr || !file->writable) return EBADF;
    std::string& bytes = file->node->bytes;
    // Moves to the current end at each write, so two append handles on one file do not overwrite
    // each other.
    if (file->appending) file->position = bytes.size();
    if (file->position > bytes.size()) bytes.resize(file->position, '\0');
    // Replaces what lies under the new data and grows the string for the rest: 3 bytes at position
    // 4 of a 6-byte file replace 2 and leave 7.
    bytes.replace(file->position, std::min(size, bytes.size() - file->position), data, size);
    file->position += size;
    return 0;
}

// There is nothing to flush, so only the handle is checked; a folder's handle passes too.
int MemoryFileSystem::sync(int handle) { return find(handle) == nullptr ? EBADF : 0; }

int MemoryFileSystem::truncate(int handle, std::size_t size) {
    OpenFile* file = find(handle);
    if (file == nullptr || !file->writable) return EINVAL;
    // A larger size adds zero bytes. The handle's position does not move, so after a cut a later
    // plain write may fill a gap with zeros.
    file->node->bytes.resize(size);
    return 0;
}

// Drops the handle's share of its node; the bytes of a removed file go with the last one.
int MemoryFileSystem::close(int handle) { return open_.erase(handle) == 0 ? EBADF : 0; }

int MemoryFileSystem::fileSize(int handle, std::size_t& size) {
    const OpenFile* file = find(handle);
    if (file == nullptr || !file->node) return EBADF;
    size = file->node->bytes.size();
    return 0;
}

int MemoryFileSystem::seek(int handle, std::size_t offset) {
    OpenFile* file = find(handle);
    if (file == nullptr || !file->node) return EBADF;
    // Any offset is accepted. Past the end, a read gets nothing and a write fills the gap; an
    // append handle ignores the offset when it writes.
    file->position = offset;
    return 0;
}

int MemoryFileSystem::rename(const std::string& asked, const std::string& askedTarget) {
    std::string from;
    std::string to;
    if (const int error = nameOnDisk(*this, asked, from)) return error;
    if (const int error = nameOnDisk(*this, askedTarget, to)) return error;
    if (folders_.contains(from) || folders_.contains(to)) return EISDIR;
    const auto found = files_.find(from);
    if (found == files_.end()) return ENOENT;
    // Comes after the lookup, so renaming a missing file to itself still gives ENOENT.
    if (from == to) return 0;
    // Takes a share before the entry is erased, or the bytes could go with it.
    std::shared_ptr<Node> node = found->second;
    files_.erase(found);
    files_[to] = std::move(node);
    return 0;
}

// Takes away the name alone and does not look at the read-only attribute.
int MemoryFileSystem::remove(const std::string& asked) {
    std::string path;
    if (const int error = nameOnDisk(*this, asked, path)) return error;
    if (folders_.contains(path)) return EISDIR;
    return files_.erase(path) == 0 ? ENOENT : 0;
}

int MemoryFileSystem::getAttributes(const std::string& asked, int& attributes) {
    std::string path;
    if (const int error = nameOnDisk(*this, asked, path)) return error;
    const auto found = files_.find(path);
    if (found == files_.end()) return folders_.contains(path) ? ELOOP : ENOENT;
    attributes = found->second->attributes;
    return 0;
}

// Replaces the whole set. Read-only is tested when a file is opened, so a handle already open for
// writing goes on writing.
int MemoryFileSystem::setAttributes(const std::string& asked, int attributes) {
    std::string path;
    if (const int error = nameOnDisk(*this, asked, path)) return error;
    const auto found = files_.find(path);
    if (found == files_.end()) return folders_.contains(path) ? ELOOP : ENOENT;
    found->second->attributes = attributes;
    return 0;
}

// The parent folder is not checked, and remove refuses folders, so one made here stays until
// clear.
int MemoryFileSystem::makeDirectory(const std::string& path) {
    if (files_.contains(path) || folders_.contains(path)) return EEXIST;
    folders_.insert(path);
    return 0;
}

}  // namespace invoicedesk::testing

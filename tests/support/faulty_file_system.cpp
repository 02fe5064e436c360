/*
 * Makes a chosen file system call fail, or kills the process there, while the other calls go
 * through to the wrapped file system. The counted overrides hand their operation and a short
 * detail to enter before they reach the inner system. A nonzero answer from enter is the errno to
 * return; zero lets the call through. Closing, writing and copying still do some inner work on a
 * failure, so that files and descriptors end up as a real failure would leave them. Arm it with
 * failAt, run the code under test, then look at the log.
 */
#include "support/faulty_file_system.h"

#include <signal.h>
#include <unistd.h>

namespace invoicedesk::testing {

// These words start the log entries, so tests that compare log text depend on their spelling. The
// switch has no default, which lets a compiler warn when a new enumerator is left out.
const char* FaultyFileSystem::nameOf(Operation operation) {
    switch (operation) {
        case Operation::OpenRead:
            return "openRead";
        case Operation::OpenWrite:
            return "openWrite";
        case Operation::Read:
            return "read";
        case Operation::Write:
            return "write";
        case Operation::Sync:
            return "sync";
        case Operation::Close:
            return "close";
        case Operation::Rename:
            return "rename";
        case Operation::Remove:
            return "remove";
        case Operation::SyncDirectory:
            return "syncDirectory";
        case Operation::GetAttributes:
            return "getAttributes";
        case Operation::SetAttributes:
            return "setAttributes";
        case Operation::MakeDirectory:
            return "makeDirectory";
        case Operation::OpenDestination:
            return "openDestination";
        case Operation::CreateUnique:
            return "createUnique";
        case Operation::CopyRange:
            return "copyRange";
        case Operation::FileSize:
            return "fileSize";
        case Operation::LockDirectory:
            return "lockDirectory";
        case Operation::OpenDirectory:
            return "openDirectory";
        case Operation::CreateInDirectory:
            return "createInDirectory";
        case Operation::RemoveInDirectory:
            return "removeInDirectory";
        case Operation::CreateUniqueInDirectory:
            return "createUniqueInDirectory";
        case Operation::RenameInDirectory:
            return "renameInDirectory";
        case Operation::ListRegularFiles:
            return "listRegularFiles";
        case Operation::LinkCount:
            return "linkCount";
        case Operation::CreateNew:
            return "createNew";
        case Operation::Truncate:
            return "truncate";
        case Operation::Seek:
            return "seek";
    }
    // Reached only by a value outside the enumerators.
    return "?";
}

// Clears the log and count, and goes back to counting all operations. Sticky, killing and copying
// settings stay as they were. The error must not be 0, since enter returns it and 0 means the call
// goes through.
void FaultyFileSystem::failAt(int n, int error) {
    resetCount();
    failAt_ = n;
    onlyOne_ = false;
    error_ = error;
}

void FaultyFileSystem::failAt(Operation operation, int n, int error) {
    // Must come first: the general overload sets onlyOne_ to false, which would undo the
    // restriction set below.
    failAt(n, error);
    onlyOne_ = true;
    only_ = operation;
}

// SIGKILL cannot be caught, so no destructor runs and no buffer is flushed, as in a sudden death
// of the program.
void FaultyFileSystem::killNow() {
    ::kill(::getpid(), SIGKILL);
    // Keeps the promise of [[noreturn]] should kill come back before the signal takes effect.
    for (;;) ::pause();
}

// Leaves the armed failure in place: after failAt(3) and a reset, the third call from here fails.
// Clearing failed_ also ends a sticky run of failures until that call is reached again.
void FaultyFileSystem::resetCount() {
    log_.clear();
    counted_ = 0;
    failed_ = false;
    copyCalls_ = 0;
}

std::string FaultyFileSystem::logText() const {
    std::string text;
    for (const std::string& line : log_) text += line + "\n";
    return text;
}

// Decides the fate of one call and logs it either way. With failAt(Operation::Write, 2), the calls
// openWrite, write, sync, write raise counted_ only at the two writes, so the fourth call fails
// while the log holds four entries.
int FaultyFileSystem::enter(Operation operation, std::string detail) {
    std::string entry = std::string(nameOf(operation)) + (detail.empty() ? "" : " " + detail);
    // A sticky failure covers all operations once it has begun, even if failAt named just one.
    bool fails = sticky_ && failed_;
    // With failAt_ at 0 nothing is counted here, but the call is still logged, which is why
    // calls() uses the log's size and not counted_.
    if (!fails && failAt_ > 0 && (!onlyOne_ || operation == only_)) {
        ++counted_;
        fails = counted_ == failAt_;
    }
    if (fails) {
        failed_ = true;
        // A failed write of ten bytes reads "write 10 bytes !".
        entry += " !";
        // A write or a copy is killed once its part is in the file.
        if (killing_ && operation != Operation::Write && operation != Operation::CopyRange) killNow();
    }
    log_.push_back(std::move(entry));
    return fails ? error_ : 0;
}

int FaultyFileSystem::openRead(const std::string& path, FileHandle& handle) {
    if (const int error = enter(Operation::OpenRead, path)) return error;
    return ForwardingFileSystem::openRead(path, handle);
}

int FaultyFileSystem::openWrite(const std::string& path, WriteMode mode, FileHandle& handle) {
    // The suffix lets a log tell an append from an open that empties the file.
    if (const int error = enter(Operation::OpenWrite, path + (mode == WriteMode::Append ? " append" : "")))
        return error;
    return ForwardingFileSystem::openWrite(path, mode, handle);
}

int FaultyFileSystem::read(int handle, char* buffer, std::size_t size, std::size_t& got) {
    if (const int error = enter(Operation::Read, {})) return error;
    return ForwardingFileSystem::read(handle, buffer, size, got);
}

int FaultyFileSystem::write(int handle, const char* data, std::size_t size) {
    if (const int error = enter(Operation::Write, std::to_string(size) + " bytes")) {
        // Half is rounded down, so 7 bytes leave 3 and a single byte leaves none. The inner result
        // is dropped because the caller must see the chosen error.
        ForwardingFileSystem::write(handle, data, size / 2);
        if (killing_) killNow();
        return error;
    }
    return ForwardingFileSystem::write(handle, data, size);
}

int FaultyFileSystem::sync(int handle) {
    if (const int error = enter(Operation::Sync, {})) return error;
    return ForwardingFileSystem::sync(handle);
}

// The inner close runs whatever enter answers, so an injected error leaks no handle. With killing
// set, enter does not return and the system closes the descriptor.
int FaultyFileSystem::close(int handle) {
    // The descriptor is released even when closing reports an error.
    const int error = enter(Operation::Close, {});
    const int innerError = ForwardingFileSystem::close(handle);
    // The injected error wins over one from the inner system.
    return error != 0 ? error : innerError;
}

int FaultyFileSystem::truncate(int handle, std::size_t size) {
    if (const int error = enter(Operation::Truncate, std::to_string(size))) return error;
    return ForwardingFileSystem::truncate(handle, size);
}

int FaultyFileSystem::seek(int handle, std::size_t offset) {
    if (const int error = enter(Operation::Seek, std::to_string(offset))) return error;
    return ForwardingFileSystem::seek(handle, offset);
}

int FaultyFileSystem::createNew(const std::string& path, FileHandle& handle) {
    if (const int error = enter(Operation::CreateNew, path)) return error;
    return ForwardingFileSystem::createNew(path, handle);
}

int FaultyFileSystem::rename(const std::string& from, const std::string& to) {
    if (const int error = enter(Operation::Rename, from + " " + to)) return error;
    return ForwardingFileSystem::rename(from, to);
}

int FaultyFileSystem::remove(const std::string& path) {
    if (const int error = enter(Operation::Remove, path)) return error;
    return ForwardingFileSystem::remove(path);
}

int FaultyFileSystem::syncDirectory() {
    if (const int error = enter(Operation::SyncDirectory, {})) return error;
    return ForwardingFileSystem::syncDirectory();
}

int FaultyFileSystem::getAttributes(const std::string& path, int& attributes) {
    if (const int error = enter(Operation::GetAttributes, path)) return error;
    return ForwardingFileSystem::getAttributes(path, attributes);
}

int FaultyFileSystem::setAttributes(const std::string& path, int attributes) {
    if (const int error = enter(Operation::SetAttributes, path + " " + std::to_string(attributes)))
        return error;
    return ForwardingFileSystem::setAttributes(path, attributes);
}

int FaultyFileSystem::makeDirectory(const std::string& path) {
    if (const int error = enter(Operation::MakeDirectory, path)) return error;
    return ForwardingFileSystem::makeDirectory(path);
}

int FaultyFileSystem::openDestination(const std::string& path, FileHandle& handle) {
    if (const int error = enter(Operation::OpenDestination, path)) return error;
    return ForwardingFileSystem::openDestination(path, handle);
}

// Logs the prefix, as the full name is not known until the inner call has made it.
int FaultyFileSystem::createUnique(const std::string& prefix, std::string& path, FileHandle& handle) {
    if (const int error = enter(Operation::CreateUnique, prefix)) return error;
    return ForwardingFileSystem::createUnique(prefix, path, handle);
}

int FaultyFileSystem::copyRange(int from, int to, std::size_t size, std::size_t& copied) {
    // Raised before enter, so failed copies also count towards copyNothingAt_, while other
    // operations do not.
    ++copyCalls_;
    if (const int error = enter(Operation::CopyRange, std::to_string(size) + " bytes")) {
        // A system that will not copy copies nothing; a disk that fills up
        // takes half.
        const bool unavailable = error == EXDEV || error == ENOSYS || error == EOPNOTSUPP || error == EINVAL;
        // Receives the count of the partial copy and is then discarded: on failure the caller's
        // copied is left untouched.
        std::size_t half = 0;
        if (!unavailable && size / 2 > 0) ForwardingFileSystem::copyRange(from, to, size / 2, half);
        if (killing_) killNow();
        return error;
    }
    // The count is at least 1 here, so the default of 0 never matches. A call that is also due to
    // fail has already returned above, so the failure wins.
    if (copyCalls_ == copyNothingAt_) {
        copied = 0;
        return 0;
    }
    // Short counts turn a request for 7 bytes into 3, but leave a request for 1 alone: a count of
    // 0 would look like a copy that does nothing. The log keeps the size the caller asked for.
    const std::size_t asked = copying_ == Copying::ShortCounts && size > 1 ? size / 2 : size;
    return ForwardingFileSystem::copyRange(from, to, asked, copied);
}

int FaultyFileSystem::fileSize(int handle, std::size_t& size) {
    if (const int error = enter(Operation::FileSize, {})) return error;
    return ForwardingFileSystem::fileSize(handle, size);
}

int FaultyFileSystem::lockDirectory() {
    if (const int error = enter(Operation::LockDirectory, {})) return error;
    return ForwardingFileSystem::lockDirectory();
}

int FaultyFileSystem::openDirectory(const std::string& path, FileHandle& handle) {
    if (const int error = enter(Operation::OpenDirectory, path)) return error;
    return ForwardingFileSystem::openDirectory(path, handle);
}

// Operations inside a folder log the bare name, without the folder it belongs to.
int FaultyFileSystem::createInDirectory(int directory, const std::string& name, FileHandle& handle) {
    if (const int error = enter(Operation::CreateInDirectory, name)) return error;
    return ForwardingFileSystem::createInDirectory(directory, name, handle);
}

int FaultyFileSystem::removeInDirectory(int directory, const std::string& name) {
    if (const int error = enter(Operation::RemoveInDirectory, name)) return error;
    return ForwardingFileSystem::removeInDirectory(directory, name);
}

int FaultyFileSystem::createUniqueInDirectory(int directory, const std::string& prefix, std::string& name,
                                              FileHandle& handle) {
    if (const int error = enter(Operation::CreateUniqueInDirectory, prefix)) return error;
    return ForwardingFileSystem::createUniqueInDirectory(directory, prefix, name, handle);
}

int FaultyFileSystem::renameInDirectory(int directory, const std::string& from, const std::string& to) {
    if (const int error = enter(Operation::RenameInDirectory, from + " " + to)) return error;
    return ForwardingFileSystem::renameInDirectory(directory, from, to);
}

int FaultyFileSystem::listRegularFiles(int directory, std::vector<std::string>& names) {
    // Emptied before the call can fail, so a failure does not leave the caller with names from an
    // earlier listing.
    names.clear();
    if (const int error = enter(Operation::ListRegularFiles, "")) return error;
    return ForwardingFileSystem::listRegularFiles(directory, names);
}

int FaultyFileSystem::linkCount(int handle, std::size_t& links) {
    if (const int error = enter(Operation::LinkCount, "")) return error;
    return ForwardingFileSystem::linkCount(handle, links);
}

}  // namespace invoicedesk::testing

#include <fcntl.h>
#include <sys/file.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <cerrno>

#include "system/file_system.h"
#include "system/posix_error.h"

namespace invoicedesk {
namespace {

// File systems whose flock does not reach other computers (statfs f_type).
constexpr long NfsMagic = 0x6969;
constexpr long SmbMagic = 0x517B;
constexpr long CifsMagic = 0xFF534D42;
constexpr long Smb2Magic = 0xFE534D42;

bool isNetworkFileSystem(int fd) {
    struct statfs status {};
    if (::fstatfs(fd, &status) != 0) return false;
    const long type = static_cast<long>(status.f_type);
    return type == NfsMagic || type == SmbMagic || type == CifsMagic || type == Smb2Magic;
}

}  // namespace

int PosixFileSystem::lockDirectory() {
    if (lockHandle_ >= 0) return 0;
    const int fd = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return lastError();
    int result = 0;
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR) continue;
        result = lastError();
        break;
    }
    if (result != 0) {
        ::close(fd);
        return result;
    }
    // Held until the program ends: closing the descriptor would let it go.
    lockHandle_ = fd;
    return isNetworkFileSystem(fd) ? EREMOTE : 0;
}

}  // namespace invoicedesk

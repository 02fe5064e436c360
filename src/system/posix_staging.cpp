/*
 * Makes files under fresh random names and copies bytes between open descriptors. Both create
 * methods hand createFreshName a callback that makes one candidate exclusively, so a taken name
 * shows as EEXIST and leads to another try. The caller's name is set only once the file exists.
 */
#include <fcntl.h>
#include <sys/random.h>
#include <unistd.h>

#include <cerrno>

#include "system/file_system.h"
#include "system/posix_error.h"

namespace invoicedesk {
namespace {

constexpr int UniqueCharacters = 6;
constexpr char NameAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
// Less one for the closing null, which must never be picked: 62 characters.
constexpr unsigned AlphabetSize = sizeof NameAlphabet - 1;
// Names tried before giving up: each is one in 62^6 to be taken.
constexpr int NameAttempts = 100;

int randomSuffix(std::string& suffix) {
    unsigned char bytes[UniqueCharacters];
    std::size_t filled = 0;
    // getrandom may be interrupted or give fewer bytes than asked, so the rest is asked for again.
    while (filled < sizeof bytes) {
        const ssize_t got = ::getrandom(bytes + filled, sizeof bytes - filled, 0);
        if (got < 0) {
            if (errno == EINTR) continue;
            return lastError();
        }
        filled += static_cast<std::size_t>(got);
    }
    suffix.clear();
    // The remainder keeps the index inside the alphabet: byte 65 gives 65 % 62 = 3, the letter D.
    for (const unsigned char byte : bytes) suffix += NameAlphabet[byte % AlphabetSize];
    return 0;
}

// Tries fresh names `prefix` and six random characters until `create` makes
// one (0) or fails for another reason than a taken name.
template <typename Create>
int createFreshName(const std::string& prefix, std::string& made, Create create) {
    for (int attempt = 0; attempt < NameAttempts; ++attempt) {
        std::string suffix;
        if (const int error = randomSuffix(suffix)) return error;
        const std::string candidate = prefix + suffix;
        const int error = create(candidate);
        if (error == 0) {
            made = candidate;
            return 0;
        }
        if (error != EEXIST) return error;
    }
    // Every try met a taken name; `made` is left as it was.
    return EEXIST;
}

}  // namespace

int PosixFileSystem::createUnique(const std::string& prefix, std::string& path, FileHandle& handle) {
    return createFreshName(prefix, path, [this, &handle](const std::string& candidate) {
        // Exclusive: a name that exists (a link planted under it included)
        // is never opened.
        const int fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0) return lastError();
        handle = FileHandle(*this, fd);
        return 0;
    });
}

int PosixFileSystem::createUniqueInDirectory(int directory, const std::string& prefix, std::string& name,
                                             FileHandle& handle) {
    // The name given back is relative to `directory`, not a path.
    return createFreshName(prefix, name, [&](const std::string& candidate) {
        return createInDirectory(directory, candidate, handle);
    });
}

int PosixFileSystem::copyRange(int from, int to, std::size_t size, std::size_t& copied) {
    for (;;) {
        // Null offsets make both descriptors' own positions move on, so the next call continues
        // where this one ended. It may copy less than `size`, so the caller must go by `copied`; 0
        // for a nonzero size means the source is at its end.
        const ssize_t count = ::copy_file_range(from, nullptr, to, nullptr, size, 0);
        if (count >= 0) {
            copied = static_cast<std::size_t>(count);
            return 0;
        }
        if (errno != EINTR) return lastError();
    }
}

}  // namespace invoicedesk

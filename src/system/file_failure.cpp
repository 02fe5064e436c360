#include "system/file_failure.h"

#include <cerrno>
#include <cstdio>
#include <string_view>
#include <utility>

namespace invoicedesk {
namespace {

// CRC-16/CCITT-FALSE of the source file's base name: a module number that
// stays the same from build to build and from machine to machine, whatever
// directory the sources were compiled in.
std::uint16_t moduleNumber(std::string_view path) {
    const std::size_t slash = path.find_last_of("/\\");
    const std::string_view baseName = slash == std::string_view::npos ? path : path.substr(slash + 1);
    constexpr std::uint16_t polynomial = 0x1021;
    std::uint16_t crc = 0xFFFF;
    for (const char c : baseName) {
        crc = static_cast<std::uint16_t>(crc ^ (static_cast<unsigned char>(c) << 8));
        for (int bit = 0; bit < 8; ++bit) {
            const bool top = (crc & 0x8000) != 0;
            crc = static_cast<std::uint16_t>(crc << 1);
            if (top) crc = static_cast<std::uint16_t>(crc ^ polynomial);
        }
    }
    return crc;
}

std::string boxTextOf(int code, const FailurePlace& place) {
    char box[64];
    std::snprintf(box, sizeof box, "Runtime error %d at %04X:%04X.", code, place.module, place.line);
    return box;
}

std::string fileAndCauseOf(const std::string& fileName, const std::string& cause) {
    std::string text = fileName;
    if (!fileName.empty() && !cause.empty()) text += ": ";
    return text + cause;
}

// what(): the box text, then the file and the cause for standard error.
std::string describe(int code, const FailurePlace& place, const std::string& fileName,
                     const std::string& cause) {
    std::string text = boxTextOf(code, place);
    if (!fileName.empty() || !cause.empty()) text += " (" + fileAndCauseOf(fileName, cause) + ")";
    return text;
}

}  // namespace

FailurePlace FailurePlace::from(const std::source_location& location) {
    return FailurePlace{moduleNumber(location.file_name()), static_cast<std::uint16_t>(location.line())};
}

FileFailure::FileFailure(int code, std::string fileName, std::string cause,
                         const std::source_location& location)
    : std::runtime_error(describe(code, FailurePlace::from(location), fileName, cause)),
      code_(code),
      place_(FailurePlace::from(location)),
      fileName_(std::move(fileName)),
      cause_(std::move(cause)) {}

FileFailure::FileFailure(int code, std::string fileName, std::string cause, std::string commandOutput,
                         const std::source_location& location)
    : FileFailure(code, std::move(fileName), std::move(cause), location) {
    commandOutput_ = std::move(commandOutput);
}

std::string FileFailure::boxText() const { return boxTextOf(code_, place_); }

std::string FileFailure::fileAndCause() const { return fileAndCauseOf(fileName_, cause_); }

int failureCodeFromErrno(int error) {
    switch (error) {
        case ENOENT:
            return failure_code::FileNotFound;
        case ENOTDIR:
            return failure_code::PathNotFound;
        case EMFILE:
        case ENFILE:
            return failure_code::TooManyOpenFiles;
        case EACCES:
        case EPERM:
        case EEXIST:
        case EROFS:
        case EBUSY:
        case ETXTBSY:
        // A link, or anything but a regular file, where a data file should be.
        case ELOOP:
        case EISDIR:
        // Two names of one data file that differ only in case: neither is touched.
        case ENOTUNIQ:
            return failure_code::AccessDenied;
        default:
            // No space, an I/O error, a quota, a broken pipe and anything
            // without a code of its own among the program's failure codes:
            // the disk write error.
            return failure_code::DiskWriteError;
    }
}

}  // namespace invoicedesk

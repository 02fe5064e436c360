#pragma once

#include <cstdint>
#include <source_location>
#include <stdexcept>
#include <string>

namespace invoicedesk {

// The failure codes a file operation can end the program with.
namespace failure_code {
inline constexpr int FileNotFound = 2;
inline constexpr int PathNotFound = 3;
inline constexpr int TooManyOpenFiles = 4;
inline constexpr int AccessDenied = 5;
inline constexpr int DiskWriteError = 101;
inline constexpr int FileNotOpen = 103;
inline constexpr int NotOpenForInput = 104;
inline constexpr int NotOpenForOutput = 105;
inline constexpr int InvalidNumericFormat = 106;
}  // namespace failure_code

// Where a failed operation stood: a number for the source file and its line,
// shown as two four-digit hexadecimal numbers in the run-time error box.
struct FailurePlace {
    std::uint16_t module = 0;
    std::uint16_t line = 0;

    static FailurePlace from(const std::source_location& location);
};

// Thrown by the file layer for every failed file or printer operation. It is
// caught in exactly one place, the command wrapper, which ends the program.
class FileFailure : public std::runtime_error {
public:
    FileFailure(int code, std::string fileName, std::string cause, const std::source_location& location);
    // A failed printer command: also the last bytes it wrote to its standard
    // error (CommandErrorOutput), for the run-time error box's details.
    FileFailure(int code, std::string fileName, std::string cause, std::string commandOutput,
                const std::source_location& location);

    int code() const { return code_; }
    FailurePlace place() const { return place_; }
    const std::string& fileName() const { return fileName_; }
    const std::string& cause() const { return cause_; }
    const std::string& commandOutput() const { return commandOutput_; }
    // "file: cause", as standard error shows them after the box text.
    std::string fileAndCause() const;

    // "Runtime error %d at %04X:%04X."
    std::string boxText() const;

private:
    int code_;
    FailurePlace place_;
    std::string fileName_;
    std::string cause_;
    std::string commandOutput_;
};

// Maps an operating-system errno value to the failure code the program shows.
int failureCodeFromErrno(int error);

}  // namespace invoicedesk

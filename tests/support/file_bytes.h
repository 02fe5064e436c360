#pragma once

#include <string>

#include "system/file_failure.h"

namespace invoicedesk::testing {

// The line end of every file and printer line.
inline const std::string CrLf = "\r\n";

// The failure code of `action`, or 0 when it does not fail.
template <typename Action>
int failureCode(Action action) {
    try {
        action();
    } catch (const FileFailure& failure) {
        return failure.code();
    }
    return 0;
}

}  // namespace invoicedesk::testing

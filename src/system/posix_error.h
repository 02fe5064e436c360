#pragma once

#include <cerrno>

namespace invoicedesk {

// The errno of a system call that just failed; EIO where it left none, so
// that a failure is never taken for success.
inline int lastError() { return errno != 0 ? errno : EIO; }

// A system call's answer as the seam gives it: 0 where it succeeded (did not
// return -1), else lastError().
inline int failed(int returned) { return returned == -1 ? lastError() : 0; }

}  // namespace invoicedesk

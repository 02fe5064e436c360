/*
 * Finds the VmHWM line in /proc/self/status; atol skips the blanks after its six-character label
 * and stops before the unit.
 */
#include "bench_support.h"

#include <cstdlib>
#include <fstream>
#include <string>

namespace invoicedesk::bench {

long ownPeakKilobytes() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6);
    }
    return -1;
}

}  // namespace invoicedesk::bench

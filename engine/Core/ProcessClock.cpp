#include "engine/Core/ProcessClock.h"

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>

#if defined(__linux__)
#include <ctime>
#include <unistd.h>
#endif

namespace Mirefold::Engine {
namespace {

#if defined(__linux__)
double BootClockSeconds() {
    timespec now{};
    clock_gettime(CLOCK_BOOTTIME, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

/// When the process started on the boot clock (field 22 of /proc/self/stat, in clock ticks); a
/// negative value when it cannot be read.
double ReadStartSeconds() {
    std::ifstream file("/proc/self/stat");
    std::string line;
    if (!std::getline(file, line)) return -1.0;
    // The command name (field 2) may hold spaces; the fields after it are plain numbers.
    const auto end = line.rfind(')');
    if (end == std::string::npos) return -1.0;
    std::istringstream fields(line.substr(end + 1));
    std::string field;
    for (int index = 3; index < 22; ++index) fields >> field;
    unsigned long long ticks = 0;
    if (!(fields >> ticks)) return -1.0;
    const long perSecond = sysconf(_SC_CLK_TCK);
    return perSecond > 0 ? static_cast<double>(ticks) / static_cast<double>(perSecond) : -1.0;
}
#endif

}  // namespace

double ProcessClock::GetSecondsSinceStart() {
#if defined(__linux__)
    static const double start = ReadStartSeconds();
    if (start >= 0.0) return BootClockSeconds() - start;
#endif
    static const auto first = std::chrono::steady_clock::now();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - first).count();
}

}  // namespace Mirefold::Engine

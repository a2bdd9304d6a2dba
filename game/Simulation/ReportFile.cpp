/*
 * Opens a report in binary mode, hands the stream to the caller's writer and turns a failed stream
 * state into an error text.
 */
#include "Simulation/ReportFile.h"

#include <cerrno>
#include <cstring>
#include <fstream>

namespace Mirefold::Kavo2::Simulation {

bool WriteReportFile(const std::string& path, const std::function<void(std::ostream&)>& write,
                     std::string& error) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file) {
        error = "cannot open " + path + " for writing: " + std::strerror(errno);
        return false;
    }
    write(file);
    // Buffered bytes may fail only on their way out, so they are flushed before the check.
    file.flush();
    if (!file) {
        error = "cannot write " + path + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

}  // namespace Mirefold::Kavo2::Simulation

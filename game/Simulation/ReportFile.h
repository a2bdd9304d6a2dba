#pragma once

#include <functional>
#include <iosfwd>
#include <string>

namespace Mirefold::Kavo2::Simulation {

/// Creates (or truncates) the report at `path` and has `write` fill it. False, with the reason in
/// `error`, when the file cannot be opened or written.
bool WriteReportFile(const std::string& path, const std::function<void(std::ostream&)>& write,
                     std::string& error);

}  // namespace Mirefold::Kavo2::Simulation

#pragma once

#include <chrono>

namespace Mirefold::Utilities {

/// A moment on the device's local wall clock (no time zone attached): what calendar rules compare
/// and what saved records store as local ISO 8601 text. Its day is `floor<days>(t)`.
using DateTime = std::chrono::local_time<std::chrono::system_clock::duration>;

/// A signed length of time in seconds.
using TimeSpan = std::chrono::duration<double>;

}  // namespace Mirefold::Utilities

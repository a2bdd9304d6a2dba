#pragma once

#include <nlohmann/json_fwd.hpp>

#include <string>
#include <string_view>

namespace Mirefold::Engine::Serialization {

/// Deepest nesting of lists and objects that any reader of outside JSON (content, remote
/// configuration, saves, scripts) accepts: far beyond what the game writes, far below what would
/// exhaust the stack of the code that walks a value.
inline constexpr int MaxJsonDepth = 64;

/// Deepest nesting of lists and objects in `text`, strings skipped; stops counting once past
/// `limit` (the result is then `limit` + 1).
int JsonNestingDepth(std::string_view text, int limit);

/// Parses `text` into `out`. False, with `error` saying why and `out` untouched, for text that is
/// not JSON, nests deeper than `maxDepth`, or holds a number too large for a double ("1e400").
/// Never throws for any input.
bool TryParseJson(std::string_view text, nlohmann::json& out, std::string& error,
                  int maxDepth = MaxJsonDepth);

/// A value as a log line may show it: a scalar as its JSON text (long texts cut short), a list or
/// an object by its size only, so a log line never grows with the value (nor walks it deeply).
std::string DescribeJson(const nlohmann::json& value);

}  // namespace Mirefold::Engine::Serialization

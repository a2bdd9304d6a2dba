/*
 * Turns analytics events into lines of JSON text appended to a local file. Each Send method builds
 * its own members with Member and passes them to Append, which puts the common ones in front,
 * closes the object and writes it. The sequence number and the written count are separate, so they
 * drift apart when writes fail.
 */
#include "engine/Services/LocalAnalyticsService.h"

#include "engine/Core/Engine.h"
#include "engine/Core/Log.h"
#include "engine/Core/Time.h"
#include "engine/Serialization/Json.h"

#include <chrono>
#include <cmath>
#include <ctime>
#include <fstream>
#include <utility>

namespace Mirefold::Engine {

namespace {

// One member of an event's object, comma first: text is escaped, numbers written as JSON numbers.
std::string Member(std::string_view key, const nlohmann::json& value) {
    // The leading comma works because Append opens every object with "seq", so something always
    // precedes this member.
    std::string text = ",";
    text += nlohmann::json(std::string(key)).dump();
    text += ':';
    // Invalid UTF-8 in the value is replaced; the library's default handler would throw instead.
    text += value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    return text;
}

std::string Text(std::string_view value) {
    return std::string(value);
}

}  // namespace

LocalAnalyticsService::LocalAnalyticsService(std::filesystem::path folder, Clock clock)
    : _file(std::move(folder) / FileName), _clock(std::move(clock)) {}

Serialization::LocalDateTime LocalAnalyticsService::DeviceLocalTime() {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t seconds = system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&seconds, &local);
    // Shifts the UTC time by the zone's offset so the result reads as wall-clock time: at UTC+2,
    // tm_gmtoff is 7200 and 10:00 becomes 12:00.
    return Serialization::LocalDateTime{now.time_since_epoch() + std::chrono::seconds{local.tm_gmtoff}};
}

void LocalAnalyticsService::SendProgressionEvent(ProgressionStatus status, std::string_view progressionId,
                                                 std::optional<int> score) {
    std::string members = Member("status", Text(GetProgressionStatusName(status)));
    members += Member("progression", Text(progressionId));
    // Without a score the member is left out altogether, so a reader can tell "no score" from a
    // score of 0.
    if (score) members += Member("score", *score);
    Append("progression", members);
}

void LocalAnalyticsService::SendDesignEvent(std::string_view eventId, std::optional<double> value) {
    std::string members = Member("event", Text(eventId));
    // A value that is not a number cannot be written as JSON; the event still counts.
    if (value && std::isfinite(*value)) members += Member("value", *value);
    Append("design", members);
}

void LocalAnalyticsService::SendAdEvent(AdAction action, AdKind kind, std::string_view networkName,
                                        std::string_view placement) {
    std::string members = Member("action", Text(GetAdActionName(action)));
    members += Member("kind", Text(GetAdKindName(kind)));
    members += Member("network", Text(networkName));
    members += Member("placement", Text(placement));
    Append("ad", members);
}

void LocalAnalyticsService::Append(std::string_view category, const std::string& members) {
    // Counted before the write, so a dropped event leaves a gap: if the third fails, the file
    // holds 1, 2, 4.
    const std::uint64_t sequence = ++_sequence;
    const int frame = Engine::TryCurrent() ? Time::GetFrameCount() : 0;
    std::string line = "{\"seq\":" + std::to_string(sequence);
    // Cuts off the fraction of a second, so 12:00:00.9 is written as 12:00:00.
    const auto moment = std::chrono::floor<std::chrono::seconds>(_clock ? _clock() : DeviceLocalTime());
    line += Member("time", Serialization::FormatLocalDateTime(moment));
    line += Member("frame", frame);
    line += Member("category", Text(category));
    line += members;
    line += "}\n";

    // Opened afresh for each event, so a failed stream is not carried over to the next one. Binary
    // mode keeps the line ending as a bare "\n".
    std::ofstream file(_file, std::ios::binary | std::ios::app);
    if (file) {
        file.write(line.data(), static_cast<std::streamsize>(line.size()));
        file.flush();
    }
    // Tested after the flush, so it catches a failed open as well as a failed write.
    if (!file) {
        if (!_failureLogged) {
            Log::Error("Analytics: cannot append to " + _file.string() +
                       "; events are dropped until it works");
            _failureLogged = true;
        }
        return;
    }
    _failureLogged = false;
    ++_written;
}

}  // namespace Mirefold::Engine

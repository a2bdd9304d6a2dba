#pragma once

#include "engine/Serialization/DateTimeText.h"
#include "engine/Services/AnalyticsService.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

namespace Mirefold::Engine {

/// The analytics platform of the desktop build: every event is appended as one JSON line (UTF-8,
/// "\n"-terminated) to `analytics_events.jsonl` in the data folder, so a designer can read a
/// session with any JSON-lines tool. Each line is one object:
///
///     {"seq":1,"time":"2026-03-01T12:00:00","frame":42,"category":"progression","status":"start","progression":"0_3"}
///     {"seq":2,...,"category":"progression","status":"complete","progression":"0_3","score":38}
///     {"seq":3,...,"category":"design","event":"Shop:PackGranted:StarterPack","value":1}
///     {"seq":4,...,"category":"ad","action":"show","kind":"rewarded_video","network":"house","placement":"Energy"}
///
/// `seq` counts the events of this service from 1; `time` is the local wall-clock time (from the
/// clock given, to the second) and `frame` the engine's frame count (0 without an engine). Each
/// line is written and flushed at once. A write that fails is logged once (the first failure; a
/// later success re-arms the message) and the event is dropped: analytics never stop the game.
class LocalAnalyticsService final : public AnalyticsService {
public:
    static constexpr const char* FileName = "analytics_events.jsonl";

    /// Gives the local wall-clock time.
    using Clock = std::function<Serialization::LocalDateTime()>;

    /// Writes to `<folder>/analytics_events.jsonl`; the folder must exist. `clock` empty: the
    /// device's local time.
    explicit LocalAnalyticsService(std::filesystem::path folder, Clock clock = {});

    void SendProgressionEvent(ProgressionStatus status, std::string_view progressionId,
                              std::optional<int> score = std::nullopt) override;
    void SendDesignEvent(std::string_view eventId, std::optional<double> value = std::nullopt) override;
    void SendAdEvent(AdAction action, AdKind kind, std::string_view networkName,
                     std::string_view placement) override;

    const std::filesystem::path& GetFilePath() const { return _file; }
    /// Events written so far (failed ones not counted).
    std::uint64_t GetWrittenCount() const { return _written; }

    /// The device's local wall-clock time.
    static Serialization::LocalDateTime DeviceLocalTime();

private:
    /// `fields` is the event's own members as JSON text without braces.
    void Append(std::string_view category, const std::string& fields);

    std::filesystem::path _file;
    Clock _clock;
    std::uint64_t _sequence = 0;
    std::uint64_t _written = 0;
    bool _failureLogged = false;
};

}  // namespace Mirefold::Engine

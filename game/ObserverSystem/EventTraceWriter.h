#pragma once

#include "ObserverSystem/IEventTracer.h"

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>

namespace Mirefold::ObserverSystem {

/// Writes every notification as one JSON line:
///     {"frame":12,"time":0.2,"id":"Input","args":[1]}
/// Frame and game time come from a function given at construction, so the writer knows nothing
/// of the engine's clock. Lines are buffered; they reach the file on `Flush` and on destruction.
class EventTraceWriter final : public IEventTracer {
public:
    /// The moment of a notification: frame number and scaled game time in seconds.
    struct Moment {
        std::int64_t frame = 0;
        double gameTime = 0.0;
    };
    using Clock = std::function<Moment()>;

    /// Writes to `out`, which is not owned and must outlive the writer.
    EventTraceWriter(std::ostream& out, Clock clock);
    /// Creates (or truncates) the file at `path`. Null, with an error logged, when it cannot.
    static std::shared_ptr<EventTraceWriter> OpenFile(const std::string& path, Clock clock);
    ~EventTraceWriter() override;
    EventTraceWriter(const EventTraceWriter&) = delete;
    EventTraceWriter& operator=(const EventTraceWriter&) = delete;

    void OnNotify(std::string_view identifier, std::string_view arguments) override;
    void Flush();
    /// Lines written so far.
    std::int64_t GetLineCount() const { return _lineCount; }

private:
    EventTraceWriter(std::unique_ptr<std::ostream> file, Clock clock);

    std::unique_ptr<std::ostream> _file;  // set when the writer opened the file itself
    std::ostream* _out;
    Clock _clock;
    std::string _line;  // reused between lines
    std::int64_t _lineCount = 0;
    bool _failed = false;  // a failed write is logged once, not per line
};

}  // namespace Mirefold::ObserverSystem

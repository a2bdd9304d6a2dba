#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Mirefold::Engine {

/// Severity of a log line. Only errors are written unless the threshold is lowered (`--verbose`).
enum class LogLevel { Error = 0, Warning = 1, Info = 2, Debug = 3 };

/// The engine's log: plain text lines to stderr and, once `OpenFile` is called, to a log file.
/// Single-threaded like the rest of the frame loop; the balancing tool's worker threads log
/// through it too, so writes are serialised internally.
class Log {
public:
    /// A receiver of every line that passes the threshold, after stderr and the file.
    using Sink = std::function<void(LogLevel, std::string_view)>;

    static void Error(std::string_view message);
    static void Warning(std::string_view message);
    static void Info(std::string_view message);
    static void Debug(std::string_view message);
    static void Write(LogLevel level, std::string_view message);

    /// Lines above this level are dropped. Default: `LogLevel::Error`.
    static void SetThreshold(LogLevel level);
    static LogLevel GetThreshold();
    static bool IsEnabled(LogLevel level) { return level <= GetThreshold(); }

    /// Stops writing to stderr (tests keep their output readable); the file and sinks still get lines.
    static void SetConsoleEnabled(bool enabled);
    static bool IsConsoleEnabled();

    /// Appends every later line to `path`. Returns false (and logs why) when it cannot be opened.
    static bool OpenFile(const std::string& path);
    static void CloseFile();

    /// Adds a sink; returns an id for `RemoveSink`.
    static int AddSink(Sink sink);
    static void RemoveSink(int id);
};

/// Collects every line written while it lives, whatever the threshold, for tests and tools that
/// need to read what was logged.
class LogCapture {
public:
    struct Line {
        LogLevel level;
        std::string text;
    };

    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<Line>& GetLines() const { return _lines; }
    /// The error lines' texts, in order.
    std::vector<std::string> GetErrors() const;
    /// How many lines contain `fragment`.
    int Count(std::string_view fragment) const;
    /// How many error lines contain `fragment`.
    int CountErrors(std::string_view fragment) const;
    void Clear() { _lines.clear(); }

private:
    std::vector<Line> _lines;
    int _sinkId;
};

}  // namespace Mirefold::Engine

/*
 * Writes log lines to stderr, an optional file and the registered sinks, with everything kept in
 * one process-wide state behind a mutex. The level helpers end in `Write`, which filters and
 * writes under the lock and calls the sinks after releasing it. A capture is a sink plus a count
 * that lets lines above the threshold through to the sinks while it lives.
 */
#include "engine/Core/Log.h"

#include <cstdio>
#include <fstream>
#include <map>
#include <mutex>

namespace Mirefold::Engine {
namespace {

struct LogState {
    std::mutex mutex;
    LogLevel threshold = LogLevel::Error;
    bool console = true;
    std::ofstream file;
    std::map<int, Log::Sink> sinks;  // ordered: sinks run in the order they were added
    int nextSinkId = 1;
    int captures = 0;  // while a capture lives every level reaches the sinks
};

// Built on the first call, so code that logs during static initialisation finds it ready.
LogState& State() {
    static LogState state;
    return state;
}

const char* LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Error:
            return "error";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Info:
            return "info";
        case LogLevel::Debug:
            return "debug";
    }
    return "?";
}

}  // namespace

void Log::Error(std::string_view message) {
    Write(LogLevel::Error, message);
}
void Log::Warning(std::string_view message) {
    Write(LogLevel::Warning, message);
}
void Log::Info(std::string_view message) {
    Write(LogLevel::Info, message);
}
void Log::Debug(std::string_view message) {
    Write(LogLevel::Debug, message);
}

void Log::Write(LogLevel level, std::string_view message) {
    LogState& state = State();
    std::unique_lock lock(state.mutex);
    const bool shown = level <= state.threshold;
    // A higher value means less severe: with the threshold at Warning (1), Error (0) is shown and
    // Info (2) is not. While a capture lives, a line that is not shown skips stderr and the file
    // but reaches every sink, not just the capture's.
    if (!shown && state.captures == 0) return;
    if (shown) {
        if (state.console) {
            // The length is passed along because a `string_view` need not end in a zero.
            std::fprintf(stderr, "[kavo2 %s] %.*s\n", LevelName(level), static_cast<int>(message.size()),
                         message.data());
        }
        if (state.file.is_open()) {
            state.file << '[' << LevelName(level) << "] " << message << '\n';
            state.file.flush();
        }
    }
    // Copy so that a sink may add or remove sinks without invalidating the walk.
    auto sinks = state.sinks;
    // The mutex is not recursive, so a sink that logs or changes the sinks would deadlock if it
    // were still held.
    lock.unlock();
    for (auto& [id, sink] : sinks) sink(level, message);
}

void Log::SetThreshold(LogLevel level) {
    std::lock_guard lock(State().mutex);
    State().threshold = level;
}

LogLevel Log::GetThreshold() {
    std::lock_guard lock(State().mutex);
    return State().threshold;
}

void Log::SetConsoleEnabled(bool enabled) {
    std::lock_guard lock(State().mutex);
    State().console = enabled;
}

bool Log::IsConsoleEnabled() {
    std::lock_guard lock(State().mutex);
    return State().console;
}

bool Log::OpenFile(const std::string& path) {
    {
        std::lock_guard lock(State().mutex);
        // An open stream refuses a second `open`, so the earlier file is closed first.
        State().file.close();
        State().file.open(path, std::ios::app);
        if (State().file.is_open()) return true;
    }
    // Must stay outside the locked scope, as `Error` takes the same mutex.
    Error("Cannot open the log file " + path);
    return false;
}

void Log::CloseFile() {
    std::lock_guard lock(State().mutex);
    State().file.close();
}

int Log::AddSink(Sink sink) {
    std::lock_guard lock(State().mutex);
    const int id = State().nextSinkId++;
    State().sinks.emplace(id, std::move(sink));
    return id;
}

void Log::RemoveSink(int id) {
    std::lock_guard lock(State().mutex);
    State().sinks.erase(id);
}

LogCapture::LogCapture() {
    // The sink keeps `this`, so the capture has to stay at one address until its destructor
    // removes the sink.
    _sinkId = Log::AddSink([this](LogLevel level, std::string_view text) {
        _lines.push_back({level, std::string(text)});
    });
    // Locked only now, because `AddSink` takes the mutex itself.
    std::lock_guard lock(State().mutex);
    ++State().captures;
}

LogCapture::~LogCapture() {
    Log::RemoveSink(_sinkId);
    std::lock_guard lock(State().mutex);
    --State().captures;
}

std::vector<std::string> LogCapture::GetErrors() const {
    std::vector<std::string> errors;
    for (const Line& line : _lines) {
        if (line.level == LogLevel::Error) errors.push_back(line.text);
    }
    return errors;
}

// Counts lines, not occurrences: a line holding the fragment twice adds one.
int LogCapture::Count(std::string_view fragment) const {
    int count = 0;
    for (const Line& line : _lines) {
        if (line.text.find(fragment) != std::string::npos) ++count;
    }
    return count;
}

int LogCapture::CountErrors(std::string_view fragment) const {
    int count = 0;
    for (const Line& line : _lines) {
        if (line.level == LogLevel::Error && line.text.find(fragment) != std::string::npos) ++count;
    }
    return count;
}

}  // namespace Mirefold::Engine

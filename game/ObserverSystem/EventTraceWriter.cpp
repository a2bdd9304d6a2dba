/*
 * Turns each notification into one line of JSON, assembled in a reused buffer and handed to the
 * stream in a single write. The stream is either borrowed from the caller or owned by the writer,
 * and both cases write through the same pointer.
 */
#include "ObserverSystem/EventTraceWriter.h"

#include "ObserverSystem/EventTraceFormat.h"
#include "engine/Core/Log.h"

#include <fstream>
#include <ostream>

namespace Mirefold::ObserverSystem {

EventTraceWriter::EventTraceWriter(std::ostream& out, Clock clock) : _out(&out), _clock(std::move(clock)) {}

EventTraceWriter::EventTraceWriter(std::unique_ptr<std::ostream> file, Clock clock)
    : _file(std::move(file)), _out(_file.get()), _clock(std::move(clock)) {}

std::shared_ptr<EventTraceWriter> EventTraceWriter::OpenFile(const std::string& path, Clock clock) {
    auto file = std::make_unique<std::ofstream>(path, std::ios::out | std::ios::trunc | std::ios::binary);
    if (!file->is_open()) {
        Engine::Log::Error("Cannot open the event trace file " + path);
        return nullptr;
    }
    // `make_shared` cannot reach the private constructor, hence the plain `new`.
    return std::shared_ptr<EventTraceWriter>(new EventTraceWriter(std::move(file), std::move(clock)));
}

EventTraceWriter::~EventTraceWriter() {
    // Also touches a borrowed stream, which must therefore still be alive here.
    Flush();
}

void EventTraceWriter::OnNotify(std::string_view identifier, std::string_view arguments) {
    // Without a clock, frame and time are written as 0.
    const Moment moment = _clock ? _clock() : Moment{};
    _line.clear();
    _line += "{\"frame\":";
    AppendJsonInteger(_line, moment.frame);
    _line += ",\"time\":";
    AppendJsonNumber(_line, moment.gameTime);
    _line += ",\"id\":";
    AppendJsonString(_line, identifier);
    _line += ",\"args\":";
    // Inserted unescaped, so the caller must pass finished JSON, such as `[1]`.
    _line += arguments;
    _line += "}\n";
    _out->write(_line.data(), static_cast<std::streamsize>(_line.size()));
    ++_lineCount;
    if (!*_out && !_failed) {
        _failed = true;
        Engine::Log::Error("Writing the event trace failed; later lines are lost");
    }
}

void EventTraceWriter::Flush() {
    _out->flush();
}

}  // namespace Mirefold::ObserverSystem

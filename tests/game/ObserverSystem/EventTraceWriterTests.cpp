/*
 * Checks the tracer that writes one JSON line for each notification, first through a bus into a
 * string stream, then directly into a file. The moment on a line comes from a callback, so the
 * tests decide frame and time.
 */
#include "ObserverSystem/EventTraceWriter.h"
#include "ObserverSystem/ObserverEvent.h"
#include "ObserverSystem/ObserverService.h"
#include "engine/Core/Log.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

using namespace Mirefold::ObserverSystem;

TEST(EventTraceWriter, EachNotificationBecomesOneJsonLineWithItsMoment) {
    std::ostringstream out;
    EventTraceWriter::Moment now{12, 0.25};
    ObserverService bus;
    // The callback refers to now instead of copying it, so the assignment further down shows up in
    // the later lines. Stream and moment are declared before the bus and outlive the writer it
    // holds.
    bus.SetTracer(std::make_shared<EventTraceWriter>(out, [&now] { return now; }));

    bus.Notify(ObserverEvent::Input, 1);
    now = {13, 0.5};
    bus.Notify(ObserverEvent::EnemyAttackHitStarted, -1, "Sword \"long\"");
    bus.Notify(ObserverEvent::Gameplay::OnPortalDestroyed);
    bus.SetTracer(nullptr);  // the last owner goes: the writer flushes

    EXPECT_EQ(
        out.str(),
        "{\"frame\":12,\"time\":0.25,\"id\":\"Input\",\"args\":[1]}\n"
        "{\"frame\":13,\"time\":0.5,\"id\":\"EnemyAttackHitStarted\",\"args\":[-1,\"Sword \\\"long\\\"\"]}\n"
        "{\"frame\":13,\"time\":0.5,\"id\":\"Gameplay_OnPortalDestroyed\",\"args\":[]}\n");
}

TEST(EventTraceWriter, OpenFileWritesTheFileAndReportsAPathItCannotOpen) {
    const auto path = std::filesystem::temp_directory_path() / "kavo2_event_trace_test.jsonl";
    {
        // The writer lives in its own block so that it is destroyed, and its line written out,
        // before the file is read.
        auto writer = EventTraceWriter::OpenFile(path.string(), [] {
            return EventTraceWriter::Moment{1, 0.0};
        });
        ASSERT_NE(writer, nullptr);
        // The arguments arrive as finished JSON and go into the line unquoted.
        writer->OnNotify("Sound_OnPlaySound", "[\"ButtonPress\"]");
        EXPECT_EQ(writer->GetLineCount(), 1);
    }
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    EXPECT_EQ(line, "{\"frame\":1,\"time\":0,\"id\":\"Sound_OnPlaySound\",\"args\":[\"ButtonPress\"]}");
    std::filesystem::remove(path);

    Mirefold::Engine::LogCapture capture;
    EXPECT_EQ(EventTraceWriter::OpenFile("/nonexistent-dir/trace.jsonl", {}), nullptr);
    EXPECT_EQ(capture.GetErrors().size(), 1u);
}

/*
 * Checks that the headless backend does rendering work only when a screenshot was requested, and
 * that its input and sound need no devices. A request has to come before the Render call it should
 * capture.
 */
#include "engine/Audio/RecordingAudioBackend.h"
#include "engine/Platform/HeadlessBackend.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace Mirefold::Engine;

TEST(HeadlessBackend, WithoutAScreenshotNothingIsRendered) {
    BackendOptions options;
    options.headless = true;
    auto backend = Backend::Create(options);
    ASSERT_TRUE(backend->IsHeadless());
    // The cast is sound only because the assertion above has stopped the test for any other
    // backend.
    auto* headless = static_cast<HeadlessBackend*>(backend.get());
    DrawList list;
    // The list has something to draw, so the missing renderer below cannot be put down to an empty
    // picture.
    list.AddScreenRect(DrawKey::Screen(), {0, 0, 10, 10}, Color::White());
    backend->Render(list, Camera());
    backend->Present();
    EXPECT_EQ(headless->GetOffscreenRenderer(), nullptr);
    // The options left the size alone, so this is their default width.
    EXPECT_EQ(backend->GetWidth(), 1280);
    EXPECT_EQ(backend->GetRefreshRate(), 60);
}

TEST(HeadlessBackend, AScreenshotRendersThatFrameOffscreenToAPng) {
    BackendOptions options;
    options.headless = true;
    options.width = 64;
    options.height = 32;
    auto backend = Backend::CreateHeadless(options);
    const std::string path = (std::filesystem::temp_directory_path() / "kavo2_headless_shot.png").string();
    std::filesystem::remove(path);
    DrawList list;
    list.AddScreenRect(DrawKey::Screen(), {0, 0, 10, 10}, Color::White());
    backend->RequestScreenshot(path);
    backend->Render(list, Camera());
    EXPECT_TRUE(backend->WasScreenshotSaved());
    // file_size throws if the file is missing, so this line also covers its existence.
    EXPECT_GT(std::filesystem::file_size(path), 0u);
    std::filesystem::remove(path);
}

TEST(HeadlessBackend, InputComesOnlyFromInjectionAndAudioRecords) {
    auto backend = Backend::CreateHeadless({});
    InputState input;
    std::vector<PlatformEvent> events;
    // Injected before the poll, so the press belongs to the frame that the poll ends.
    input.InjectTap({5, 5});
    backend->PollEvents(input, events);  // begins the frame: the tap's release arrives
    EXPECT_TRUE(input.WasPrimaryReleasedThisFrame());
    EXPECT_TRUE(events.empty());
    auto audio = backend->CreateAudioBackend();
    EXPECT_STREQ(audio->GetName(), "recording");
}

#pragma once

#include "Scenes/RunOptions.h"
#include "engine/Core/Connection.h"
#include "engine/Core/Engine.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>

namespace Mirefold::Kavo2::App {

/// The whole game without a window or a frame loop of its own, for tests, benchmarks and tools:
/// started by the same `Boot` as a launch (content, remote configuration from the data folder,
/// analytics, the loading scene's services and the application's flow: the save in `dataFolder`,
/// the main scene, the fades), on a fixed calendar day, stepped with `RunFrames` at the fixed
/// frame time. Construction returns once the flow has reached the menu or a run (a fresh save goes
/// straight into its first run) and the run control has announced its first state. One at a time per thread
/// (it owns the engine context, and with it everything the game keeps); deleting it puts the clock back.
class Boot;

class HeadlessGame {
public:
    struct Settings {
        std::filesystem::path contentFolder;
        std::filesystem::path dataFolder;
        Scenes::RunOptions run{};
        /// Behave as if there were no network.
        bool offline = false;
        /// Runs once the launch's platform services are prepared, before the loading scene wakes
        /// (a test replaces one there).
        std::function<void()> booted{};
        /// Runs once the loading scene's services are up, before the first frame (a test watches
        /// the bus from there).
        std::function<void()> started{};
        /// Runs after the save has loaded and before the main scene is built (a test sets up the
        /// save's progress or equipment there).
        std::function<void()> prepare{};
        std::uint32_t seed = 7;
        /// Rethrow what escapes a component instead of logging it (tests).
        bool rethrowExceptions = false;
    };

    explicit HeadlessGame(Settings settings);
    ~HeadlessGame();
    HeadlessGame(const HeadlessGame&) = delete;
    HeadlessGame& operator=(const HeadlessGame&) = delete;

    void RunFrames(int count) { _engine->RunFrames(count); }
    /// Steps until `done` holds (checked after every frame) or `maxFrames` have run; whether it held.
    bool RunUntil(const std::function<bool()>& done, int maxFrames);
    Engine::Engine& GetEngine() { return *_engine; }

    /// Frames construction steps at most to reach the menu or a run (the two fades take two
    /// seconds).
    static constexpr int MaxStartFrames = 600;

private:
    std::unique_ptr<Engine::Engine> _engine;
    std::unique_ptr<Boot> _boot;
    Engine::ScopedConnection _prepare;
};

}  // namespace Mirefold::Kavo2::App

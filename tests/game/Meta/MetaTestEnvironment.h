/*
 * Gives each test a fresh engine, content folder, data folder and clock, and undoes the global
 * switches afterwards. The constructor prepares everything but loads no records, so a derived
 * fixture or a test can first write more settings and then call Load(). Code under test reads the
 * time from a member the test may change at will, and bus notifications can be captured as text
 * lines for comparison. The free helpers build local times and read or write whole files.
 */
#pragma once

// What the tests of the saved records share: an engine with the event bus, a throw-away content
// folder with the settings the records read, a throw-away data folder, a clock the test sets, the
// network switch, and a recorder of the bus's notifications.

#include "Meta/SaveLoadManager.h"
#include "Meta/ServerTime.h"
#include "ObserverSystem/ObserverService.h"
#include "Utility/DateTime.h"
#include "Utility/Language.h"
#include "engine/Core/Engine.h"
#include "engine/Core/Log.h"
#include "engine/Core/SceneObject.h"
#include "engine/Services/Reachability.h"
#include "game/Meta/ContentFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace Mirefold::Kavo2::Testing {

using namespace std::chrono_literals;

/// A local moment: `At(2026, 3, 1, 12)` is 2026-03-01 12:00:00.
inline Utilities::DateTime At(int year, unsigned month, unsigned day, int hour = 0, int minute = 0,
                              int second = 0) {
    // The time of day is added as durations, so an excess carries over: hour 25 on 1 March gives
    // 01:00 on 2 March.
    return Utilities::DateTime{std::chrono::local_days{std::chrono::year{year} / month / day}} +
           std::chrono::hours{hour} + std::chrono::minutes{minute} + std::chrono::seconds{second};
}

// A file that can't be opened yields an empty string, the same as an empty file. Binary mode keeps
// line endings as they are stored.
inline std::string ReadText(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// Replaces existing content but creates no parent folders. The temporary stream closes at the end
// of the statement, so the text can be read back right after the call.
inline void WriteText(const std::filesystem::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

/// Energy settings every record test loads: 600 s per energy, cap 10, 5 per run, 5 to start.
inline const char* const TestEnergySettings =
    R"({"$type": "EnergySettings", "secondsPerEnergy": 600, "energyCap": 10, "energyPerPlay": 5,
        "initialEnergy": 5, "adEnergyAmount": 3, "energyGemPrice": 40})";

class MetaTest : public ::testing::Test {
protected:
    // Doing this in the constructor means it has run before a derived SetUp(), which therefore
    // needn't call the base version.
    MetaTest() {
        Engine::Log::SetConsoleEnabled(false);
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        // Suite and test name make the folder distinct for each test, so different tests running
        // in parallel processes don't share a save.
        dataFolder = std::filesystem::temp_directory_path() /
                     ("kavo2_save_" + std::string(test->test_suite_name()) + "_" + test->name());
        // Clears what an aborted earlier run may have left behind, since its destructor would not
        // have removed the folder.
        std::filesystem::remove_all(dataFolder);
        std::filesystem::create_directories(dataFolder);
        content.Write("RemoteConfigSettings/EnergySettings", TestEnergySettings);
        bus = &Engine::SceneObject::Create("Services").AddComponent<ObserverSystem::ObserverService>();
        // The lambda reads the member on each call, so assigning `now` moves the clock at once
        // without setting it again.
        Meta::ServerTime::SetClock([this] { return now; });
        Engine::Reachability::SetOffline(false);
        Utilities::Language::SetTerms({{"Toast/NotEnoughX", "Not enough {0}!"},
                                       {"Economy/CURRENCY_GEM", "gems"},
                                       {"Toast/RefreshesIn", "Refreshes in {0}"},
                                       {"Toast/NoConnection", "No connection"},
                                       {"TimeFormat/MS", "{0}:{1}"},
                                       {"TimeFormat/HM", "{0}h {1}m"},
                                       {"TimeFormat/DH", "{0}d {1}h"}},
                                      "Test");
    }
    ~MetaTest() override {
        // The installed clock captures `this`, so it must be replaced before the fixture goes
        // away. Members are still alive while this body runs.
        Meta::ServerTime::SetClock({});
        Engine::Reachability::SetOffline(false);
        std::filesystem::remove_all(dataFolder);
        Engine::Log::SetConsoleEnabled(true);
    }

    /// Records every notification of `identifier` with these argument types as "identifier(args)".
    template <typename... Ts>
    void Record(std::string identifier) {
        // The running tag gives each subscription its own number beside the shared `this`. The
        // identifier is captured by copy because the handler outlives this call.
        bus->Subscribe(
            identifier,
            ObserverSystem::Handler<Ts...>::Bind(this, _nextTag++, [this, identifier](const Ts&... values) {
                std::string line = identifier + "(";
                // Puts the comma before every argument but the first: values "gem" and 3 sent
                // under "X" give "X(gem, 3)", and no arguments give "X()".
                bool first = true;
                ((line += (first ? "" : ", ") + Describe(values), first = false), ...);
                events.push_back(line + ")");
            }));
    }

    std::filesystem::path SaveFile() const { return dataFolder / "kavo2_save_v1.json"; }
    // Call it after the settings are written. Record pointers fetched earlier must be fetched
    // again after a second load.
    void Load() { Meta::SaveLoadManager::Initialize(dataFolder); }
    /// Drops every loaded record and loads the file again, as a new launch does.
    void Relaunch() { Load(); }

    // Declared first, so it exists before the constructor body creates the bus in it, and is
    // destroyed after the other members.
    Engine::Engine engine{{.rethrowExceptions = true}};
    TemporaryContent content;
    std::filesystem::path dataFolder;
    // Not owned here; the component belongs to the scene object created in the constructor.
    ObserverSystem::ObserverService* bus = nullptr;
    Utilities::DateTime now = At(2026, 3, 1, 12);
    std::vector<std::string> events;

    template <typename T>
    static std::string Describe(const T& value) {
        if constexpr (std::is_same_v<T, std::string>) {
            return value;
        } else if constexpr (std::is_same_v<T, bool>) {
            // Tested before the arithmetic case, because bool is arithmetic too and would print as
            // 1 or 0.
            return value ? "true" : "false";
        } else if constexpr (std::is_arithmetic_v<T>) {
            std::ostringstream out;
            // Default stream formatting keeps six significant digits, so 0.123456789 is recorded
            // as 0.123457.
            out << value;
            return out.str();
        } else if constexpr (requires {
                                 value->id;
                                 value->amount;
                             }) {
            std::ostringstream out;
            // Chosen for pointer-like values whose target has `id` and `amount`; the value must
            // not be null. Amount 5 of id "A" with the bonus flag set reads "Reward A 5 bonus".
            out << "Reward " << value->id << " " << value->amount << (value->Bonus ? " bonus" : "");
            return out.str();
        } else {
            // Other types still compile and keep their place in the line, though their content
            // can't be compared.
            return "?";
        }
    }

private:
    std::uintptr_t _nextTag = 1;
};

}  // namespace Mirefold::Kavo2::Testing

// The menu's development preview driven as a player drives it: by element paths in a script,
// checked through the interface dump.

#include "App/GameHost.h"
#include "engine/Core/TemporaryFolder.h"
#include "engine/Serialization/Json.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

using Mirefold::Kavo2::App::GameHost;
using Mirefold::Kavo2::App::LaunchOptions;

namespace {

// Each test gets its own temporary folder for the script, the save and the interface dump, so runs
// can't read each other's files. Play fills _dump, and Text then answers from it, so Play has to
// come first in a test.
class MenuPreviewSceneTest : public ::testing::Test {
protected:
    // Runs the whole host once without a window and returns its exit code. The seed is fixed so
    // that a run can be repeated. The caller should assert on the code before it asks Text for
    // anything, because the dump is only worth reading after a good run.
    int Play(const std::string& script, int frames) {
        LaunchOptions options;
        options.headless = true;
        options.menuPreview = true;
        options.frames = frames;
        options.seed = 3;
        options.dataDir = (_folder.GetPath() / "data").string();
        options.scriptFile = (_folder.GetPath() / "script.json").string();
        options.dumpUiFile = (_folder.GetPath() / "ui.json").string();
        // The unnamed stream closes at the end of this statement, so the script is on disk before
        // the host starts.
        std::ofstream(options.scriptFile) << script;
        // Past the first lesson, so that the menu is shown rather than the lesson's run.
        std::filesystem::create_directories(options.dataDir);
        // An output stream doesn't create folders, so the data folder has to exist by now, and the
        // save has to be in place before Run.
        std::ofstream(std::filesystem::path(options.dataDir) / "kavo2_save_v1.json")
            << R"({"v1_Mirefold.Kavo2.Meta.Savables.TutorialData": {"_completedTutorials": ["Initial"]}})";
        const int code = GameHost(options, "kavo2").Run();
        std::ifstream dump(options.dumpUiFile);
        // With exceptions off, a missing or broken dump gives a discarded value instead of
        // throwing here, and the exit code still reaches the caller.
        _dump = nlohmann::json::parse(dump, nullptr, false);
        return code;
    }
    /// The text of the element at `path` in the snapshot at `screenshot`; "<none>" when not shown.
    std::string Text(const std::string& screenshot, const std::string& path) const {
        for (const nlohmann::json& snapshot : _dump["snapshots"]) {
            if (snapshot.value("screenshot", "") != screenshot) continue;
            for (const nlohmann::json& element : snapshot["elements"])
                if (element["path"] == path) return element.value("text", "");
        }
        return "<none>";
    }

    Mirefold::Engine::TemporaryFolder _folder{"kavo2-menu-preview-"};
    nlohmann::json _dump;
};

}  // namespace

TEST_F(MenuPreviewSceneTest, PlayPressedInTheMenuSpendsARunsEnergyAndTheRunHidesTheMenu) {
    const std::string script = R"([
        {"at": 3.0, "screenshot": "menu.png"},
        {"at": 3.2, "click": "MainMenu/Menu/Scene/Play"},
        {"at": 4.2, "screenshot": "run.png"}
    ])";
    // The frames must carry the run past the script's last entry at 4.2 seconds; at 60 frames a
    // second, 300 frames make 5 seconds.
    ASSERT_EQ(Play(script, 300), 0);
    EXPECT_EQ(Text("menu.png", "PopupCanvas/TopBar/Energy/Amount"), "30/30");
    EXPECT_EQ(Text("menu.png", "MainMenu/Menu/Scene/Chapter/Ribbon/Title"), "Chapter 1");
    EXPECT_EQ(Text("run.png", "MainMenu/Menu/Scene/Play"), "<none>") << "the menu is gone during the run";
    EXPECT_EQ(Text("run.png", "PopupCanvas/TopBar/Energy/Amount"), "<none>");
    std::ifstream save(_folder.GetPath() / "data" / "kavo2_save_v1.json");
    const nlohmann::json saved = nlohmann::json::parse(save, nullptr, false);
    // The default of -1 makes a missing balance fail the check. The menu showed 30 before the
    // click, so 25 means that the run cost 5.
    EXPECT_EQ(saved["v1_Mirefold.Kavo2.Meta.Savables.EconomyData"]["_balanceDictionary"].value(
                  "CURRENCY_ENERGY", -1.0),
              25.0)
        << "one run's energy, saved as the run began";
}

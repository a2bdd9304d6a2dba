// Popups stacked and closed the way players and tools drive them: by element paths in a script,
// checked through the interface dump, on the interface's showcase.

#include "App/GameHost.h"
#include "engine/Core/Log.h"
#include "engine/Core/TemporaryFolder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using Mirefold::Kavo2::App::GameHost;
using Mirefold::Kavo2::App::LaunchOptions;

namespace {

namespace fs = std::filesystem;

constexpr const char* Bundle = "PopupCanvas/Popups/MultiRewardInfoPopup";
constexpr const char* Info = "PopupCanvas/Popups/InfoPopup";
constexpr const char* Sheet = "PopupCanvas/Popups/ItemInfoPopup";

class PopupStackScriptTest : public ::testing::Test {
protected:
    /// Plays `script` on the showcase (headless, 1280 x 720) and returns the launch's exit code.
    int Play(const std::string& script, int frames) {
        LaunchOptions options;
        options.headless = true;
        options.uiShowcase = true;
        options.frames = frames;
        options.seed = 3;
        options.dataDir = (_folder.GetPath() / "data").string();
        options.scriptFile = (_folder.GetPath() / "script.json").string();
        options.dumpUiFile = (_folder.GetPath() / "ui.json").string();
        std::ofstream(options.scriptFile) << script;
        const int code = GameHost(options, "kavo2").Run();
        std::ifstream dump(options.dumpUiFile);
        _dump = nlohmann::json::parse(dump, nullptr, false);
        return code;
    }

    /// The dump taken at the screenshot `name`.
    const nlohmann::json& Snapshot(const std::string& name) const {
        for (const nlohmann::json& snapshot : _dump["snapshots"])
            if (snapshot.value("screenshot", "") == name) return snapshot;
        static const nlohmann::json none = nlohmann::json::object();
        ADD_FAILURE() << "no snapshot at " << name;
        return none;
    }

    /// Where the element at `path` is drawn among the snapshot's elements (drawing order, back to
    /// front); -1 when it is not shown.
    static int Place(const nlohmann::json& snapshot, const std::string& path) {
        const nlohmann::json& elements =
            snapshot.contains("elements") ? snapshot["elements"] : nlohmann::json();
        for (std::size_t i = 0; i < elements.size(); ++i)
            if (elements[i]["path"] == path) return static_cast<int>(i);
        return -1;
    }

    /// The popups whose close button the player can press, front-most first.
    static std::vector<std::string> Pressable(const nlohmann::json& snapshot) {
        std::vector<std::string> popups;
        if (!snapshot.contains("elements")) return popups;
        for (const nlohmann::json& element : snapshot["elements"]) {
            const std::string path = element["path"];
            for (const char* popup : {Bundle, Info, Sheet})
                if (path == std::string(popup) + "/Content/Frame/Close" && element["interactable"] == true)
                    popups.insert(popups.begin(), popup);
        }
        return popups;
    }

    Mirefold::Engine::TemporaryFolder _folder{"kavo2-popup-stack-"};
    nlohmann::json _dump;
};

}  // namespace

TEST_F(PopupStackScriptTest, PopupsOpenedFromEachOtherStackAndCloseFrontMostFirstByTheirPaths) {
    // The bundle lists gold, gems, the no-advert pass, a cape and a feature: a tile explains its
    // reward in a popup over the bundle (gems: the info popup; the cape: the item sheet).
    const std::string script = std::string(R"([
        {"at": 3.0, "click": "ShowcaseCanvas/Popups/Grid/Bundle"},
        {"at": 3.6, "click": ")") +
                               Bundle + R"(/Content/Frame/Grid/Reward1"},
        {"at": 4.2, "screenshot": "info.png"},
        {"at": 4.4, "click": ")" +
                               Info + R"(/Content/Frame/Close"},
        {"at": 5.0, "screenshot": "bundle.png"},
        {"at": 5.2, "click": ")" +
                               Bundle + R"(/Content/Frame/Grid/Reward3"},
        {"at": 5.8, "screenshot": "sheet.png"},
        {"at": 6.0, "click": ")" +
                               Sheet + R"(/Content/Frame/Close"},
        {"at": 6.6, "click": ")" +
                               Bundle + R"(/Content/Frame/Ok"},
        {"at": 7.2, "screenshot": "none.png"}
    ])";
    ASSERT_EQ(Play(script, 450), 0);

    const nlohmann::json& info = Snapshot("info.png");
    ASSERT_GE(Place(info, Bundle), 0);
    ASSERT_GE(Place(info, Info), 0);
    EXPECT_GT(Place(info, Info), Place(info, Bundle)) << "the info popup is drawn over the bundle";
    EXPECT_EQ(Pressable(info), (std::vector<std::string>{Info})) << "only the front-most popup takes taps";
    EXPECT_EQ(
        info["elements"][Place(info, std::string(Info) + "/Content/Frame/Header/Title")].value("text", ""),
        "Gems");

    const nlohmann::json& bundle = Snapshot("bundle.png");
    EXPECT_EQ(Place(bundle, Info), -1);
    EXPECT_EQ(Pressable(bundle), (std::vector<std::string>{Bundle}));

    const nlohmann::json& sheet = Snapshot("sheet.png");
    EXPECT_GT(Place(sheet, Sheet), Place(sheet, Bundle));
    EXPECT_EQ(Place(sheet, Info), -1);
    EXPECT_EQ(Pressable(sheet), (std::vector<std::string>{Sheet}));

    const nlohmann::json& none = Snapshot("none.png");
    for (const char* popup : {Bundle, Info, Sheet}) EXPECT_EQ(Place(none, popup), -1) << popup;
    EXPECT_GE(Place(none, "ShowcaseCanvas/Popups/Grid/Bundle"), 0);
}

TEST_F(PopupStackScriptTest, AClickOnAPopupBelowTheFrontMostFailsTheScriptNamingWhatCoversIt) {
    Mirefold::Engine::LogCapture capture;
    const std::string script = std::string(R"([
        {"at": 3.0, "click": "ShowcaseCanvas/Popups/Grid/Bundle"},
        {"at": 3.6, "click": ")") +
                               Bundle + R"(/Content/Frame/Grid/Reward0"},
        {"at": 4.2, "click": ")" +
                               Bundle + R"(/Content/Frame/Ok"}
    ])";
    EXPECT_EQ(Play(script, 300), 5);
    EXPECT_EQ(capture.Count("cannot click '" + std::string(Bundle) + "/Content/Frame/Ok'"), 1);
    EXPECT_EQ(capture.Count("is covered by '" + std::string(Info)), 1);
    // The dump at exit still shows both popups, the info popup in front.
    const nlohmann::json& exit = _dump["snapshots"].back();
    EXPECT_GT(Place(exit, Info), Place(exit, Bundle));
    EXPECT_GE(Place(exit, Bundle), 0);
}

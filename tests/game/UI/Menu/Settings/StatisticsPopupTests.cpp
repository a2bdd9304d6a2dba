/*
 * Checks the statistics panel that opens from the settings: its figures, their formats, and
 * whether the texts of the settings tabs and of the panel fit their boxes. The figure tests fill
 * the saved statistics first and open the panel afterwards, then read each value by its path. The
 * fit test needs a drawn frame, because text gets its size when drawn, so its fixture attaches a
 * headless backend and detaches it at the end. There, labels are collected by walking the live
 * elements under a prefix.
 */
#include "Meta/Savables/StatisticsData.h"
#include "UI/Menu/Settings/StatisticsPopup.h"
#include "UI/Popups/PopupManager.h"
#include "engine/Core/TemporaryFolder.h"
#include "engine/Platform/Backend.h"
#include "engine/Scene/RenderSystem.h"
#include "game/UI/Menu/MenuTestEnvironment.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

using Mirefold::Kavo2::Meta::Savables::StatisticsData;
using Mirefold::Kavo2::Testing::MenuGameTest;
using Mirefold::Kavo2::UI::Menu::Settings::StatisticsPopup;

namespace {

constexpr const char* Figures = "PopupCanvas/Popups/StatisticsPopup/Content/Frame/Figures";

class StatisticsPopupTest : public MenuGameTest {
protected:
    StatisticsPopupTest() {
        CompleteFirstLesson();
        FadeIn();
    }
    StatisticsData& Statistics() {
        return *Mirefold::Kavo2::Meta::SaveLoadManager::GetSavable<StatisticsData>();
    }
    // Goes through the settings as a player would, which leaves two popups open with the
    // statistics in front. The wait lets the panel finish opening.
    void OpenFromSettings() {
        Click(std::string(Bar) + "/Settings");
        Click("PopupCanvas/Popups/SettingsPopup/Content/Frame/Tabs/Statistics");
        Seconds(0.4f);
    }
    // Each figure is an element with its own "Value" label, so "Kills" reads
    // ".../Figures/Kills/Value".
    std::string Value(const char* figure) { return Text(std::string(Figures) + "/" + figure + "/Value"); }
};

}  // namespace

TEST_F(StatisticsPopupTest, ANewGameShowsZeroForEveryFigure) {
    OpenFromSettings();
    // Checks the type of the front popup before its figures are read, so a failure to open stops
    // the test here.
    ASSERT_NE(dynamic_cast<StatisticsPopup*>(Popups().GetFrontPopup()), nullptr);
    EXPECT_EQ(Popups().GetOpenPopupCount(), 2) << "over the settings panel";
    for (const char* figure :
         {"RunsPlayed", "RunsWon", "Kills", "BestCombo", "BossesBeaten", "Summons", "BestEndlessDepth"})
        EXPECT_EQ(Value(figure), "0") << figure;
    // Play time has a format of its own, so it is left out of the loop of plain zeros.
    EXPECT_EQ(Value("TimePlayed"), "00m 00s");
    EXPECT_EQ(Text(std::string(Figures) + "/Kills/Name"), "Enemies defeated");
}

TEST_F(StatisticsPopupTest, ThePanelShowsTheRecordsFiguresInTheLanguagesFormats) {
    for (int i = 0; i < 42; ++i) Statistics().CountRun();
    // Ends one run as won with its boss beaten. It adds nothing to the runs played, which stay at
    // 42 below.
    Statistics().CountRunEnd(true, true);
    for (int i = 0; i < 1530; ++i) Statistics().CountKill();
    // Hits with nothing breaking them form one combo, so the best combo equals their number, 17.
    for (int i = 0; i < 17; ++i) Statistics().CountStrikeHit();
    Statistics().CountSummon();
    // 12309 seconds in all. Once there are hours the panel shows hours and minutes, "03h 25m", and
    // drops the 9 seconds; without hours it shows minutes and seconds.
    Statistics().AddTimePlayed(3 * 3600 + 25 * 60 + 9);
    Statistics().CountEndlessCleared(12);
    OpenFromSettings();
    EXPECT_EQ(Value("RunsPlayed"), "42");
    EXPECT_EQ(Value("RunsWon"), "1");
    EXPECT_EQ(Value("BossesBeaten"), "1");
    // From the 1530 kills counted above: thousands are shortened to a K with the remaining digits
    // kept.
    EXPECT_EQ(Value("Kills"), "1.53K");
    EXPECT_EQ(Value("BestCombo"), "17");
    EXPECT_EQ(Value("Summons"), "1");
    EXPECT_EQ(Value("TimePlayed"), "03h 25m");
    EXPECT_EQ(Value("BestEndlessDepth"), "12");
    Click(std::string(Bar) + "/Back");
    Seconds(0.4f);
    EXPECT_EQ(Popups().GetOpenPopupCount(), 1) << "back closes the statistics, the settings stay";
}

// The text-fit check of the menu's screens, over the settings tabs past the first and the
// statistics panel.
class SettingsPagesFitTest : public MenuGameTest, public ::testing::WithParamInterface<std::pair<int, int>> {
protected:
    // The base class has already built the menu, so the backend and screen size are set before the
    // fade-in and the frames that follow are laid out at the tested size.
    SettingsPagesFitTest() {
        Mirefold::Engine::BackendOptions options;
        options.headless = true;
        options.width = GetParam().first;
        options.height = GetParam().second;
        _backend = Mirefold::Engine::Backend::CreateHeadless(options);
        Mirefold::Engine::RenderSystem::Get().AttachBackend(_backend.get());
        Mirefold::Engine::RenderSystem::Get().SetScreenSize(GetParam().first, GetParam().second);
        CompleteFirstLesson();
        FadeIn();
    }
    // Detaches first, because `_backend` is destroyed only after this body and the render system
    // holds a plain pointer to it.
    ~SettingsPagesFitTest() override { Mirefold::Engine::RenderSystem::Get().AttachBackend(nullptr); }

    /// Draws a frame (text is laid out when drawn) and checks every shown label under `prefix`.
    void ExpectFits(const std::string& screen, const std::string& prefix, int least) {
        // The picture is asked for before the frame that draws it, under a new number each time so
        // that files don't overwrite each other.
        _backend->RequestScreenshot((_pictures.GetPath() / (std::to_string(++_shots) + ".png")).string());
        Frames(1);
        int checked = 0;
        for (auto& [path, rect] : Labels(prefix)) {
            auto* label = rect->GetGraphicOf<Mirefold::Engine::UI::Label>();
            // Every settings page lies under the same prefix, so labels of the pages not shown are
            // found too and must be passed over. They may never have been drawn and would have no
            // size.
            if (!label || label->GetText().empty() || !rect->GetSceneObject()->IsActiveInHierarchy())
                continue;
            ++checked;
            const auto size = label->GetTextSize();
            const auto box = rect->GetSize();
            // A width of 0 means the text was not laid out and fails. One unit of slack is allowed
            // on each axis, so 101 fits in 100 and 102 does not.
            EXPECT_TRUE(size.x > 0 && size.x <= box.x + 1 && size.y <= box.y + 1)
                << screen << ": " << path << " \"" << label->GetText() << "\" is " << size.x << "x" << size.y
                << " in " << box.x << "x" << box.y;
        }
        // Keeps the check from passing with nothing to measure, for example when a tap did not
        // switch the page.
        EXPECT_GE(checked, least) << screen;
    }
    // Lists every label at or below `prefix` with its full path, parents before children, whether
    // shown or not. The pointers belong to the scene, so the list is to be used before elements
    // can be destroyed.
    std::vector<std::pair<std::string, Mirefold::Engine::UI::RectTransform*>> Labels(
        const std::string& prefix) {
        std::vector<std::pair<std::string, Mirefold::Engine::UI::RectTransform*>> found;
        auto* root = Find(prefix);
        // `Find` has already recorded the failure; the empty list then also fails the caller's
        // minimum count.
        if (!root) return found;
        // A lambda can't name itself, so it is passed in as `self` to recurse. The written `void`
        // return type is needed, since the recursive call comes before a type could be deduced.
        const auto walk = [&](auto& self, Mirefold::Engine::UI::RectTransform& element,
                              const std::string& path) -> void {
            if (element.GetGraphicOf<Mirefold::Engine::UI::Label>()) found.emplace_back(path, &element);
            for (std::size_t i = 0; i < element.GetSceneObject()->GetTransform().GetChildCount(); ++i) {
                auto* child = element.GetSceneObject()
                                  ->GetTransform()
                                  .GetChild(i)
                                  ->GetSceneObject()
                                  .GetComponent<Mirefold::Engine::UI::RectTransform>();
                // A child without a RectTransform is skipped together with everything below it.
                // The path grows by object names, so a failure message gives one that `Find`
                // accepts.
                if (child) self(self, *child, path + "/" + child->GetSceneObject()->GetName());
            }
        };
        walk(walk, *root, prefix);
        return found;
    }

    // Owned here and only lent to the render system, which the destructor makes let go of it.
    std::unique_ptr<Mirefold::Engine::Backend> _backend;
    Mirefold::Engine::TemporaryFolder _pictures{"kavo2-settings-fit-"};
    int _shots = 0;
};

// Moves through the tabs of one open panel, then to the statistics that open over it. `Click` runs
// three frames after each tap, which is enough for a tab change, while the two popups get half a
// second to open.
TEST_P(SettingsPagesFitTest, EveryTextOfTheSettingsTabsAndTheStatisticsFitsItsBox) {
    const std::string panel = "PopupCanvas/Popups/SettingsPopup/Content/Frame";
    Click(std::string(Bar) + "/Settings");
    Seconds(0.5f);
    ExpectFits("general", panel, 10);
    Click(panel + "/Tabs/Accessibility");
    ExpectFits("accessibility", panel, 12);
    Click(panel + "/Tabs/Controls");
    ExpectFits("controls", panel, 30);
    // Tapping a key's button puts it in the state of waiting for a new key, whose text must fit
    // the same box.
    Click(panel + "/Controls/Confirm/Key2");
    ExpectFits("controls, waiting", panel, 30);
    Click(panel + "/Tabs/Statistics");
    Seconds(0.5f);
    ExpectFits("statistics", "PopupCanvas/Popups/StatisticsPopup/Content/Frame", 17);
}

INSTANTIATE_TEST_SUITE_P(Screens, SettingsPagesFitTest,
                         ::testing::Values(std::pair{1280, 720}, std::pair{2340, 1080}),
                         [](const auto& info) {
                             // Gives each run a readable name made only of characters that test
                             // names allow, such as "2340x1080".
                             return std::to_string(info.param.first) + "x" +
                                    std::to_string(info.param.second);
                         });

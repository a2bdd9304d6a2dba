// Every text of every screen fits its box: the menu and its screens, and the run's screens, in
// each shipped language, at each interface text size, at 16:9 and on a wide phone. The screens are
// one table; each world is built once per case and walked through its screens, checked over the
// interface's dump (what --dump-ui writes).

#include "Gameplay/Enemy.h"
#include "Meta/ResourceManager.h"
#include "Meta/Savables/SettingsData.h"
#include "Meta/Savables/TutorialData.h"
#include "Meta/SaveLoadManager.h"
#include "ObserverSystem/ObserverEvent.h"
#include "RemoteSettings/EnemySettings.h"
#include "UI/Popups/CustomPopup.h"
#include "Utility/Language.h"
#include "Utility/LanguageSwitch.h"
#include "engine/Core/Time.h"
#include "engine/Platform/Backend.h"
#include "engine/Scene/RenderSystem.h"
#include "engine/Serialization/Json.h"
#include "engine/UI/Label.h"
#include "engine/UI/UIDump.h"
#include "engine/UI/UIPath.h"
#include "game/UI/Gameplay/HudWorld.h"
#include "game/UI/Menu/MenuTestEnvironment.h"

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

namespace {

using Mirefold::Engine::UI::Label;
using Mirefold::Engine::UI::UISystem;
using Mirefold::Kavo2::Enums::TutorialType;
using Mirefold::Kavo2::Meta::SaveLoadManager;
using Mirefold::Kavo2::Meta::Savables::SettingsData;
using Mirefold::Utilities::Language;

/// One language, one text size, one screen size.
struct Case {
    std::string language;
    int textSize;
    int width, height;
};

// Serves as test name suffix, failure text and start of the picture names. GoogleTest wants
// suffixes that are unique and made of letters, digits and underscores, hence the "x" and "_" as
// separators, as in the ending "_1280x720".
std::string CaseName(const Case& c) {
    return c.language + "_" + std::to_string(c.textSize) + "_" + std::to_string(c.width) + "x" +
           std::to_string(c.height);
}

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of Case.
// Failures then show the case's name instead of its raw bytes.
void PrintTo(const Case& c, std::ostream* out) {
    *out << CaseName(c);
}

// The full product of the three lists: two languages times two screens gives four cases for each
// text size. 1280x720 is 16:9, and 2340x1080 is 19.5:9.
std::vector<Case> AllCases() {
    std::vector<Case> cases;
    for (const char* language : {"en", "de"})
        for (int size : SettingsData::TextSizes)
            for (auto [w, h] : {std::pair{1280, 720}, std::pair{2340, 1080}})
                cases.push_back({language, size, w, h});
    return cases;
}

/// The labels of the interface under `prefix` that are shown and whose text overflows its box,
/// with how; `checked` counts the labels looked at.
std::vector<std::string> Overflowing(const std::string& prefix, int& checked) {
    std::vector<std::string> faults;
    // Text is laid out for its box when it is drawn.
    Mirefold::Engine::RenderSystem::Get().BuildFrame();
    auto& system = UISystem::Get();
    // Taken after the frame is built, so that the dump and the sizes measured below belong to the
    // same layout.
    const auto snapshot = Mirefold::Engine::UI::DescribeInterface(system);
    for (const auto& element : snapshot["elements"]) {
        const std::string path = element["path"];
        const std::string text = element.value("text", "");
        // Elements without text, outside the screen's prefix or not visible are passed over and do
        // not count as checked.
        if (text.empty() || !path.starts_with(prefix) || !element.value("visible", false)) continue;
        // The dump holds only descriptions, so the path is resolved back to the live element to
        // measure it. A path that finds no element, or one without a Label, is skipped uncounted.
        auto* rect = Mirefold::Engine::UI::FindElement(system, path).element;
        auto* label = rect ? rect->GetGraphicOf<Label>() : nullptr;
        if (!label) continue;
        // Only ever added to, so the caller has to start it at zero.
        ++checked;
        const auto size = label->GetTextSize();
        const auto box = rect->GetSize();
        // A text that was not laid out measures zero and would pass the overflow test below, so it
        // is reported as a fault of its own.
        if (size.x <= 0 || size.y <= 0) faults.push_back(path + ": \"" + text + "\" not laid out");
        // One unit of slack in each direction absorbs rounding: in a box 100 wide, a text of 100.8
        // passes and one of 101.5 is a fault.
        if (size.x > box.x + 1 || size.y > box.y + 1)
            faults.push_back(path + ": \"" + text + "\" is " + std::to_string(size.x) + "x" +
                             std::to_string(size.y) + " in " + std::to_string(box.x) + "x" +
                             std::to_string(box.y));
    }
    return faults;
}

/// The case's screen size, language and text size; frames can be kept as pictures off screen.
/// A base after the world's, so it goes before the world's engine.
class DrawnCase {
protected:
    // The render system was given a raw pointer to the backend. It is detached here because the
    // member that owns the backend is destroyed right after this body.
    ~DrawnCase() {
        if (backend) Mirefold::Engine::RenderSystem::Get().AttachBackend(nullptr);
    }

    /// Once the world's engine runs.
    void Apply(const Case& c) {
        // Called from the fixtures' constructors. GoogleTest does not run a test body after a
        // fatal failure in the constructor, so a case whose language or text size could not be set
        // is not checked in the wrong one.
        Mirefold::Engine::BackendOptions options;
        // Without a window, the case's size does not depend on the display of the machine running
        // the tests.
        options.headless = true;
        options.width = c.width;
        options.height = c.height;
        backend = Mirefold::Engine::Backend::CreateHeadless(options);
        Mirefold::Engine::RenderSystem::Get().AttachBackend(backend.get());
        Mirefold::Engine::RenderSystem::Get().SetScreenSize(c.width, c.height);
        ASSERT_TRUE(Mirefold::Utilities::SwitchLanguage(
            c.language, Mirefold::Kavo2::Meta::ResourceManager::GetContentRoot() / "Localization"));
        auto* settings = SaveLoadManager::GetSavable<SettingsData>();
        ASSERT_NE(settings, nullptr);
        ASSERT_TRUE(settings->SetTextSize(c.textSize));
    }

    /// With KAVO2_SCREEN_FIT_PICTURES naming a folder, each checked screen is also kept there as
    /// a picture (to look at); `frame` draws one frame.
    void Picture(const Case& c, const std::string& screen, const std::function<void()>& frame) {
        // Unset and empty both mean that no pictures are wanted.
        const char* folder = std::getenv("KAVO2_SCREEN_FIT_PICTURES");
        if (!folder || !*folder) return;
        // Screen names hold commas and spaces, and each becomes a dash: "shop, gold" ends the file
        // name as "shop--gold.png". The cast is needed because isalnum is undefined for negative
        // char values.
        std::string name = CaseName(c) + "_" + screen;
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch)) && ch != '_') ch = '-';
        // The request has to come before the frame, as it is the frame drawn next that is kept.
        backend->RequestScreenshot((std::filesystem::path(folder) / (name + ".png")).string());
        frame();
    }

    std::unique_ptr<Mirefold::Engine::Backend> backend;
};

/// A screen: how to reach it from the one before, where its texts are, and how many at least.
template <class World>
struct Screen {
    std::string name;
    std::string prefix;
    // Guards against an empty pass: a screen that did not open has no overflowing texts either,
    // but falls short of this count.
    int least;
    std::function<void(World&)> open;
};

// ---- The menu and its screens ----

class MenuScreensFit : public Mirefold::Kavo2::Testing::MenuGameTest,
                       public DrawnCase,
                       public ::testing::WithParamInterface<Case> {
protected:
    // The bases are built in the order they are listed, so the menu's engine is already running
    // when Apply attaches the backend to it.
    MenuScreensFit() {
        Apply(GetParam());
        CompleteFirstLesson();
        // The table below opens a screen of each of these five features. The loop gains one of
        // each, such as SPECIAL_FEATURE_SHOP.
        for (const char* feature : {"SHOP", "ITEMS", "TALENTS", "SUMMON", "DAILYLOGIN"})
            Economy().Gain(std::string("SPECIAL_FEATURE_") + feature, 1, false);
        FadeIn();
    }

public:
    // Public, as are the other helpers, because the table's functions call them from outside the
    // class.
    void Open(const std::string& path) {
        Click(path);
        // Half a second lets the screen's opening play before its texts are measured.
        Seconds(0.5f);
    }
    void Home() {
        Click(std::string(Bar) + "/Home");
        Seconds(0.5f);
    }
};

const std::string Popups = "PopupCanvas/Popups/";
const std::string Scene = "MainMenu/Menu/Scene/";

const std::vector<Screen<MenuScreensFit>>& MenuScreens() {
    using W = MenuScreensFit;
    // The order of the entries matters, since all run in one world. An entry without Home goes on
    // from the screen the one before left open: the shop's bundles tab can be clicked only while
    // the shop is up, and the statistics tab only inside the settings. A new entry belongs either
    // after the screen it starts from or behind a call to Home.
    static const std::vector<Screen<W>> screens{
        {"menu", "MainMenu/", 8, [](W&) {}},
        {"top bar", "PopupCanvas/TopBar/", 3, [](W&) {}},
        {"shop, gold", Popups + "ShopPopup/", 12, [](W& w) { w.Open("PopupCanvas/TopBar/Gold"); }},
        {"shop, bundles", Popups + "ShopPopup/", 12,
         [](W& w) { w.Open(Popups + "ShopPopup/Content/Body/Tabs/Packs"); }},
        {"shop, gems", Popups + "ShopPopup/", 12,
         [](W& w) { w.Open(Popups + "ShopPopup/Content/Body/Tabs/GemPacks"); }},
        {"settings", Popups + "SettingsPopup/", 8,
         [](W& w) {
             // Leaves the shop first, so the settings are opened from the menu itself.
             w.Home();
             w.Open("PopupCanvas/TopBar/Settings");
         }},
        {"settings, accessibility", Popups + "SettingsPopup/", 10,
         [](W& w) { w.Open(Popups + "SettingsPopup/Content/Frame/Tabs/Accessibility"); }},
        {"settings, controls", Popups + "SettingsPopup/", 30,
         [](W& w) { w.Open(Popups + "SettingsPopup/Content/Frame/Tabs/Controls"); }},
        {"statistics", Popups + "StatisticsPopup/", 17,
         [](W& w) { w.Open(Popups + "SettingsPopup/Content/Frame/Tabs/Statistics"); }},
        {"energy", Popups + "EnergyPopup/", 3,
         [](W& w) {
             w.Home();
             w.Open("PopupCanvas/TopBar/Energy");
         }},
        {"daily login", Popups + "DailyLoginPopup/", 8,
         [](W& w) {
             w.Home();
             w.Open(Scene + "Right/DailyLogin");
         }},
        {"journey", Popups + "JourneyPopup/", 3,
         [](W& w) {
             w.Home();
             w.Open(Scene + "Right/Journey");
         }},
        {"items", Popups + "ItemPopup/", 6,
         [](W& w) {
             w.Home();
             w.Open(Scene + "Left/Items");
         }},
        {"summon", Popups + "SummonPopup/", 6,
         [](W& w) {
             w.Home();
             w.Open(Scene + "Left/Summon");
         }},
        {"summon odds", Popups + "SummonPopup/", 6,
         [](W& w) { w.Open(Popups + "SummonPopup/Content/Stage/Weapon/Odds"); }},
        {"talents", Popups + "TalentPopup/", 4,
         [](W& w) {
             w.Home();
             w.Open(Scene + "Left/Talents");
         }},
    };
    return screens;
}

TEST_P(MenuScreensFit, EveryTextOfEveryMenuScreenFitsItsBox) {
    // Uses EXPECT throughout, so a fault on one screen does not keep the later ones from being
    // checked.
    for (const auto& screen : MenuScreens()) {
        screen.open(*this);
        // Also gives the first two entries, which open nothing, frames to be laid out in.
        Frames(2);
        // Fresh for each screen, so a screen full of labels cannot make up for one with too few.
        int checked = 0;
        const auto faults = Overflowing(screen.prefix, checked);
        EXPECT_TRUE(faults.empty()) << screen.name << ":\n" << ::testing::PrintToString(faults);
        EXPECT_GE(checked, screen.least) << screen.name << ": the texts were checked";
        // Runs after the checks, so keeping pictures does not change what was measured for this
        // screen.
        Picture(GetParam(), screen.name, [this] { Frames(1); });
    }
}

// Without the name function GoogleTest would number the cases, and a failure would not tell its
// language or size.
INSTANTIATE_TEST_SUITE_P(Cases, MenuScreensFit, ::testing::ValuesIn(AllCases()),
                         [](const auto& info) { return CaseName(info.param); });

// ---- The run's HUD and popups ----

class RunScreensFit : public Mirefold::Kavo2::Testing::HudTest,
                      public DrawnCase,
                      public ::testing::WithParamInterface<Case> {
protected:
    RunScreensFit() {
        Apply(GetParam());
        lessonEnemy.weaponCategory = Mirefold::Kavo2::Enums::WeaponCategory::Spear;
    }

public:
    using HudTest::Bus;
    using HudTest::Click;
    using HudTest::Hud;
    using HudTest::world;
    // A member because SpawnEnemy is given its address, and the three lessons share it.
    Mirefold::Kavo2::RemoteSettings::EnemySettings lessonEnemy;

    void Settle() { world.RunFrames(40); }
    void CloseAll() {
        // The casts give the list a single element type, which the loop needs to deduce it. The
        // end-of-run popup is not among them: its entries come last in the table and reopen it
        // without closing it.
        for (Mirefold::Kavo2::UI::Popups::CustomPopup* popup :
             {static_cast<Mirefold::Kavo2::UI::Popups::CustomPopup*>(Hud().pausePopup),
              static_cast<Mirefold::Kavo2::UI::Popups::CustomPopup*>(Hud().revivePopup),
              static_cast<Mirefold::Kavo2::UI::Popups::CustomPopup*>(Hud().tutorialPopup)}) {
            if (popup && popup->GetIsOpen()) popup->Close();
        }
        // Whatever time scale the closed screen left behind, the frames below and the next screen
        // run at normal speed.
        Mirefold::Engine::Time::SetTimeScale(1.0f);
        world.RunFrames(30);
    }
    // Opens the lesson directly for the given type instead of waiting for the enemy to come near.
    // An enemy is still spawned, because the popup is opened for one.
    void Lesson(TutorialType type) {
        CloseAll();
        const float heroX = world.Hero().GetTransform().GetPosition().x;
        auto* enemy = world.Lanes().SpawnEnemy(1, heroX + 7.0f, &lessonEnemy, false);
        ASSERT_NE(enemy, nullptr);
        Hud().tutorialPopup->InitializeAndOpen(enemy, type);
        Settle();
    }
};

const std::vector<Screen<RunScreensFit>>& RunScreens() {
    using W = RunScreensFit;
    // Only used while the table is built on the first call. The entries hold their own strings, so
    // the static table does not depend on this local.
    const std::string popups = "GameplayCanvas/Popups/";
    static const std::vector<Screen<W>> screens{
        {"HUD", "GameplayCanvas/Hud/", 1, [](W& w) { w.Settle(); }},
        {"pause", popups + "PausePopup/", 3,
         [](W& w) {
             // Clicks here leave out "GameplayCanvas/", which the prefixes carry because they are
             // matched against the dump's full paths.
             w.Click("Hud/Pause");
             w.Settle();
         }},
        {"revive", popups + "RevivePopup/", 3,
         [](W& w) {
             w.CloseAll();
             // The popup is reached through its event, as the run would ask for it, and not by a
             // direct call.
             w.Bus().Notify(Mirefold::ObserverSystem::ObserverEvent::Gameplay::OnRevivePopup);
             w.Settle();
         }},
        {"first lesson", popups + "TutorialPopup/", 1, [](W& w) { w.Lesson(TutorialType::Initial); }},
        {"jumper lesson", popups + "TutorialPopup/", 1, [](W& w) { w.Lesson(TutorialType::Jumper); }},
        {"tank lesson", popups + "TutorialPopup/", 1, [](W& w) { w.Lesson(TutorialType::Tank); }},
        {"end of run, lost", popups + "EndGamePopup/", 3,
         [](W& w) {
             w.CloseAll();
             // The three endings differ only in these arguments: false with 0.4 for the lost run,
             // false with 1.0 for the won one and true with 1.0 for the passed trial.
             w.Hud().endGamePopup->InitializeAndOpen(false, 0.4f, 0);
             // Waits three seconds instead of the 40 frames of Settle, so the texts that come in
             // late are there to be counted.
             w.world.RunSeconds(3);
         }},
        {"end of run, won", popups + "EndGamePopup/", 3,
         [](W& w) {
             w.Hud().endGamePopup->InitializeAndOpen(false, 1.0f, 0);
             w.world.RunSeconds(3);
         }},
        {"end of run, trial passed", popups + "EndGamePopup/", 3,
         [](W& w) {
             w.Hud().endGamePopup->InitializeAndOpen(true, 1.0f, 0);
             w.world.RunSeconds(3);
         }},
    };
    return screens;
}

TEST_P(RunScreensFit, EveryTextOfTheRunsScreensFitsItsBox) {
    for (const auto& screen : RunScreens()) {
        // Each entry's function runs frames itself, so no further ones are needed before the
        // check.
        screen.open(*this);
        int checked = 0;
        const auto faults = Overflowing(screen.prefix, checked);
        EXPECT_TRUE(faults.empty()) << screen.name << ":\n" << ::testing::PrintToString(faults);
        EXPECT_GE(checked, screen.least) << screen.name << ": the texts were checked";
        Picture(GetParam(), screen.name, [this] { world.RunFrames(1); });
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, RunScreensFit, ::testing::ValuesIn(AllCases()),
                         [](const auto& info) { return CaseName(info.param); });

}  // namespace

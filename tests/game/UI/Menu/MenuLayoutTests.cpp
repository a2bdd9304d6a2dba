// Every text of the menu's screens fits its box in English, at 16:9 and on a wide phone, checked
// over the interface's dump (what --dump-ui writes).

#include "UI/Popups/PopupManager.h"
#include "engine/Core/TemporaryFolder.h"
#include "engine/Platform/Backend.h"
#include "engine/Scene/RenderSystem.h"
#include "engine/Serialization/Json.h"
#include "engine/UI/UIDump.h"
#include "game/UI/Menu/MenuTestEnvironment.h"

#include <string>
#include <utility>
#include <vector>

using Mirefold::Kavo2::Testing::MenuGameTest;

namespace {

// The parameter is a screen size, width then height, so the test below runs from a fresh menu for
// each size. Label sizes exist only after a real draw, which is why this fixture attaches its own
// backend on top of the menu the base class builds.
class MenuLayoutTest : public MenuGameTest, public ::testing::WithParamInterface<std::pair<int, int>> {
protected:
    MenuLayoutTest() {
        // Text is laid out when it is drawn: the frames are drawn as pictures, off screen.
        Mirefold::Engine::BackendOptions options;
        options.headless = true;
        options.width = GetParam().first;
        options.height = GetParam().second;
        _backend = Mirefold::Engine::Backend::CreateHeadless(options);
        // The render system gets a plain pointer, so `_backend` stays the owner and has to outlive
        // the attachment.
        Mirefold::Engine::RenderSystem::Get().AttachBackend(_backend.get());
        Mirefold::Engine::RenderSystem::Get().SetScreenSize(GetParam().first, GetParam().second);
        CompleteFirstLesson();
        // A locked feature's button is hidden, and hidden labels are skipped by the check. Gaining
        // each feature before the fade-in brings those buttons' texts into it.
        for (const char* feature : {"SHOP", "ITEMS", "TALENTS", "SUMMON", "DAILYLOGIN"})
            Economy().Gain(std::string("SPECIAL_FEATURE_") + feature, 1, false);
        FadeIn();
    }
    // Destructor bodies run before members are destroyed, so the render system lets go of the
    // backend while it still exists.
    ~MenuLayoutTest() override { Mirefold::Engine::RenderSystem::Get().AttachBackend(nullptr); }

    /// The labels of `snapshot` under `prefix` whose text overflows its box, with how.
    std::vector<std::string> Overflowing(const nlohmann::ordered_json& snapshot, const std::string& prefix,
                                         int& checked) {
        std::vector<std::string> faults;
        for (const auto& element : snapshot["elements"]) {
            const std::string path = element["path"];
            const std::string text = element.value("text", "");
            // `rfind(prefix, 0)` can match only at position 0, so this is a starts-with test:
            // "MainMenu/" keeps "MainMenu/Menu/Scene/Play" and drops a path that merely contains
            // it further on.
            if (text.empty() || path.rfind(prefix, 0) != 0 || !element.value("visible", false)) continue;
            // The measured text size is read from the live label, so each dumped path is looked up
            // again.
            auto* rect = Find(path);
            auto* label = rect ? rect->GetGraphicOf<Mirefold::Engine::UI::Label>() : nullptr;
            if (!label) continue;
            // Counted before the measurements, so a label that fails still counts as checked.
            ++checked;
            const auto size = label->GetTextSize();
            const auto box = rect->GetSize();
            // A size of zero would pass the overflow test below, so a label that was not laid out
            // is reported as a fault of its own.
            if (size.x <= 0 || size.y <= 0) faults.push_back(path + ": \"" + text + "\" not laid out");
            // One unit of slack per axis absorbs rounding: in a box 100 wide, a text of 101 passes
            // and one of 101.5 is a fault.
            if (size.x > box.x + 1 || size.y > box.y + 1)
                faults.push_back(path + ": \"" + text + "\" is " + std::to_string(size.x) + "x" +
                                 std::to_string(size.y) + " in " + std::to_string(box.x) + "x" +
                                 std::to_string(box.y));
        }
        return faults;
    }

    // Draws one frame, then describes the interface and measures it, so the sizes belong to what
    // is on screen now. `least` is the smallest acceptable number of measured labels; without it a
    // wrong prefix or a screen that never opened would pass with nothing checked.
    void ExpectFits(const std::string& screen, const std::string& prefix, int least) {
        // The request comes before the frame that fulfils it. `_shots` goes up first, so the
        // pictures are 1.png, 2.png and so on, and none overwrites an earlier one.
        _backend->RequestScreenshot((_pictures.GetPath() / (std::to_string(++_shots) + ".png")).string());
        Frames(1);
        ASSERT_TRUE(_backend->WasScreenshotSaved());
        const auto snapshot = Mirefold::Engine::UI::DescribeInterface(Ui());
        int checked = 0;
        const std::vector<std::string> faults = Overflowing(snapshot, prefix, checked);
        EXPECT_TRUE(faults.empty()) << screen << ":\n" << ::testing::PrintToString(faults);
        EXPECT_GE(checked, least) << screen << ": the texts were checked";
    }

    std::unique_ptr<Mirefold::Engine::Backend> _backend;
    Mirefold::Engine::TemporaryFolder _pictures{"kavo2-menu-layout-"};
    int _shots = 0;
};

}  // namespace

// One walk through the screens, where each step starts from what the last one left open: the shop
// stays up while its tabs change, and Home is tapped before Settings. The pauses let a popup or
// tab settle before its labels are measured.
TEST_P(MenuLayoutTest, EveryTextOfTheMenuTopBarShopAndSettingsFitsItsBox) {
    ExpectFits("menu", "MainMenu/", 8);
    ExpectFits("top bar", "PopupCanvas/TopBar/", 3);
    Click(std::string(Bar) + "/Gold");
    Seconds(0.5f);
    ExpectFits("shop, gold", "PopupCanvas/Popups/ShopPopup/", 12);
    Click("PopupCanvas/Popups/ShopPopup/Content/Body/Tabs/Packs");
    Seconds(0.3f);
    ExpectFits("shop, bundles", "PopupCanvas/Popups/ShopPopup/", 12);
    Click("PopupCanvas/Popups/ShopPopup/Content/Body/Tabs/GemPacks");
    Seconds(0.3f);
    ExpectFits("shop, gems", "PopupCanvas/Popups/ShopPopup/", 12);
    Click(std::string(Bar) + "/Home");
    Seconds(0.5f);
    Click(std::string(Bar) + "/Settings");
    Seconds(0.5f);
    ExpectFits("settings", "PopupCanvas/Popups/SettingsPopup/", 8);
}

INSTANTIATE_TEST_SUITE_P(Screens, MenuLayoutTest,
                         ::testing::Values(std::pair{1280, 720}, std::pair{2340, 1080}),
                         [](const auto& info) {
                             // Names each run after its size, such as "1280x720"; test names may
                             // hold only letters, digits and underscores, so the separator is a
                             // plain x.
                             return std::to_string(info.param.first) + "x" +
                                    std::to_string(info.param.second);
                         });

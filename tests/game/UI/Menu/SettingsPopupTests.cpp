#include "UI/Buttons/CustomButton.h"
#include "UI/Popups/SettingsPopup.h"
#include "UI/UISwitch.h"
#include "engine/Core/TemporaryFolder.h"
#include "engine/UI/UIBuilder.h"
#include "game/UI/Menu/MenuTestEnvironment.h"

#include <fstream>
#include <string>
#include <vector>

using Mirefold::Kavo2::Testing::MenuGameTest;
using Mirefold::Kavo2::UI::Popups::SettingsPopup;

namespace {

constexpr const char* Panel = "PopupCanvas/Popups/SettingsPopup/Content/Frame";

class SettingsPopupTest : public MenuGameTest {
protected:
    SettingsPopupTest() {
        CompleteFirstLesson();
        FadeIn();
        Click(std::string(Bar) + "/Settings");
    }
    std::string Path(const std::string& rest) { return std::string(Panel) + "/" + rest; }
    SettingsPopup& Settings() { return *dynamic_cast<SettingsPopup*>(Popups().GetFrontPopup()); }
};

}  // namespace

TEST_F(SettingsPopupTest, ThePanelHoldsTheThreeSwitchesAndTheDesktopsOwnChoices) {
    ASSERT_NE(dynamic_cast<SettingsPopup*>(Popups().GetFrontPopup()), nullptr);
    for (const char* name : {"Sound", "Music", "Haptic"}) {
        ASSERT_TRUE(Shown(Path(std::string(name) + "/Switch"))) << name;
        EXPECT_NE(Find(Path(std::string(name) + "/Switch"))
                      ->GetSceneObject()
                      ->GetComponent<Mirefold::Kavo2::UI::UISwitch>(),
                  nullptr);
    }
    EXPECT_EQ(Text(Path("Haptic/Name")), "Vibration");
    EXPECT_EQ(Text(Path("Display/Choice/Text")), "Window");
    EXPECT_TRUE(Settings().displayButton->IsDisabled()) << "no window to change headless";
    EXPECT_EQ(Text(Path("Language/Choice/Text")), "English");
    EXPECT_FALSE(Settings().languageButton->IsDisabled()) << "English and German have texts";
    EXPECT_FALSE(Shown(Path("Accessibility"))) << "an empty section is hidden";
    EXPECT_FALSE(Shown(Path("Controls")));
    Click(Path("Community"));
    EXPECT_EQ(Popups().GetOpenPopupCount(), 1) << "the link goes to the browser; the panel stays";
}

TEST_F(SettingsPopupTest, ASectionShowsOnceAnOptionIsAddedToIt) {
    auto& row = Mirefold::Engine::UI::CreateElement(*Settings().accessibilitySection, "LargeText");
    row.SetSizeDelta({600, 90});
    Settings().Refresh();
    EXPECT_TRUE(Shown(Path("Accessibility")));
    EXPECT_EQ(Text(Path("Accessibility/Title")), "ACCESSIBILITY");
    EXPECT_FALSE(Shown(Path("Controls")));
}

TEST(SettingsLanguagesTest, TheLanguagesAreTheTextFilesOfTheFolderByCode) {
    Mirefold::Engine::TemporaryFolder folder{"kavo2-languages-"};
    for (const char* file : {"fr.json", "en.json", "notes.txt"})
        std::ofstream(folder.GetPath() / file) << "{}";
    EXPECT_EQ(SettingsPopup::FindLanguages(folder.GetPath()), (std::vector<std::string>{"en", "fr"}));
    EXPECT_TRUE(SettingsPopup::FindLanguages(folder.GetPath() / "missing").empty());
}

// A change of language in the settings panel reaches every screen at once: the open panel, the
// menu behind it and the top bar, with numbers in the new language's form.

#include "Utility/Language.h"
#include "game/UI/Menu/MenuTestEnvironment.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Mirefold::Kavo2::Testing::MenuGameTest;
using Mirefold::Utilities::Language;

constexpr const char* Panel = "PopupCanvas/Popups/SettingsPopup/Content/Frame";

// Starts each test with the settings panel open over the menu and 1500 gold in the top bar, so
// three screens are showing text when the language changes.
class LanguageSwitchTest : public MenuGameTest {
protected:
    LanguageSwitchTest() {
        CompleteFirstLesson();
        // Gains the difference rather than a fixed sum: a balance of 200 would get 1300 more.
        // Whatever the first lesson left, the total is 1500, which the test reads as 1.5K.
        Economy().Gain("CURRENCY_GOLD", 1500 - Economy().GetBalance("CURRENCY_GOLD"), false);
        FadeIn();
        Click(std::string(Bar) + "/Settings");
    }
    // The terms are static and outlive the fixture, so without this the next test would start with
    // this one's language.
    ~LanguageSwitchTest() override { Language::SetTerms({}); }
    void ChooseNextLanguage() {
        Click(std::string(Panel) + "/Language/Choice");
        // The texts are read after two more frames, not straight after the click.
        Frames(2);
    }
};

}  // namespace

TEST_F(LanguageSwitchTest, ChoosingDeutschChangesEveryOpenScreenAtOnceAndEnglishChangesItBack) {
    const std::string play = std::string(MenuScene) + "/Play/Text";
    const std::string choice = std::string(Panel) + "/Language/Choice/Text";
    const std::string gold = std::string(Bar) + "/Gold/Amount";
    ASSERT_EQ(Text(play), "PLAY");
    ASSERT_EQ(Text(gold), "1.5K");

    ChooseNextLanguage();
    EXPECT_EQ(Language::GetLanguage(), "de");
    EXPECT_EQ(Text(choice), "Deutsch");
    EXPECT_EQ(Text(std::string(Panel) + "/Haptic/Name"), "Vibration");
    EXPECT_EQ(Text(std::string(Panel) + "/Music/Name"), "Musik");
    EXPECT_EQ(Text(play), "SPIELEN") << "the menu behind the panel";
    EXPECT_EQ(Text(gold), "1,5K") << "the top bar's balance";

    // The choice wraps round: one press past Deutsch is English again. The same three texts are
    // read to show that nothing keeps its German form.
    ChooseNextLanguage();
    EXPECT_EQ(Language::GetLanguage(), "en");
    EXPECT_EQ(Text(choice), "English");
    EXPECT_EQ(Text(play), "PLAY");
    EXPECT_EQ(Text(gold), "1.5K");
}

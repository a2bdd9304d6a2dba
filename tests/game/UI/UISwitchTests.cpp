/*
 * Drives the switches of the settings panel against the saved settings record. A test opens a
 * fresh panel from its template, finds a switch by its path in the UI tree, clicks it through its
 * handler and reads back the record, the recorded events and the visuals. The record stores the
 * opposite of what a switch shows: on means not muted or not disabled. The panel must be opened
 * before a switch can be looked up.
 */
#include "Meta/Savables/SettingsData.h"
#include "Meta/SaveLoadManager.h"
#include "Scenes/InterfaceTemplates.h"
#include "UI/UISwitch.h"
#include "engine/UI/Graphic.h"
#include "engine/UI/Label.h"
#include "engine/UI/UIPath.h"
#include "game/UI/UITestEnvironment.h"

#include <string>

using Mirefold::Kavo2::Meta::SaveLoadManager;
using Mirefold::Kavo2::Meta::Savables::SettingsData;
using Mirefold::Kavo2::Testing::UIGameTest;
using Mirefold::Kavo2::UI::UISwitch;

namespace {

// Holds the helpers shared by both tests; the record they reach is the one the switches read and
// write.
class UISwitchTest : public UIGameTest {
protected:
    /// Opens the settings panel, a new copy as its button makes.
    void OpenSettings() {
        auto settings = Mirefold::Engine::Templates::InstantiateAs<Mirefold::Kavo2::UI::Popups::CustomPopup>(
            std::string(Mirefold::Kavo2::Scenes::InterfaceTemplates::SettingsPopup),
            Manager().popupLayer->GetSceneObject());
        settings->Open();
        // Gives the new panel one frame before its switches are used.
        Frames(1);
    }
    /// The open settings panel's switch of `name`.
    UISwitch& SwitchOf(const std::string& name) {
        // The path runs through object names, so renaming a part of the template breaks the
        // lookup, and the finder's error text then appears in the failure.
        auto found = Mirefold::Engine::UI::FindElement(
            Ui(), "PopupCanvas/Popups/SettingsPopup/Content/Frame/" + name + "/Switch");
        EXPECT_NE(found.element, nullptr) << found.error;
        return *found.element->GetSceneObject()->GetComponent<UISwitch>();
    }
    static float X(const Mirefold::Engine::UI::Graphic* graphic) {
        return graphic->GetRect()->GetAnchoredPosition().x;
    }
    SettingsData& Settings() { return *SaveLoadManager::GetSavable<SettingsData>(); }
};

}  // namespace

TEST_F(UISwitchTest, ASwitchThatIsOnMutesItsChannelAndSlidesToTheMirroredPlace) {
    OpenSettings();
    UISwitch& sound = SwitchOf("Sound");
    ASSERT_TRUE(sound.IsOn());
    // Read before the click, because the slide moves both parts and the resting places are needed
    // for comparison.
    const float handleOn = X(sound.handleImage), textOn = X(sound.onOffTmp);
    EXPECT_EQ(sound.onOffTmp->GetText(), "ON");
    // Drops what opening the panel recorded, so the single entry expected below belongs to the
    // click.
    events->Clear();
    sound.OnSwitchButtonClicked();
    EXPECT_TRUE(Settings().SoundMuted());
    EXPECT_TRUE(Settings().IsDirty());
    EXPECT_EQ(events->ArgumentsOf("Sound_OnToggleSound"), (std::vector<std::string>{"[true]"}));
    EXPECT_FALSE(sound.IsOn());
    EXPECT_EQ(sound.onOffTmp->GetText(), "OFF");
    EXPECT_EQ(sound.bgImage->GetSprite().texture, sound.bgOffSprite.texture) << "pictures change at once";
    // Runs 15 frames, by when the slide has finished. The handle and the text then stand at their
    // starting x with the sign turned, mirrored about the anchor.
    Seconds(0.25f);
    EXPECT_FLOAT_EQ(X(sound.handleImage), -handleOn);
    EXPECT_FLOAT_EQ(X(sound.onOffTmp), -textOn);
    sound.OnSwitchButtonClicked();
    EXPECT_FALSE(Settings().SoundMuted());
    Seconds(0.25f);
    EXPECT_FLOAT_EQ(X(sound.handleImage), handleOn);
}

TEST_F(UISwitchTest, EachSwitchShowsItsOwnSavedChoiceWhenItAppears) {
    // Written before the panel opens, so the switches have to take their state from the record.
    // True here means muted or disabled, which shows as off.
    Settings().ToggleMusic(true);
    Settings().ToggleHaptic(true);
    OpenSettings();
    EXPECT_FALSE(SwitchOf("Music").IsOn());
    EXPECT_FALSE(SwitchOf("Haptic").IsOn());
    EXPECT_TRUE(SwitchOf("Sound").IsOn());
    SwitchOf("Haptic").OnSwitchButtonClicked();
    EXPECT_FALSE(Settings().HapticDisabled());
    EXPECT_TRUE(Settings().MusicMuted()) << "the other channels are left alone";
    // Changed elsewhere while hidden: read again when it shows.
    Settings().ToggleMusic(false);
    UISwitch& music = SwitchOf("Music");
    // Hiding and showing triggers the fresh read. No frame runs in between, so the switch must be
    // up to date as soon as it is active.
    music.GetSceneObject()->SetActive(false);
    music.GetSceneObject()->SetActive(true);
    EXPECT_TRUE(music.IsOn());
    EXPECT_EQ(music.onOffTmp->GetText(), "ON");
}

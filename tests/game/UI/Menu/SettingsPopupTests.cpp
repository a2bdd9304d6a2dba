/*
 * Drives the settings panel by clicks and injected presses, then compares the texts and lit
 * buttons on screen with the live settings record and with the JSON save file. The fixture leaves
 * the panel open, so a test body can go straight to the tab it needs. Rebinding has a fixed order:
 * tap a chip, press a key or button, then let half a second pass before the next chip is tapped.
 * The last test needs no menu at all and checks how the language list is read from a folder.
 */
#include "Meta/Savables/SettingsData.h"
#include "UI/Buttons/CustomButton.h"
#include "UI/Menu/Settings/ControlsPanel.h"
#include "UI/Popups/SettingsPopup.h"
#include "UI/UISwitch.h"
#include "engine/Core/TemporaryFolder.h"
#include "engine/Scene/InputSystem.h"
#include "engine/Serialization/Json.h"
#include "game/UI/Menu/MenuTestEnvironment.h"

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

using Mirefold::Engine::GamepadButton;
using Mirefold::Engine::InputAction;
using Mirefold::Engine::InputBindings;
using Mirefold::Engine::InputSystem;
using Mirefold::Engine::Key;
using Mirefold::Kavo2::Meta::Savables::SettingsData;
using Mirefold::Kavo2::Testing::MenuGameTest;
using Mirefold::Kavo2::UI::Popups::SettingsPopup;

namespace {

constexpr const char* Panel = "PopupCanvas/Popups/SettingsPopup/Content/Frame";

class SettingsPopupTest : public MenuGameTest {
protected:
    // The panel is opened by a click on the bar's own button, after the fade-in, so each test body
    // starts with it in front.
    SettingsPopupTest() {
        CompleteFirstLesson();
        FadeIn();
        Click(std::string(Bar) + "/Settings");
    }
    std::string Path(const std::string& rest) { return std::string(Panel) + "/" + rest; }
    // Valid only while the settings panel is the front popup: the cast gives null for another
    // type, and the result is dereferenced at once.
    SettingsPopup& Settings() { return *dynamic_cast<SettingsPopup*>(Popups().GetFrontPopup()); }
    SettingsData& Saved() { return *Mirefold::Kavo2::Meta::SaveLoadManager::GetSavable<SettingsData>(); }
    // False covers three cases: no element at the path, no CustomButton on it, or a button that is
    // disabled.
    bool Lit(const std::string& path) {
        auto* element = Find(path);
        auto* button =
            element ? element->GetSceneObject()->GetComponent<Mirefold::Kavo2::UI::Buttons::CustomButton>()
                    : nullptr;
        return button && !button->IsDisabled();
    }
    /// The settings record as the save file on disk holds it.
    nlohmann::ordered_json SavedOnDisk() {
        // The file is read again on each call, so a check right after a click sees exactly what
        // that click had written by then.
        std::ifstream file(data.GetPath() / "kavo2_save_v1.json");
        std::stringstream text;
        text << file.rdbuf();
        // The last argument turns parse exceptions off. An absent or incomplete file therefore
        // gives a discarded value, and the helper returns a null JSON value, for which contains()
        // is false.
        const auto document = nlohmann::ordered_json::parse(text.str(), nullptr, false);
        if (document.is_discarded() || !document.contains(std::string(SettingsData::SaveKey))) return {};
        const auto& member = document[std::string(SettingsData::SaveKey)];
        // The save layer may keep each record as its own JSON text.
        return member.is_string() ? nlohmann::ordered_json::parse(member.get<std::string>()) : member;
    }
    // The press is only queued for the input system; the two frames let the panel take it before
    // the test reads any result.
    void PressKey(Key key) {
        InputSystem::Get().InjectKeyPress(key);
        Frames(2);
    }
    void PressButton(GamepadButton button) {
        InputSystem::Get().InjectGamepadPress(button);
        Frames(2);
    }
    /// Taps a chip of the controls page and presses `key` for it.
    void Rebind(const std::string& chip, Key key) {
        // The click starts the chip's wait and the key answers it. Message() then tells whether
        // the key was bound or why it was refused.
        Click(Path("Controls/" + chip));
        PressKey(key);
        Seconds(0.5f);  // past the guard against a chip's click right after a wait
    }
    std::string Message() { return Text(Path("Controls/Message")); }
};

}  // namespace

TEST_F(SettingsPopupTest, ThePanelOpensOnTheGeneralTabWithTheSwitchesAndTheDesktopsOwnChoices) {
    // Fatal on purpose: Settings() below dereferences the same cast, so the test has to stop here
    // if another popup is in front.
    ASSERT_NE(dynamic_cast<SettingsPopup*>(Popups().GetFrontPopup()), nullptr);
    for (const char* name : {"Sound", "Music", "Haptic"}) {
        // Also fatal, because the next statement dereferences what Find returns for this path.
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
    EXPECT_TRUE(Lit(Path("Tabs/General")));
    // Unlit is a look and not a block: this tab counts as disabled here, yet other tests click it
    // from this same state and land on its page.
    EXPECT_FALSE(Lit(Path("Tabs/Controls")));
    EXPECT_FALSE(Shown(Path("Accessibility")));
    EXPECT_FALSE(Shown(Path("Controls")));
    Click(Path("Community"));
    EXPECT_EQ(Popups().GetOpenPopupCount(), 1) << "the link goes to the browser; the panel stays";
}

TEST_F(SettingsPopupTest, EachTabShowsItsPageAlone) {
    struct Case {
        const char* tab;
        const char* shown;
        std::vector<const char*> hidden;
    };
    // General comes last because the panel opens on it. Visited after the other two, its case
    // proves a real return to the page and not just the initial state. Sound and Community are
    // single rows of the General page, while Accessibility and Controls name whole pages.
    const Case cases[] = {{"Accessibility", "Accessibility/TextSize", {"Sound", "Community", "Controls"}},
                          {"Controls", "Controls/Pause/Key1", {"Sound", "Accessibility"}},
                          {"General", "Language", {"Accessibility", "Controls"}}};
    for (const Case& c : cases) {
        Click(Path(std::string("Tabs/") + c.tab));
        EXPECT_TRUE(Shown(Path(c.shown))) << c.tab;
        EXPECT_TRUE(Lit(Path(std::string("Tabs/") + c.tab))) << c.tab;
        for (const char* hidden : c.hidden) EXPECT_FALSE(Shown(Path(hidden))) << c.tab << ": " << hidden;
    }
    EXPECT_EQ(Popups().GetOpenPopupCount(), 1);
}

TEST_F(SettingsPopupTest, EveryAccessibilityChoiceIsKeptInTheSaveFileAtOnce) {
    Click(Path("Tabs/Accessibility"));
    EXPECT_TRUE(Lit(Path("Accessibility/ScreenShake/Full")));
    EXPECT_TRUE(Lit(Path("Accessibility/ReduceFlashes/Off")));
    EXPECT_TRUE(Lit(Path("Accessibility/TextSize/Size100")));
    EXPECT_EQ(Text(Path("Accessibility/TextSize/Size125/Text")), "125%");

    Click(Path("Accessibility/ScreenShake/Half"));
    EXPECT_FLOAT_EQ(Saved().GetScreenShakeScale(), 0.5f);
    // The fallback of -1 equals none of the values expected here, so an absent key fails the
    // check. With 0 as the fallback, the check after None would pass even if nothing had been
    // written.
    EXPECT_FLOAT_EQ(SavedOnDisk().value("_screenShakeScale", -1.0f), 0.5f);
    EXPECT_TRUE(Lit(Path("Accessibility/ScreenShake/Half")));
    EXPECT_FALSE(Lit(Path("Accessibility/ScreenShake/Full")));
    Click(Path("Accessibility/ScreenShake/None"));
    EXPECT_FLOAT_EQ(SavedOnDisk().value("_screenShakeScale", -1.0f), 0.0f);

    Click(Path("Accessibility/ReduceFlashes/On"));
    EXPECT_TRUE(Saved().ReduceFlashes());
    EXPECT_TRUE(SavedOnDisk().value("_reduceFlashes", false));
    EXPECT_TRUE(Lit(Path("Accessibility/ReduceFlashes/On")));

    // Cleared so that the count below covers only the two clicks that follow. The first changes
    // the size to 150 and raises the event; the second finds 150 already set and must stay silent,
    // which leaves one entry.
    events->entries.clear();
    Click(Path("Accessibility/TextSize/Size150"));
    Click(Path("Accessibility/TextSize/Size150"));
    EXPECT_EQ(Saved().GetTextSize(), 150);
    EXPECT_EQ(SavedOnDisk().value("_textSize", 0), 150);
    EXPECT_EQ(events->ArgumentsOf("Settings_OnTextSizeChanged").size(), 1u) << "told once, when it changed";
}

TEST_F(SettingsPopupTest, AChipTakesTheNextKeyOrButtonPressedAndKeepsIt) {
    Click(Path("Tabs/Controls"));
    EXPECT_EQ(Text(Path("Controls/Left/Key1/Text")), "Left");
    EXPECT_EQ(Text(Path("Controls/Left/Key2/Text")), "A");
    EXPECT_EQ(Text(Path("Controls/Pause/Key2/Text")), "+") << "a free slot after the last key";

    Click(Path("Controls/Left/Key2"));
    EXPECT_EQ(Text(Path("Controls/Left/Key2/Text")), "PRESS...");
    EXPECT_EQ(Message(), "Press a key for Strike left (tap it again to keep it as it is)");
    PressKey(Key::Q);
    // Key2 is the second slot, so Q takes the place of A while the first slot is untouched: {Left,
    // A} becomes {Left, Q}.
    EXPECT_EQ(Saved().GetBindings().Get(InputAction::Left).keys, (std::vector<Key>{Key::Left, Key::Q}));
    EXPECT_EQ(Text(Path("Controls/Left/Key2/Text")), "Q");
    EXPECT_EQ(Message(), "Strike left: Q bound");
    const auto disk = SavedOnDisk();
    // On a const JSON value, operator[] requires the key to exist, so the test must stop here
    // before the lookup below if it does not.
    ASSERT_TRUE(disk.contains("_keyBindings"));
    EXPECT_EQ(disk["_keyBindings"]["Left"], (nlohmann::ordered_json{"Left", "Q"}));

    // Rebind is not used for this chip, so the pause it would have made between two chips is made
    // by hand.
    Seconds(0.5f);
    Click(Path("Controls/Pause/Button2"));
    PressKey(Key::P);  // a key does not answer a button's wait
    PressButton(GamepadButton::Y);
    // Y is taken although P came first, so the wait outlived the key it ignored. It filled the
    // free second slot, turning {Start} into {Start, Y}, and the keys still hold Escape alone.
    EXPECT_EQ(Saved().GetBindings().Get(InputAction::Pause).buttons,
              (std::vector<GamepadButton>{GamepadButton::Start, GamepadButton::Y}));
    EXPECT_EQ(Saved().GetBindings().Get(InputAction::Pause).keys, (std::vector<Key>{Key::Escape}));
}

TEST_F(SettingsPopupTest, ARefusedBindingSaysWhyAndChangesNothing) {
    Click(Path("Tabs/Controls"));
    // A copy and not a reference, so it keeps the bindings as they were and every case can be
    // compared with the same starting point.
    const InputBindings before = Saved().GetBindings();
    struct Case {
        const char* chip;
        Key key;
        const char* message;
    };
    // Covers both kinds of refusal: D and Backspace already belong to another action by default,
    // and F11 is reserved by the game itself.
    const Case cases[] = {
        {"Left/Key1", Key::D, "D is already bound to Strike right: unbind it there first"},
        {"Confirm/Key2", Key::Backspace, "Backspace is already bound to Back: unbind it there first"},
        {"Right/Key1", Key::F11, "F11 is kept by the game and cannot be bound"},
    };
    for (const Case& c : cases) {
        Rebind(c.chip, c.key);
        EXPECT_EQ(Message(), c.message) << c.chip;
        EXPECT_TRUE(Settings()
                        .controlsSection->GetSceneObject()
                        ->GetComponent<Mirefold::Kavo2::UI::Menu::Settings::ControlsPanel>()
                        ->IsMessageRefusal());
        EXPECT_EQ(Saved().GetBindings(), before) << c.chip;
    }
    // Unchanged bindings may be stored either as no member at all or as an empty one, so both
    // forms count as nothing saved.
    EXPECT_FALSE(SavedOnDisk().contains("_keyBindings") && !SavedOnDisk()["_keyBindings"].empty());
}

TEST_F(SettingsPopupTest, EscapeWhileWaitingIsAKeyToBindAndDoesNotCloseThePanel) {
    Click(Path("Tabs/Controls"));
    // Escape starts out bound to both Pause and Back, so the refusal names the one that clashes
    // with the action asked for: Back when it is Confirm, Pause when it is Left.
    Rebind("Confirm/Key2", Key::Escape);
    EXPECT_EQ(Popups().GetOpenPopupCount(), 1);
    EXPECT_EQ(Message(), "Escape is already bound to Back: unbind it there first");
    Rebind("Left/Key2", Key::Escape);
    EXPECT_EQ(Message(), "Escape is already bound to Pause: unbind it there first");
    // This slot already holds Escape. An action does not clash with its own key, so the binding is
    // accepted and the whole set still equals the defaults.
    Rebind("Back/Key1", Key::Escape);
    EXPECT_EQ(Message(), "Back: Escape bound") << "as it was";
    EXPECT_EQ(Popups().GetOpenPopupCount(), 1);
    EXPECT_EQ(Saved().GetBindings(), InputBindings::Defaults());
    Click(Path("Controls/Right/Key1"));
    Click(Path("Controls/Right/Key1"));  // tapped again: no wait, no change
    PressKey(Key::W);
    EXPECT_EQ(Saved().GetBindings().Get(InputAction::Right),
              InputBindings::Defaults().Get(InputAction::Right));
    EXPECT_EQ(Text(Path("Controls/Right/Key1/Text")), "Right");
}

TEST_F(SettingsPopupTest, ResetRestoresAnActionsDefaultsAndResetAllEveryOne) {
    Click(Path("Tabs/Controls"));
    EXPECT_TRUE(Settings()
                    .controlsSection->GetSceneObject()
                    ->GetComponent<Mirefold::Kavo2::UI::Menu::Settings::ControlsPanel>()
                    ->resetAllButton->IsDisabled())
        << "nothing to reset yet";
    // Two actions are changed so that the single reset can be told from the full one: after Left
    // is reset, Right must still differ from its defaults.
    Rebind("Left/Key2", Key::Q);
    Rebind("Right/Key2", Key::E);
    Click(Path("Controls/Left/Reset"));
    EXPECT_TRUE(Saved().GetBindings().IsDefault(InputAction::Left));
    EXPECT_FALSE(Saved().GetBindings().IsDefault(InputAction::Right));
    EXPECT_EQ(Message(), "Strike left is back to its first keys and buttons");
    Click(Path("Controls/Back/Button2"));  // waiting, then ended by the reset below
    Click(Path("Controls/ResetAll"));
    EXPECT_EQ(Saved().GetBindings(), InputBindings::Defaults());
    EXPECT_EQ(Text(Path("Controls/Right/Key2/Text")), "D");
    // The free slot's "+" instead of the "PRESS..." prompt shows that the full reset also ended
    // the wait that was open on this chip.
    EXPECT_EQ(Text(Path("Controls/Back/Button2/Text")), "+");
    const auto disk = SavedOnDisk();
    EXPECT_TRUE(!disk.contains("_keyBindings") || disk["_keyBindings"].empty());
}

TEST(SettingsLanguagesTest, TheLanguagesAreTheTextFilesOfTheFolderByCode) {
    Mirefold::Engine::TemporaryFolder folder{"kavo2-languages-"};
    // Created out of order and with a file of another type, so the result below proves that the
    // list is sorted, that notes.txt is left out and that the extension is cut off: "fr.json"
    // gives "fr".
    for (const char* file : {"fr.json", "en.json", "notes.txt"})
        std::ofstream(folder.GetPath() / file) << "{}";
    EXPECT_EQ(SettingsPopup::FindLanguages(folder.GetPath()), (std::vector<std::string>{"en", "fr"}));
    // A folder that does not exist gives an empty list and no exception.
    EXPECT_TRUE(SettingsPopup::FindLanguages(folder.GetPath() / "missing").empty());
}

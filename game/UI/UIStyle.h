#pragma once

#include "Structs/Enums/ItemRarity.h"
#include "Structs/Enums/SwitchType.h"
#include "engine/Core/Color.h"
#include "engine/Core/SceneObject.h"
#include "engine/Render/Sprite.h"
#include "engine/UI/RectTransform.h"
#include "engine/UI/TextLayout.h"
#include "engine/UI/UITypes.h"

#include <string>
#include <string_view>

namespace Mirefold::Engine::UI {
class Image;
class Label;
}  // namespace Mirefold::Engine::UI

namespace Mirefold::Kavo2::UI {

namespace Buttons {
class CustomButton;
}
namespace Popups {
class CustomPopup;
}
class RewardItem;
class Toast;
class UISwitch;

/// The game's one look, shared by every screen: its colours, its two typefaces and their sizes,
/// its spacing, and builders of the parts screens are made of — text, panels, popup frames with a
/// title, chunky buttons of each kind (and their disabled look), round icon buttons, badges,
/// currency amounts, rarity frames, reward tiles, settings switches, the loading overlay and the
/// toast. Every picture comes from the sprite factory's "UI/..." recipes (and the reward and icon
/// recipes); nothing is a file.
///
/// Sizes are canvas units of the 1920 × 1080 reference. Builders make elements under `parent` and
/// return them; a popup's or a tile's component must already be on its element (build screens
/// inside a template, so that the tree wakes once it is whole).
class UIStyle {
public:
    UIStyle() = delete;

    // Colours.
    /// Outlines, dark text, the transition's cover.
    static constexpr Engine::Color Ink = Engine::Color::FromBytes(34, 30, 46);
    /// The dimming backdrop behind popups.
    static constexpr Engine::Color Night = Engine::Color::FromBytes(12, 9, 22);
    /// Panel faces, light text.
    static constexpr Engine::Color Cream = Engine::Color::FromBytes(250, 244, 232);
    /// Secondary text on cream.
    static constexpr Engine::Color Muted = Engine::Color::FromBytes(112, 102, 132);
    /// Popup title bars.
    static constexpr Engine::Color Header = Engine::Color::FromBytes(92, 74, 190);
    static constexpr Engine::Color Primary = Engine::Color::FromBytes(255, 160, 40);
    static constexpr Engine::Color Secondary = Engine::Color::FromBytes(70, 150, 255);
    static constexpr Engine::Color Positive = Engine::Color::FromBytes(80, 196, 100);
    static constexpr Engine::Color Advert = Engine::Color::FromBytes(164, 92, 240);
    static constexpr Engine::Color Danger = Engine::Color::FromBytes(235, 64, 74);
    /// The disabled look's tint of a button.
    static constexpr Engine::Color Disabled = Engine::Color::FromBytes(170, 166, 182);
    static constexpr Engine::Color Gold = Engine::Color::FromBytes(255, 208, 64);
    static constexpr Engine::Color Gem = Engine::Color::FromBytes(96, 214, 255);
    /// Gains and losses in text.
    static constexpr Engine::Color Gain = Engine::Color::FromBytes(52, 176, 80);
    static constexpr Engine::Color Loss = Engine::Color::FromBytes(220, 52, 64);

    // Type: the display face (bold, outlined in ink, with a drop shadow) for titles, buttons and
    // numbers; the body face for everything read on a panel.
    enum class TextStyle {
        Title,       ///< popup titles: display, 56, cream
        Heading,     ///< section heads: display, 44, cream
        Button,      ///< button captions: display, 44, white
        Number,      ///< amounts on tiles: display, 40, white
        Body,        ///< paragraphs on cream: body, 34, ink
        BodyStrong,  ///< names and values on cream: body bold, 34, ink
        Caption,     ///< small print on cream: body, 28, muted
        Light,       ///< text on dark: body bold, 32, cream
    };
    static constexpr float TitleSize = 56;
    static constexpr float HeadingSize = 44;
    static constexpr float ButtonTextSize = 44;
    static constexpr float NumberSize = 40;
    static constexpr float BodySize = 34;
    static constexpr float CaptionSize = 28;

    // Spacing: an 8-unit grid.
    static constexpr float SpaceXS = 8;
    static constexpr float SpaceS = 16;
    static constexpr float SpaceM = 24;
    static constexpr float SpaceL = 40;
    static constexpr float SpaceXL = 64;
    /// Height of a standard button, and of a small one (on tiles and rows).
    static constexpr float ButtonHeight = 112;
    static constexpr float SmallButtonHeight = 84;
    /// Height of a popup's title bar.
    static constexpr float HeaderHeight = 104;

    enum class ButtonKind { Primary, Secondary, Positive, Advert, Danger };

    /// The picture "UI/<name>".
    static Engine::Sprite Art(std::string_view name);
    /// Any picture of the sprite factory by its path ("Reward/Icon/CURRENCY_GOLD").
    static Engine::Sprite Picture(std::string_view path);
    static Engine::Color ButtonColor(ButtonKind kind);
    /// The rarity's colour (`ColorPresets`), and the darker one of its frames.
    static Engine::Color RarityColor(Enums::ItemRarity rarity);
    static Engine::Color Darker(Engine::Color color, float factor = 0.55f);

    /// An element with point anchors and pivot at `point` of `parent` (0.5, 0.5 = centred).
    static Engine::UI::RectTransform& Place(Engine::UI::RectTransform& parent, std::string name,
                                            Engine::Vector2 point, Engine::Vector2 size,
                                            Engine::Vector2 position = {0, 0});
    /// An element stretched over `parent` less `insets`.
    static Engine::UI::RectTransform& Fill(Engine::UI::RectTransform& parent, std::string name,
                                           Engine::UI::Padding insets = {});
    /// Text in `style` on `element`.
    static Engine::UI::Label& AddText(Engine::UI::RectTransform& element, std::string_view text,
                                      TextStyle style,
                                      Engine::UI::Alignment alignment = Engine::UI::Alignment::MiddleCenter);
    /// Applies `style` to a label (face, size, colour, outline, shadow).
    static void ApplyTextStyle(Engine::UI::Label& label, TextStyle style);

    /// A cream panel (`dark`: an ink one) on `element`.
    static Engine::UI::Image& AddPanel(Engine::UI::RectTransform& element, bool dark = false);
    /// A fading rule across `parent`, `width` long.
    static Engine::UI::RectTransform& Divider(Engine::UI::RectTransform& parent, std::string name,
                                              float width, Engine::Vector2 position);

    /// Makes `element` a chunky button of `kind` with `caption` on it: the picture, the caption,
    /// the press animation on itself and the disabled look (flat and grey). Adds `T` to it.
    template <class T = Buttons::CustomButton>
    static T& Button(Engine::UI::RectTransform& parent, std::string name, std::string_view caption,
                     ButtonKind kind, Engine::Vector2 size) {
        Engine::UI::RectTransform& element = ButtonElement(parent, std::move(name), size);
        T& button = element.GetSceneObject()->AddComponent<T>();
        StyleButton(button, element, caption, kind);
        return button;
    }
    /// A round button of `kind` showing the icon "UI/<icon>", `diameter` across.
    template <class T = Buttons::CustomButton>
    static T& RoundButton(Engine::UI::RectTransform& parent, std::string name, std::string_view icon,
                          ButtonKind kind, float diameter) {
        Engine::UI::RectTransform& element = ButtonElement(parent, std::move(name), {diameter, diameter});
        T& button = element.GetSceneObject()->AddComponent<T>();
        StyleRoundButton(button, element, icon, kind);
        return button;
    }
    /// A popup a service keeps on `layer`: it starts hidden and is opened again and again.
    template <class T>
    static T& KeptPopup(Engine::UI::RectTransform& layer, std::string name) {
        T& popup = NewElement(layer, std::move(name)).AddComponent<T>();
        popup.closeOnAwake = true;
        popup.destroyOnClose = false;
        return popup;
    }
    /// A plain element under `parent`, as the interface builder makes it.
    static Engine::SceneObject& NewElement(Engine::UI::RectTransform& parent, std::string name);
    /// The advert look on a button made by `Button` (kind `Advert`): the film icon at its left, and
    /// a spinner in its place while no advert is ready. Fills `adIconGo` and `adLoadingGo`.
    template <class T>
    static void AddAdvertIcons(T& button) {
        Engine::SceneObject* icon = nullptr;
        Engine::SceneObject* loading = nullptr;
        AdvertIcons(*button.GetRect(), icon, loading);
        button.adIconGo = icon;
        button.adLoadingGo = loading;
    }

    /// A red badge with `text` (a count, "!") at `parent`'s top-right corner.
    static Engine::UI::RectTransform& Badge(Engine::UI::RectTransform& parent, std::string_view text);
    /// A currency's icon followed by its amount, `height` tall, the icon at the left.
    static Engine::UI::Label& CurrencyAmount(Engine::UI::RectTransform& parent, std::string name,
                                             std::string_view economyId, std::string_view amount,
                                             float height, Engine::Vector2 point, Engine::Vector2 position);
    /// Columns for `count` tiles in rows of at most `maxColumns`, as even as the rows can be (6 tiles
    /// in 5 columns make two rows of 3); at least 1.
    static int BalancedColumns(int count, int maxColumns);
    /// Gives the grid layout on `grid` `BalancedColumns(count, maxColumns)` fixed columns.
    static void BalanceGrid(Engine::UI::RectTransform& grid, int count, int maxColumns);
    /// A square frame in `rarity`'s colour, `size` across.
    static Engine::UI::RectTransform& RarityFrame(Engine::UI::RectTransform& parent, std::string name,
                                                  Enums::ItemRarity rarity, float size);

    /// The parts of a popup's layout.
    struct PopupParts {
        Engine::UI::RectTransform* root = nullptr;
        /// What scales and fades.
        Engine::UI::RectTransform* content = nullptr;
        /// The frame (null without one).
        Engine::UI::RectTransform* frame = nullptr;
        /// Under the title bar, inside the frame's margins (the frame itself when it fits its body).
        Engine::UI::RectTransform* body = nullptr;
        Engine::UI::Label* title = nullptr;
        Buttons::CustomButton* close = nullptr;
    };
    /// How a popup looks.
    struct PopupLook {
        /// The frame's size; zero: no frame (the content covers the screen, nothing drawn).
        Engine::Vector2 size{1000, 720};
        /// The title's text; empty: no title bar.
        std::string title;
        Engine::Color header = Header;
        /// A round close button on the frame's top-right corner.
        bool closeButton = true;
        /// A dimming backdrop that also takes the taps on what lies behind.
        bool fade = true;
        float fadeAmount = 0.86f;
        /// The frame grows to what is put in `body`, stacked top to bottom and centred (`size` is
        /// then its least width, and its height is ignored).
        bool fitToBody = false;
    };
    /// Lays the popup's element out: the backdrop, the content with its frame, title bar and close
    /// button (bound to `Close`), and sets the popup's `cg`, `fader`, `fade` and `fadeAmount`. The
    /// popup starts closed: content and backdrop transparent.
    static PopupParts LayoutPopup(Popups::CustomPopup& popup, const PopupLook& look);
    /// A loading overlay over `over` (a spinner on dim), hidden; sets `hasLoading`, `loadingBg` and
    /// `loadingIcon`.
    static void AddLoadingOverlay(Popups::CustomPopup& popup, Engine::UI::RectTransform& over);

    /// Lays out a reward tile `size` across on the tile's element: glow, background, icon, amount,
    /// and the gift, check, bonus and highlight marks; with `tappable` a tap explains it
    /// (`RewardItem::OnClick`).
    static void LayoutRewardTile(RewardItem& tile, float size, bool tappable = true);
    /// A new reward tile `T` under `parent`.
    template <class T = RewardItem>
    static T& RewardTile(Engine::UI::RectTransform& parent, std::string name, float size,
                         bool tappable = true) {
        Engine::UI::RectTransform& element = Place(parent, std::move(name), {0.5f, 0.5f}, {size, size});
        T& tile = element.GetSceneObject()->AddComponent<T>();
        LayoutRewardTile(tile, size, tappable);
        return tile;
    }

    /// A settings line: the channel's icon, its name and the on/off switch of `type`.
    static UISwitch& SettingsSwitch(Engine::UI::RectTransform& parent, std::string name,
                                    Enums::SwitchType type, float width);
    /// The toast banner under `parent` (hidden until its first message).
    static Toast& LayoutToast(Engine::UI::RectTransform& parent);

private:
    static Engine::UI::RectTransform& ButtonElement(Engine::UI::RectTransform& parent, std::string name,
                                                    Engine::Vector2 size);
    static void StyleButton(Buttons::CustomButton& button, Engine::UI::RectTransform& element,
                            std::string_view caption, ButtonKind kind);
    static void StyleRoundButton(Buttons::CustomButton& button, Engine::UI::RectTransform& element,
                                 std::string_view icon, ButtonKind kind);
    static void AdvertIcons(Engine::UI::RectTransform& button, Engine::SceneObject*& icon,
                            Engine::SceneObject*& loading);
};

}  // namespace Mirefold::Kavo2::UI

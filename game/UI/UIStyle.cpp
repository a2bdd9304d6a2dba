/*
 * Builds the interface's parts by adding child elements under a given parent, putting pictures,
 * labels and layout components on them, and writing pointers to the results into the popup, tile,
 * switch, button or toast component that will drive them. Most builders go through `Place` or
 * `Fill` for geometry, then `AddArt` or `AddText` for what is seen. Nothing is remembered between
 * calls: sprites come from the render system's factory, and colours and sizes from the class
 * constants. A component must already be on its element before its styling or layout method runs,
 * and size or outline overrides must follow `AddText`, which applies a whole style.
 */
#include "UI/UIStyle.h"

#include "UI/Buttons/CustomButton.h"
#include "UI/Popups/CustomPopup.h"
#include "UI/RewardItem.h"
#include "UI/Spinner.h"
#include "UI/Toast.h"
#include "UI/UISwitch.h"
#include "Utility/ColorPresets.h"
#include "Utility/Language.h"
#include "engine/Scene/RenderSystem.h"
#include "engine/UI/Graphic.h"
#include "engine/UI/Label.h"
#include "engine/UI/Layout.h"
#include "engine/UI/OpacityGroup.h"
#include "engine/UI/UIBuilder.h"

#include <algorithm>

namespace Mirefold::Kavo2::UI {

using Engine::Color;
using Engine::Vector2;
using Engine::UI::Alignment;
using Engine::UI::FontFace;
using Engine::UI::Image;
using Engine::UI::Label;
using Engine::UI::Padding;
using Engine::UI::RectTransform;

namespace {

Image& AddArt(RectTransform& element, std::string_view name, Color color = Color::White()) {
    return Engine::UI::AddImage(element, UIStyle::Art(name), color);
}

// Switches off the whole scene object, children included, so a builder calls it on a part's
// topmost element. It leaves colours and opacity as they were set.
void Hide(RectTransform& element) {
    element.GetSceneObject()->SetActive(false);
}

}  // namespace

Engine::Sprite UIStyle::Art(std::string_view name) {
    // The joined string is a temporary that lives until the end of this full expression, so the
    // view handed to `Picture` stays valid for the whole call.
    return Picture("UI/" + std::string(name));
}

Engine::Sprite UIStyle::Picture(std::string_view path) {
    return Engine::RenderSystem::Get().GetSpriteFactory().Get(path);
}

Color UIStyle::ButtonColor(ButtonKind kind) {
    // There is no default case, so a compiler that warns about unhandled enumerators will point
    // here when a kind is added.
    switch (kind) {
        case ButtonKind::Primary:
            return Primary;
        case ButtonKind::Secondary:
            return Secondary;
        case ButtonKind::Positive:
            return Positive;
        case ButtonKind::Advert:
            return Advert;
        case ButtonKind::Danger:
            return Danger;
    }
    // Reached only by a value outside the enumeration, for example one cast from an integer.
    return Primary;
}

Color UIStyle::RarityColor(Enums::ItemRarity rarity) {
    return Utilities::ColorPresets::GetRarityColor(rarity);
}

Color UIStyle::Darker(Color color, float factor) {
    // Scales the three colour channels and keeps alpha. `Danger` (235, 64, 74) at 0.5 gives about
    // (117, 32, 37), as opaque as before. Nothing is clamped, so a factor above 1 brightens.
    return {color.r * factor, color.g * factor, color.b * factor, color.a};
}

RectTransform& UIStyle::Place(RectTransform& parent, std::string name, Vector2 point, Vector2 size,
                              Vector2 position) {
    RectTransform& element = Engine::UI::CreateElement(parent, std::move(name));
    element.Place(point, size, position);
    return element;
}

RectTransform& UIStyle::Fill(RectTransform& parent, std::string name, Padding insets) {
    RectTransform& element = Engine::UI::CreateElement(parent, std::move(name));
    element.Stretch(insets);
    return element;
}

void UIStyle::ApplyTextStyle(Label& label, TextStyle style) {
    // Both helpers set the same five properties, so a label can be moved from any style to any
    // other without keeping part of the old look. The drop is negated because y points up: a drop
    // of 5 puts the shadow 5 units below the text.
    const auto display = [&](float size, Color color, float outline, float drop) {
        label.SetFace(FontFace::Display);
        label.SetFontSize(size);
        label.SetColor(color);
        label.SetOutline(outline, Ink.WithAlpha(0.85f));
        label.SetShadow({0, -drop}, Ink.WithAlpha(0.45f));
    };
    const auto body = [&](FontFace face, float size, Color color) {
        label.SetFace(face);
        label.SetFontSize(size);
        label.SetColor(color);
        // The outline and shadow have to be cleared explicitly, or a label that had a display
        // style before would keep them.
        label.SetOutline(0);
        label.SetShadow({0, 0}, Color::Clear());
    };
    switch (style) {
        case TextStyle::Title:
            display(TitleSize, Cream, 4, 5);
            break;
        case TextStyle::Heading:
            display(HeadingSize, Cream, 3, 4);
            break;
        case TextStyle::Button:
            display(ButtonTextSize, Color::White(), 3, 3);
            break;
        case TextStyle::Number:
            display(NumberSize, Color::White(), 3, 3);
            break;
        case TextStyle::Body:
            body(FontFace::Regular, BodySize, Ink);
            break;
        case TextStyle::BodyStrong:
            body(FontFace::Bold, BodySize, Ink);
            break;
        case TextStyle::Caption:
            body(FontFace::Regular, CaptionSize, Muted);
            break;
        case TextStyle::Light:
            body(FontFace::Bold, 32, Cream);
            break;
    }
}

Label& UIStyle::AddText(RectTransform& element, std::string_view text, TextStyle style, Alignment alignment) {
    Label& label = Engine::UI::AddLabel(element, text);
    label.SetAlignment(alignment);
    // Overwrites face, size, colour, outline and shadow, which is why callers that want another
    // font size set it on the returned label afterwards.
    ApplyTextStyle(label, style);
    return label;
}

Image& UIStyle::AddPanel(RectTransform& element, bool dark) {
    return AddArt(element, dark ? "PanelDark" : "Panel");
}

RectTransform& UIStyle::Divider(RectTransform& parent, std::string name, float width, Vector2 position) {
    // Anchored at the parent's centre, so `position` is an offset from there and not from an edge.
    RectTransform& rule = Place(parent, std::move(name), {0.5f, 0.5f}, {width, 8}, position);
    AddArt(rule, "Divider", Muted.WithAlpha(0.5f)).SetRaycastTarget(false);
    return rule;
}

// Kept apart from the styling because the button templates add their component between the two
// steps. The element starts centred in its parent, and a caller can place it again, as the popup's
// close button does.
RectTransform& UIStyle::ButtonElement(RectTransform& parent, std::string name, Vector2 size) {
    return Place(parent, std::move(name), {0.5f, 0.5f}, size);
}

void UIStyle::StyleButton(Buttons::CustomButton& button, RectTransform& element, std::string_view caption,
                          ButtonKind kind) {
    Image& picture = AddArt(element, "Button", ButtonColor(kind));
    // The caption sits on the face, above the darker lower edge.
    RectTransform& textElement = Fill(element, "Text", {28, 28, 6, 16});
    Label& text = AddText(textElement, caption, TextStyle::Button);
    text.SetShrinkToFit(true, 20);
    button.mainImage = &picture;
    button.text = &text;
    button.scaleGo = element.GetSceneObject();
    // The disabled look changes both picture and tint here. Round buttons get only the tint and
    // keep their picture.
    button.disabledSprite = Art("ButtonFlat");
    button.disabledColor = Disabled;
}

void UIStyle::StyleRoundButton(Buttons::CustomButton& button, RectTransform& element, std::string_view icon,
                               ButtonKind kind) {
    Image& picture = AddArt(element, "RoundButton", ButtonColor(kind));
    // Size delta equals the real diameter only because `ButtonElement` uses point anchors; on a
    // stretched element it would be a difference from the parent. At a diameter of 92 the icon is
    // about 42 across and sits about 3 above the centre.
    const float size = element.GetSizeDelta().x;
    AddArt(Place(element, "Icon", {0.5f, 0.5f}, {size * 0.46f, size * 0.46f}, {0, size * 0.03f}), icon)
        .SetRaycastTarget(false);
    button.mainImage = &picture;
    button.scaleGo = element.GetSceneObject();
    button.disabledColor = Disabled;
}

void UIStyle::AdvertIcons(RectTransform& button, Engine::SceneObject*& icon, Engine::SceneObject*& loading) {
    // Everything is derived from the button's height, so the button needs its final size before
    // this runs. A height of 112 gives an icon of about 63.
    const float height = button.GetSizeDelta().y;
    const float size = height * 0.56f;
    RectTransform& film = Place(button, "AdIcon", {0, 0.5f}, {size, size}, {30, 5});
    AddArt(film, "Play").SetRaycastTarget(false);
    // The spinner is 0.8 of the icon's size and is shifted right by 0.1 of it, so both share one
    // centre. With an icon of 62.7, the icon's centre is 30 + 31.4 and the spinner's is 30 + 6.3 +
    // 25.1, both about 61.4 from the left edge.
    RectTransform& wait =
        Place(button, "AdLoading", {0, 0.5f}, {size * 0.8f, size * 0.8f}, {30 + size * 0.1f, 5});
    AddArt(wait, "Spinner").SetRaycastTarget(false);
    wait.GetSceneObject()->AddComponent<Spinner>();
    // The film icon is the one showing at first; the spinner waits until the button's own code
    // switches them.
    Hide(wait);
    // The caption makes room for the icon.
    if (RectTransform* text = RectTransform::Of(button.GetSceneObject()->FindChild("Text")))
        text->Stretch({size + 44, 24, 6, 16});
    // Handed back through reference parameters because `AddAdvertIcons` copies them into fields of
    // a button type known only to the template.
    icon = film.GetSceneObject();
    loading = wait.GetSceneObject();
}

RectTransform& UIStyle::Badge(RectTransform& parent, std::string_view text) {
    // Anchor and pivot are both the top-right corner, so the offset of 16 makes the badge stick
    // out 16 units beyond the parent on the top and right.
    RectTransform& badge = Place(parent, "Badge", {1, 1}, {60, 60}, {16, 16});
    AddArt(badge, "Badge").SetRaycastTarget(false);
    Label& label = AddText(badge, text, TextStyle::Number);
    // Smaller text and a thinner outline than the Number style, set after `AddText` so that the
    // style does not overwrite them.
    label.SetFontSize(30);
    label.SetOutline(2, Darker(Danger, 0.5f).WithAlpha(1));
    label.SetShadow({0, 0}, Color::Clear());
    return badge;
}

Label& UIStyle::CurrencyAmount(RectTransform& parent, std::string name, std::string_view economyId,
                               std::string_view amount, float height, Vector2 point, Vector2 position) {
    // The width starts at 0 and is supplied by the size fitter, so the line grows and shrinks with
    // its amount. The height stays as given because the vertical fit is unconstrained.
    RectTransform& line = Place(parent, std::move(name), point, {0, height}, position);
    auto& row = line.GetSceneObject()->AddComponent<Engine::UI::HorizontalLayout>();
    row.SetSpacing(SpaceXS);
    row.SetChildAlignment(Alignment::MiddleCenter);
    // The row sizes its children from their preferred sizes, which is why the icon needs a layout
    // element of its own below. For a height of 50 the icon's slot is 55 by 50 and the text size
    // is 36.
    row.SetControlChildSize(true, true);
    auto& fit = line.GetSceneObject()->AddComponent<Engine::UI::ContentSizeFitter>();
    fit.SetHorizontalFit(Engine::UI::ContentSizeFitter::Fit::PreferredSize);
    fit.SetVerticalFit(Engine::UI::ContentSizeFitter::Fit::Unconstrained);
    RectTransform& icon = Engine::UI::CreateElement(line, "Icon");
    Image& picture = Engine::UI::AddImage(icon, Picture("Reward/Icon/" + std::string(economyId)));
    picture.SetPreserveAspect(true);
    picture.SetRaycastTarget(false);
    auto& iconSize = icon.GetSceneObject()->AddComponent<Engine::UI::LayoutElement>();
    iconSize.SetPreferredSize({height * 1.1f, height});
    RectTransform& value = Engine::UI::CreateElement(line, "Amount");
    Label& label = AddText(value, amount, TextStyle::Number, Alignment::MiddleLeft);
    label.SetFontSize(height * 0.72f);
    return label;
}

// Finds the fewest rows that respect the limit, then spreads the tiles over them, rounding up both
// times. With 7 tiles and a limit of 5, rows = 11 / 5 = 2 and columns = 8 / 2 = 4, giving rows of
// 4 and 3 instead of 5 and 2. The result cannot exceed the limit, and a limit below 1 counts as 1.
int UIStyle::BalancedColumns(int count, int maxColumns) {
    maxColumns = std::max(maxColumns, 1);
    // Besides giving an empty grid one column, this keeps `rows` at 1 or more, so the last
    // division cannot be by zero.
    if (count <= 0) return 1;
    const int rows = (count + maxColumns - 1) / maxColumns;
    return (count + rows - 1) / rows;
}

void UIStyle::BalanceGrid(RectTransform& grid, int count, int maxColumns) {
    // Does nothing when the element has no layout group or has one of another kind.
    if (auto* cells = dynamic_cast<Engine::UI::GridLayout*>(grid.GetLayoutGroup()))
        cells->SetConstraint(Engine::UI::GridLayout::Constraint::FixedColumnCount,
                             BalancedColumns(count, maxColumns));
}

RectTransform& UIStyle::RarityFrame(RectTransform& parent, std::string name, Enums::ItemRarity rarity,
                                    float size) {
    const Color color = RarityColor(rarity);
    RectTransform& frame = Place(parent, std::move(name), {0.5f, 0.5f}, {size, size});
    // The border is the outer tile at half brightness showing around the inner picture, which is
    // inset by 7 on each side. A frame of 200 has an inner face of 186.
    AddArt(frame, "Tile", Darker(color, 0.5f));
    RectTransform& inner = Fill(frame, "Inner", Padding::All(7));
    Engine::UI::AddImage(inner, Picture("Reward/Bg/ITEM"), color).SetRaycastTarget(false);
    return frame;
}

UIStyle::PopupParts UIStyle::LayoutPopup(Popups::CustomPopup& popup, const PopupLook& look) {
    PopupParts parts;
    RectTransform& root = *popup.GetRect();
    root.Stretch();
    parts.root = &root;
    // Without a fade, the popup's `fader`, `fade` and `fadeAmount` keep the values they already
    // had.
    if (look.fade) {
        RectTransform& backdrop = Fill(root, "Fader");
        // Starts at zero alpha, leaving the dimming to the popup. This picture is not excluded
        // from pointer hits as decorative ones are, since it must catch taps meant for what lies
        // behind.
        Image& fader = AddArt(backdrop, "Vignette", Night.WithAlpha(0));
        fader.SetSliced(false);
        popup.fader = &fader;
        popup.fade = true;
        popup.fadeAmount = look.fadeAmount;
    }
    const bool fitted = look.fitToBody;
    // A fixed frame needs both dimensions positive, so {1000, 0} without `fitToBody` counts as
    // frameless and the content covers the screen. A fitted frame ignores the height.
    const bool framed = fitted || (look.size.x > 0 && look.size.y > 0);
    RectTransform& content =
        framed && !fitted ? Place(root, "Content", {0.5f, 0.5f}, look.size) : Fill(root, "Content");
    auto& group = content.GetSceneObject()->AddComponent<Engine::UI::OpacityGroup>();
    group.SetAlpha(0);
    popup.cg = &group;
    parts.content = &content;
    RectTransform* frame = framed && !fitted ? &content : nullptr;
    // Room above the body: 40 without a title, otherwise 104 + 24 + 8 = 136. The title bar starts
    // 8 below the frame's top and ends at 112, which leaves a gap of 24.
    const float top = look.title.empty() ? SpaceL : HeaderHeight + SpaceM + 8;
    if (fitted) {
        // In the fitted case the content stays full-screen and the frame is a separate, centred
        // child. Its zero height is only a start, as the fitter sets it from the stacked children.
        frame = &Place(content, "Frame", {0.5f, 0.5f}, {look.size.x, 0});
        auto& stack = frame->GetSceneObject()->AddComponent<Engine::UI::VerticalLayout>();
        stack.SetPadding({SpaceL + 8, SpaceL + 8, top, SpaceL + 12});
        stack.SetSpacing(SpaceM + 8);
        stack.SetChildAlignment(Alignment::UpperCenter);
        auto& fit = frame->GetSceneObject()->AddComponent<Engine::UI::ContentSizeFitter>();
        fit.SetHorizontalFit(Engine::UI::ContentSizeFitter::Fit::PreferredSize);
        fit.SetVerticalFit(Engine::UI::ContentSizeFitter::Fit::PreferredSize);
        // The least width: a strut the stack measures.
        RectTransform& strut = Engine::UI::CreateElement(*frame, "Width");
        // The strut is the least width less the side padding: for 1000 it is 1000 - 2 * 48 = 904,
        // and the padding brings the frame back to 1000. Wider body content can still push the
        // frame further.
        strut.SetSizeDelta({look.size.x - 2 * (SpaceL + 8), 0});
    }
    parts.frame = frame;
    if (frame) AddArt(*frame, "PopupFrame");
    // The title bar and close button are children of the frame, and in a fitted popup the vertical
    // stack would otherwise place them among the body's rows.
    const auto outsideLayout = [](RectTransform& element) {
        element.GetSceneObject()->AddComponent<Engine::UI::LayoutElement>().SetIgnoreLayout(true);
    };
    RectTransform& chrome = frame ? *frame : content;
    if (!look.title.empty()) {
        RectTransform& header = Engine::UI::CreateElement(chrome, "Header");
        // Stretched along the top edge, so the width in the size delta is relative: -16 leaves 8
        // free on each side of the frame.
        header.SetAnchors({0, 1}, {1, 1});
        header.SetPivot({0.5f, 1});
        header.SetSizeDelta({-16, HeaderHeight});
        header.SetAnchoredPosition({0, -8});
        outsideLayout(header);
        AddArt(header, "Header", look.header).SetRaycastTarget(false);
        // Clear of the close button (104 from the frame's right edge), on both sides to stay centred.
        RectTransform& title = Fill(header, "Title", {100, 100, 4, 12});
        parts.title = &AddText(title, look.title, TextStyle::Title);
        parts.title->SetShrinkToFit(true, 24);
    }
    if (look.closeButton) {
        auto& close = RoundButton(chrome, "Close", "Close", ButtonKind::Danger, 92);
        // `RoundButton` leaves the element centred, so it is moved to the top-right corner here.
        // It then covers the span from 12 to 104 units from the right edge.
        close.GetRect()->Place({1, 1}, {92, 92}, {-12, -12});
        outsideLayout(*close.GetRect());
        // The popup is captured by reference, so it has to outlive this handler; the button sits
        // inside the popup's own element tree.
        close.onClick.push_back([&popup] { popup.Close(); });
        parts.close = &close;
    }
    // Callers always get a body. It is the frame itself when fitted, so children added to it are
    // stacked and measured; an inset child in a fixed frame, 920 by 532 for a titled 1000 by 720;
    // or the bare content when there is no frame.
    if (fitted) {
        parts.body = frame;
    } else if (frame) {
        parts.body = &Fill(content, "Body", {SpaceL, SpaceL, top, SpaceL + 12});
    } else {
        parts.body = &content;
    }
    return parts;
}

void UIStyle::AddLoadingOverlay(Popups::CustomPopup& popup, RectTransform& over) {
    RectTransform& overlay = Fill(over, "Loading", Padding::All(8));
    auto& group = overlay.GetSceneObject()->AddComponent<Engine::UI::OpacityGroup>();
    AddArt(overlay, "Tile", Night.WithAlpha(0.72f));
    RectTransform& spinner = Place(overlay, "Spinner", {0.5f, 0.5f}, {120, 120});
    AddArt(spinner, "Spinner", Cream).SetRaycastTarget(false);
    popup.hasLoading = true;
    popup.loadingBg = &group;
    popup.loadingIcon = spinner.GetSceneObject();
    // Hiding the overlay hides its spinner too. The popup reaches the two through `loadingBg` and
    // `loadingIcon`.
    Hide(overlay);
}

void UIStyle::LayoutRewardTile(RewardItem& tile, float size, bool tappable) {
    RectTransform& element = *tile.GetRect();
    // About a third larger than the tile, so it shows around the edges: at 150 it is 201 across,
    // some 25 beyond each side. It has a clear colour until the tile gives it one.
    RectTransform& glow = Place(element, "Glow", {0.5f, 0.5f}, {size * 1.34f, size * 1.34f});
    tile.glow = &Engine::UI::AddImage(glow, Picture("Reward/Glow/ITEM"), Color::Clear());
    tile.glow->SetRaycastTarget(false);
    RectTransform& bg = Fill(element, "Bg");
    tile.bg = &Engine::UI::AddImage(bg, Picture("Reward/Bg/ITEM"), Disabled);
    // The tile's picture is about half the size of the painted one: its corners follow.
    tile.bg->SetBorderScale(size / 300.0f);
    RectTransform& icon = Place(element, "Icon", {0.5f, 0.5f}, {size * 0.7f, size * 0.7f}, {0, size * 0.06f});
    tile.icon = &Engine::UI::AddImage(icon);
    tile.icon->SetPreserveAspect(true);
    tile.icon->SetRaycastTarget(false);
    RectTransform& gift = Place(element, "Gift", {0.5f, 0.5f}, {size * 0.72f, size * 0.72f});
    tile.giftIcon = &AddArt(gift, "Gift");
    tile.giftIcon->SetRaycastTarget(false);
    Hide(gift);
    // The top inset confines the amount to the lower part of the tile. At 150 the text box runs
    // from 96 below the top to 2 above the bottom, with a font size of 33 that may shrink to 14.
    RectTransform& amount = Fill(element, "Amount", {6, 6, size * 0.64f, 2});
    tile.amountTmp = &AddText(amount, "", TextStyle::Number, Alignment::LowerCenter);
    tile.amountTmp->SetFontSize(size * 0.22f);
    tile.amountTmp->SetShrinkToFit(true, 14);
    RectTransform& check =
        Place(element, "Check", {1, 0}, {size * 0.34f, size * 0.34f}, {-size * 0.1f, size * 0.1f});
    tile.check = &AddArt(check, "Badge", Color::White());
    tile.check->SetSprite(Art("Circle"));
    tile.check->SetColor(Positive);
    tile.check->SetRaycastTarget(false);
    AddArt(Place(check, "Mark", {0.5f, 0.5f}, {size * 0.22f, size * 0.22f}), "Check").SetRaycastTarget(false);
    Hide(check);
    // The offsets push the ribbon slightly outside the top-left corner, whereas the check mark
    // above is kept inside the bottom-right one.
    RectTransform& bonus =
        Place(element, "Bonus", {0, 1}, {size * 0.62f, size * 0.24f}, {-size * 0.06f, size * 0.08f});
    AddArt(bonus, "Pill", Danger).SetRaycastTarget(false);
    Label& bonusText = AddText(Fill(bonus, "Text", {8, 8, 2, 6}), Utilities::Language::GetString("UI/Bonus"),
                               TextStyle::Number);
    bonusText.SetFontSize(size * 0.13f);
    bonusText.SetShrinkToFit(true, 10);
    tile.bonusGo = bonus.GetSceneObject();
    Hide(bonus);
    // Negative insets make the highlight 6 units larger than the tile on every side, so that it
    // surrounds the tile.
    RectTransform& highlight = Fill(element, "Highlight", Padding::All(-6));
    tile.highlight = &AddArt(highlight, "Highlight");
    tile.highlight->SetRaycastTarget(false);
    Hide(highlight);

    // The other pictures of the tile already ignore the pointer. Turning it off on the background
    // as well lets a tap go to whatever holds the tile, such as a button around it.
    if (!tappable) {
        tile.bg->SetRaycastTarget(false);
        return;
    }
    auto& button = element.GetSceneObject()->AddComponent<Buttons::CustomButton>();
    button.scaleGo = element.GetSceneObject();
    button.targetScaleMultiplier = 0.94f;
    // Captures the tile by reference, which works because the button is added to the tile's own
    // scene object.
    button.onClick.push_back([&tile] { tile.OnClick(); });
}

UISwitch& UIStyle::SettingsSwitch(RectTransform& parent, std::string name, Enums::SwitchType type,
                                  float width) {
    static constexpr const char* Icons[] = {"Sound", "Music", "Vibrate"};
    static constexpr const char* Names[] = {"UI/Sound", "UI/Music", "UI/Vibration"};
    // The switch type is used directly as an index, so its values must be 0 to 2 in the order of
    // the two tables. A new type needs an entry in both.
    const auto index = static_cast<std::size_t>(type);
    RectTransform& row = Place(parent, std::move(name), {0.5f, 0.5f}, {width, 96});
    RectTransform& iconElement = Place(row, "Icon", {0, 0.5f}, {76, 76}, {0, 0});
    Image& icon = AddArt(iconElement, Icons[index], Header);
    icon.SetRaycastTarget(false);
    // The name starts at 104, past the icon, and ends at width - 196, while the switch starts at
    // width - 168. For a width of 700 that is 504 and 532, a gap of 28.
    AddText(Place(row, "Name", {0, 0.5f}, {width - 300, 80}, {104, 0}),
            Utilities::Language::GetString(Names[index]), TextStyle::BodyStrong, Alignment::MiddleLeft);

    RectTransform& track = Place(row, "Switch", {1, 0.5f}, {168, 76}, {0, 0});
    Image& background = AddArt(track, "SwitchOn");
    RectTransform& stateElement = Place(track, "State", {0.5f, 0.5f}, {92, 60}, {-30, 2});
    Label& state = AddText(stateElement, "", TextStyle::Number);
    state.SetFontSize(28);
    state.SetShrinkToFit(true, 14);
    // The first layout is that of the "on" picture, with the handle at the right and the state
    // text at the left.
    RectTransform& handleElement = Place(track, "Handle", {0.5f, 0.5f}, {66, 66}, {46, 0});
    Image& handle = AddArt(handleElement, "Knob");
    handle.SetRaycastTarget(false);

    auto& control = track.GetSceneObject()->AddComponent<UISwitch>();
    control.switchType = type;
    control.onOffTmp = &state;
    control.handleImage = &handle;
    control.bgImage = &background;
    control.icon = &icon;
    control.textOnColor = Color::White();
    control.textOffColor = Color::FromBytes(226, 222, 236);
    control.bgOnSprite = Art("SwitchOn");
    control.bgOffSprite = Art("SwitchOff");
    control.iconOnSprite = Art(Icons[index]);
    // Each channel's "off" icon is found by adding "Off" to its name, as in "UI/SoundOff", so the
    // sprite factory has to know both names.
    control.iconOffSprite = Art(std::string(Icons[index]) + "Off");
    control.handleOnSprite = control.handleOffSprite = Art("Knob");
    auto& button = track.GetSceneObject()->AddComponent<Buttons::CustomButton>();
    button.mainImage = &background;
    button.targetScaleMultiplier = 0.95f;
    button.onClick.push_back([&control] { control.OnSwitchButtonClicked(); });
    return control;
}

Toast& UIStyle::LayoutToast(RectTransform& parent) {
    // Placed 70% of the way up the parent. The size is provisional, as the fitter takes both
    // dimensions from the text and the row's padding.
    RectTransform& banner = Place(parent, "Toast", {0.5f, 0.7f}, {0, 96});
    auto& group = banner.GetSceneObject()->AddComponent<Engine::UI::OpacityGroup>();
    group.SetAlpha(0);
    // Together with the pill ignoring the pointer, this keeps a message on screen from swallowing
    // taps meant for the controls beneath it.
    group.SetBlocksPointer(false);
    Image& pill = AddArt(banner, "Pill", Ink.WithAlpha(0.94f));
    pill.SetRaycastTarget(false);
    auto& row = banner.GetSceneObject()->AddComponent<Engine::UI::HorizontalLayout>();
    row.SetPadding({56, 56, 18, 22});
    row.SetChildAlignment(Alignment::MiddleCenter);
    row.SetControlChildSize(true, true);
    auto& fit = banner.GetSceneObject()->AddComponent<Engine::UI::ContentSizeFitter>();
    fit.SetHorizontalFit(Engine::UI::ContentSizeFitter::Fit::PreferredSize);
    fit.SetVerticalFit(Engine::UI::ContentSizeFitter::Fit::PreferredSize);
    RectTransform& text = Engine::UI::CreateElement(banner, "Text");
    Label& label = AddText(text, "", TextStyle::Light);
    label.SetFontSize(40);
    auto& toast = banner.GetSceneObject()->AddComponent<Toast>();
    toast.tmp = &label;
    toast.rt = &banner;
    toast.go = banner.GetSceneObject();
    toast.cg = &group;
    // Done last, once the toast component has its label, element and opacity group.
    Hide(banner);
    return toast;
}

Engine::SceneObject& UIStyle::NewElement(RectTransform& parent, std::string name) {
    return *Engine::UI::CreateElement(parent, std::move(name)).GetSceneObject();
}

}  // namespace Mirefold::Kavo2::UI

/*
 * Builds the in-game interface in code and registers the small templates it spawns: damage
 * numbers, orbs, bursts and one view per skill. Build creates the canvas and the manager, then a
 * fading layer with the bars, pause button, skills and rune arrows, and beside it the splash text,
 * the effects layer and the four popups. The helpers share one pattern: they place elements, give
 * them art and store pointers to them in the manager or popup, which works the interface through
 * those pointers. Spawned templates are passed by name only, so Register must have run before one
 * is needed.
 */
#include "Scenes/HudTemplates.h"

#include "Structs/Enums/SwitchType.h"
#include "UI/Buttons/CustomButton.h"
#include "UI/Buttons/TimedAttemptAdButton.h"
#include "UI/CustomCanvasScaler.h"
#include "UI/Gameplay/GameplayUIManager.h"
#include "UI/Gameplay/Skills/DirectUISkill.h"
#include "UI/Gameplay/Skills/ProjectileUISkill.h"
#include "UI/Popups/EndGamePopup.h"
#include "UI/Popups/PausePopup.h"
#include "UI/Popups/RevivePopup.h"
#include "UI/Popups/TutorialPopup.h"
#include "UI/RewardItem.h"
#include "UI/Spinner.h"
#include "UI/UIStyle.h"
#include "Utility/EnumText.h"
#include "Utility/Language.h"
#include "engine/Core/Scene.h"
#include "engine/Core/SceneObject.h"
#include "engine/Core/Templates.h"
#include "engine/UI/Canvas.h"
#include "engine/UI/Graphic.h"
#include "engine/UI/Label.h"
#include "engine/UI/Layout.h"
#include "engine/UI/OpacityGroup.h"
#include "engine/UI/UIBuilder.h"

#include <array>

namespace Mirefold::Kavo2::Scenes {

using Engine::Color;
using Engine::Vector2;
using Engine::UI::Alignment;
using Engine::UI::Image;
using Engine::UI::Label;
using Engine::UI::RectTransform;
using UI::UIStyle;
using Utilities::Language;
using ButtonKind = UI::UIStyle::ButtonKind;
using TextStyle = UI::UIStyle::TextStyle;
namespace Hud = UI::Gameplay;

namespace {

// A skill listed here gets the projectile view; all others get the direct one. Being listed here
// does not register a skill, so each name must also be in KnownSkills.
constexpr std::array ProjectileSkills{std::string_view("Eclipse"), std::string_view("Inferno"),
                                      std::string_view("Ragnarok"), std::string_view("Storm"),
                                      std::string_view("Thunder")};
// A skill has a view template only if it is named here. Storm is in both lists and gets a
// projectile view, while Slash is only in this one and gets a direct view.
constexpr std::array KnownSkills{
    std::string_view("Bulwark"),  std::string_view("Cleave"),    std::string_view("Eclipse"),
    std::string_view("Focus"),    std::string_view("Frenzy"),    std::string_view("Inferno"),
    std::string_view("Ragnarok"), std::string_view("Shockwave"), std::string_view("Slash"),
    std::string_view("Storm"),    std::string_view("Thunder")};

constexpr Color PortalRed = Color::FromBytes(214, 48, 92);
constexpr Color TrailCream = Color::FromBytes(255, 226, 196);
// The stagger bar, the rune arrows and the rune's orb and burst all use this gold, which ties them
// together on screen.
constexpr Color RuneGold = Color::FromBytes(255, 200, 58);
// The parts of a skill view are fractions of this: at 140 the glow is 238 across, the icon 112 and
// the active ring about 157. The skills' place on the canvas uses it too.
constexpr float SkillViewSize = 140;
constexpr float MarginX = 40;
constexpr float MarginTop = 24;

Image& Picture(RectTransform& element, std::string_view art, Color color = Color::White()) {
    // Decorative pictures do not take part in hit tests, so a tap on one reaches the button it
    // lies on.
    Image& image = Engine::UI::AddImage(element, UIStyle::Art(art), color);
    image.SetRaycastTarget(false);
    return image;
}

/// A template whose root is an interface element `size` big.
RectTransform& Root(Engine::SceneObject& root, Vector2 size) {
    auto& element = root.AddComponent<RectTransform>();
    element.SetSizeDelta(size);
    return element;
}

void BuildDamageNumber(Engine::SceneObject& root) {
    RectTransform& element = Root(root, {420, 90});
    // The text is left empty, so a fresh number shows nothing until it is given its value.
    Label& label = UIStyle::AddText(element, "", TextStyle::Number);
    label.SetFontSize(58);
    label.SetOutline(5, UIStyle::Ink);
}

void BuildOrb(Engine::SceneObject& root, float size, Color color) {
    RectTransform& element = Root(root, {size, size});
    Picture(element, "Glow", color);
    // The bright core is 36 percent of the glow around it, about 30 units in the 84-unit rune orb
    // and 43 in the 120-unit skill orb.
    Picture(UIStyle::Place(element, "Core", {0.5f, 0.5f}, {size * 0.36f, size * 0.36f}), "Circle",
            UIStyle::Cream);
}

void BuildBurst(Engine::SceneObject& root, float size, Color color) {
    Picture(Root(root, {size, size}), "Ring", color);
}

void BuildSkillView(Engine::SceneObject& root, std::string_view id) {
    RectTransform& element = Root(root, {SkillViewSize, SkillViewSize});
    // Both kinds of view derive from UISkill, so only the choice of component differs; everything
    // after it is wired through this one pointer.
    Hud::Skills::UISkill* view = nullptr;
    if (HudTemplates::IsProjectileSkill(id)) {
        auto& projectile = root.AddComponent<Hud::Skills::ProjectileUISkill>();
        // These are the names of the orb and burst templates that Register sets up. A direct skill
        // is given neither.
        projectile.projectileEffectTemplate = std::string(HudTemplates::SkillProjectile);
        projectile.explosionEffectTemplate = std::string(HudTemplates::SkillBurst);
        view = &projectile;
    } else {
        view = &root.AddComponent<Hud::Skills::DirectUISkill>();
    }
    // At 1.7 times the view's size the glow reaches well past the dark disc. It starts hidden.
    RectTransform& glow =
        UIStyle::Place(element, "Glow", {0.5f, 0.5f}, {SkillViewSize * 1.7f, SkillViewSize * 1.7f});
    view->glow = &Picture(glow, "Glow", UIStyle::Gold);
    glow.GetSceneObject()->SetActive(false);
    Picture(UIStyle::Place(element, "Back", {0.5f, 0.5f}, {SkillViewSize, SkillViewSize}), "Circle",
            Color(UIStyle::Ink.r, UIStyle::Ink.g, UIStyle::Ink.b, 0.8f));
    RectTransform& icon =
        UIStyle::Place(element, "Icon", {0.5f, 0.5f}, {SkillViewSize * 0.8f, SkillViewSize * 0.8f});
    view->icon = &Engine::UI::AddImage(icon);
    view->icon->SetRaycastTarget(false);
    // The icon's art may have other proportions than its square, so it is fitted within it and not
    // stretched.
    view->icon->SetPreserveAspect(true);
    RectTransform& active =
        UIStyle::Place(element, "Active", {0.5f, 0.5f}, {SkillViewSize * 1.12f, SkillViewSize * 1.12f});
    Picture(active, "Ring", UIStyle::Gold);
    view->activatedGo = active.GetSceneObject();
    // The counter is pinned to the bottom centre and lowered by 18, so that it hangs over the
    // lower edge of the view.
    RectTransform& counter = UIStyle::Place(element, "Counter", {0.5f, 0}, {96, 50}, {0, -18});
    Picture(counter, "Pill", UIStyle::Ink);
    Label& count = UIStyle::AddText(UIStyle::Fill(counter, "Text", {6, 6, 2, 4}), "", TextStyle::Number);
    count.SetFontSize(34);
    // Long counts shrink from 34 down to 16 at the least, so that they stay inside the pill.
    count.SetShrinkToFit(true, 16);
    view->counterTmp = &count;
}

/// A bar: its dark track and a fill growing from the left, `width` × `height` inside the track.
Image& BarFill(RectTransform& track, std::string name, float width, float height, Color color) {
    // The fill is anchored at the left, 8 units in, so changing its width moves only its right
    // end. The tracks are made 16 wider than a full bar, which leaves the same 8 units at the
    // right.
    RectTransform& fill = UIStyle::Place(track, std::move(name), {0, 0.5f}, {width, height}, {8, 0});
    return Picture(fill, "BarFill", color);
}

void BuildTopBar(Hud::GameplayUIManager& hud, RectTransform& layer) {
    using Manager = Hud::GameplayUIManager;
    RectTransform& portal =
        UIStyle::Place(layer, "PortalBar", {0.5f, 1}, {Manager::BarWidth + 16, 60}, {0, -MarginTop});
    Picture(portal, "Bar", UIStyle::Ink);
    // The cream trail has the size of the red fill and is created before it, so that the fill lies
    // over it and the trail shows only where the fill has become shorter.
    hud.secondaryHpFill = &BarFill(portal, "Trail", Manager::BarWidth, 44, TrailCream);
    hud.mainHpFill = &BarFill(portal, "Fill", Manager::BarWidth, 44, PortalRed);
    RectTransform& caption = UIStyle::Place(portal, "Caption", {0, 0.5f}, {400, 44}, {24, 2});
    Label& name =
        UIStyle::AddText(caption, Language::GetString("UI/Portal"), TextStyle::Number, Alignment::MiddleLeft);
    name.SetFontSize(30);
    // This element has no picture: only its position matters, as the point on the bar where skill
    // effects land.
    hud.skillHitTransform = &UIStyle::Place(portal, "SkillTarget", {0.5f, 0.5f}, {8, 8});

    // The extra 76 is the portal bar's height of 60 plus a gap of 16, so a change to that bar's
    // height has to be carried over here.
    RectTransform& stagger = UIStyle::Place(layer, "StaggerBar", {0.5f, 1},
                                            {Manager::StaggerBarWidth + 16, 40}, {0, -MarginTop - 76});
    Picture(stagger, "Bar", UIStyle::Ink);
    // The stagger bar starts empty, at width 0, while the portal's two fills start at their full
    // width.
    hud.staggerFill = &BarFill(stagger, "Fill", 0, 26, RuneGold);
    RectTransform& rune = UIStyle::Place(stagger, "Rune", {0, 0.5f}, {64, 64}, {-52, 0});
    Picture(rune, "Glow", Color(RuneGold.r, RuneGold.g, RuneGold.b, 0.7f));
    Picture(UIStyle::Place(rune, "Icon", {0.5f, 0.5f}, {40, 40}), "Star", RuneGold);
    hud.staggerHitTransform = &UIStyle::Place(stagger, "RuneTarget", {0.5f, 0.5f}, {8, 8});
}

void BuildRuneArrow(Hud::GameplayUIManager& hud, RectTransform& layer, int side) {
    // A negative side means left. The left arrow is anchored at x 0 and moved 24 to the right, the
    // right one at x 1 and moved 24 to the left, so the two mirror each other.
    const bool left = side < 0;
    RectTransform& arrow = UIStyle::Place(layer, left ? "RuneArrowLeft" : "RuneArrowRight",
                                          {left ? 0.0f : 1.0f, 1}, {96, 96}, {left ? 24.0f : -24.0f, -176});
    Picture(arrow, "Glow", Color(RuneGold.r, RuneGold.g, RuneGold.b, 0.55f));
    Picture(UIStyle::Place(arrow, "Arrow", {0.5f, 0.5f}, {64, 64}), left ? "ArrowLeft" : "ArrowRight",
            RuneGold);
    // Both arrows start hidden, and the manager gets the whole object, so that glow and arrow are
    // switched together.
    arrow.GetSceneObject()->SetActive(false);
    (left ? hud.leftRuneTracker : hud.rightRuneTracker) = arrow.GetSceneObject();
}

void BuildEndGamePopup(Hud::EndGamePopup& popup) {
    UIStyle::PopupLook look;
    look.size = {0, 0};
    look.closeButton = false;
    look.fadeAmount = 0.9f;
    const UIStyle::PopupParts parts = UIStyle::LayoutPopup(popup, look);
    RectTransform& content = *parts.content;
    // Leaving the run is the player's decision: Escape does not skip the claim.
    popup.onBack = [] {};

    RectTransform& rays = UIStyle::Place(content, "Rays", {0.5f, 0.5f}, {1300, 1300}, {0, 200});
    popup.rays = &Picture(rays, "Rays", Color(UIStyle::Gold.r, UIStyle::Gold.g, UIStyle::Gold.b, 0.16f));
    // At 8 degrees a second the rays take 45 s for a full turn.
    rays.GetSceneObject()->AddComponent<UI::Spinner>().degreesPerSecond = 8;

    RectTransform& ribbon = UIStyle::Place(content, "Ribbon", {0.5f, 0.5f}, {980, 190}, {0, 290});
    // The ribbon starts in the colour for a win, and its title starts empty; both pointers are
    // kept so that the popup can change them for the result.
    popup.ribbon = &Picture(ribbon, "Ribbon", popup.ribbonWinColor);
    Label& title = UIStyle::AddText(UIStyle::Fill(ribbon, "Title", {160, 160, 24, 56}), "", TextStyle::Title);
    title.SetFontSize(64);
    title.SetShrinkToFit(true, 24);
    popup.title = &title;

    // The rewards and the buttons share this one opacity group, so they can be faded together
    // while the ribbon and the rays stay as they are.
    RectTransform& details = UIStyle::Fill(content, "Details");
    popup.contentCg = &details.GetSceneObject()->AddComponent<Engine::UI::OpacityGroup>();

    RectTransform& grid = UIStyle::Place(details, "Rewards", {0.5f, 0.5f}, {0, 0}, {0, 20});
    auto& cells = grid.GetSceneObject()->AddComponent<Engine::UI::HorizontalLayout>();
    cells.SetSpacing(28);
    cells.SetChildAlignment(Alignment::MiddleCenter);
    // The row takes its size from its tiles and stays centred whatever their number: three tiles
    // need 3 * 190 + 2 * 28 = 626 units.
    auto& fit = grid.GetSceneObject()->AddComponent<Engine::UI::ContentSizeFitter>();
    fit.SetHorizontalFit(Engine::UI::ContentSizeFitter::Fit::PreferredSize);
    fit.SetVerticalFit(Engine::UI::ContentSizeFitter::Fit::PreferredSize);
    constexpr float Tile = 190;
    // Six tiles are built ahead and hidden, so this popup has room for at most six rewards. Entry
    // 0 of rewardItems is the tile named Reward1.
    for (int i = 1; i <= 6; ++i) {
        auto& tile = UIStyle::RewardTile(grid, "Reward" + std::to_string(i), Tile);
        // The fitter above asks for preferred sizes, so each tile has to state its own.
        tile.GetSceneObject()->AddComponent<Engine::UI::LayoutElement>().SetPreferredSize({Tile, Tile});
        tile.GetSceneObject()->SetActive(false);
        popup.rewardItems.push_back(&tile);
    }
    popup.rewardsParent = &grid;

    constexpr Vector2 ButtonSize{330, UIStyle::ButtonHeight};
    constexpr float ButtonsY = -240;
    auto& claim =
        UIStyle::Button(details, "Claim", Language::GetString("UI/Claim"), ButtonKind::Primary, ButtonSize);
    // Claim and DoubleReward sit 180 either side of the centre; being 330 wide, they leave a gap
    // of 30 between them.
    claim.GetRect()->Place({0.5f, 0.5f}, ButtonSize, {-180, ButtonsY});
    // The popup is captured by reference, which holds because the button is built into the popup's
    // own tree.
    claim.onClick.push_back([&popup] { popup.OnClaim(); });
    popup.claimButtonRt = claim.GetRect();

    auto& doubled = UIStyle::Button<UI::Buttons::TimedAttemptAdButton>(
        details, "DoubleReward", Language::GetString("UI/DoubleReward"), ButtonKind::Advert, ButtonSize);
    doubled.GetRect()->Place({0.5f, 0.5f}, ButtonSize, {180, ButtonsY});
    // The reward type is what sets this advert button apart from the one in the revive popup; no
    // click handler is attached to it here.
    doubled.rewardedType = Meta::RewardedType::DoubleReward;
    UIStyle::AddAdvertIcons(doubled);
    popup.adButtonRt = doubled.GetRect();

    auto& proceed = UIStyle::Button(details, "Continue", Language::GetString("UI/Continue"),
                                    ButtonKind::Secondary, ButtonSize);
    // Continue sits in the middle and would overlap the other two buttons, so it can be shown only
    // while they are hidden.
    proceed.GetRect()->Place({0.5f, 0.5f}, ButtonSize, {0, ButtonsY});
    proceed.onClick.push_back([&popup] { popup.OnContinue(); });
    popup.continueButtonRt = proceed.GetRect();
}

void BuildRevivePopup(Hud::RevivePopup& popup) {
    UIStyle::PopupLook look;
    look.size = {860, 750};
    look.title = Language::GetString("UI/ReviveTitle");
    look.closeButton = false;
    look.fadeAmount = 0.8f;
    const UIStyle::PopupParts parts = UIStyle::LayoutPopup(popup, look);
    RectTransform& body = *parts.body;
    // The countdown's length in seconds is set here, on the popup; the ring and the number below
    // are only its display.
    popup.timerSeconds = 5;

    RectTransform& timer = UIStyle::Place(body, "Timer", {0.5f, 1}, {210, 210}, {0, -4});
    Picture(timer, "Ring", Color(UIStyle::Ink.r, UIStyle::Ink.g, UIStyle::Ink.b, 0.18f));
    // A faint ring of the same art lies beneath this one, so as the red ring empties the part
    // already spent stays visible as a pale track.
    Image& ring = Picture(UIStyle::Fill(timer, "Fill"), "Ring", UIStyle::Danger);
    ring.SetFill(Image::FillMethod::Radial, 2, false);
    popup.timerFill = &ring;
    Label& seconds = UIStyle::AddText(UIStyle::Fill(timer, "Seconds"), "", TextStyle::Title);
    seconds.SetFontSize(88);
    seconds.SetColor(UIStyle::Danger);
    popup.timerTmp = &seconds;

    Label& question = UIStyle::AddText(UIStyle::Place(body, "Question", {0.5f, 1}, {720, 60}, {0, -228}),
                                       Language::GetString("UI/ReviveQuestion"), TextStyle::Body);
    question.SetShrinkToFit(true, 20);

    constexpr Vector2 ButtonSize{330, UIStyle::ButtonHeight};
    auto& gem = UIStyle::Button(body, "Gem", "", ButtonKind::Positive, ButtonSize);
    // Both offers stand 116 above the bottom of the body, which leaves room for the smaller
    // decline button beneath them.
    gem.GetRect()->Place({0.5f, 0}, ButtonSize, {-180, 116});
    // The button's own caption is empty because the gem icon and price take its place. The price
    // text is blank too until the popup sets it through gemTmp.
    popup.gemTmp =
        &UIStyle::CurrencyAmount(*gem.GetRect(), "Price", "CURRENCY_GEM", "", 60, {0.5f, 0.5f}, {0, 6});
    gem.onClick.push_back([&popup] { popup.OnClickGem(); });

    auto& advert = UIStyle::Button<UI::Buttons::TimedAttemptAdButton>(
        body, "Advert", Language::GetString("UI/Free"), ButtonKind::Advert, ButtonSize);
    advert.GetRect()->Place({0.5f, 0}, ButtonSize, {180, 116});
    advert.rewardedType = Meta::RewardedType::Revive;
    UIStyle::AddAdvertIcons(advert);

    constexpr Vector2 DeclineSize{300, UIStyle::SmallButtonHeight};
    auto& decline =
        UIStyle::Button(body, "Decline", Language::GetString("UI/NoThanks"), ButtonKind::Danger, DeclineSize);
    decline.GetRect()->Place({0.5f, 0}, DeclineSize, {0, 4});
    // Declining goes straight to Close, whereas paying with gems goes through the popup's own
    // handler.
    decline.onClick.push_back([&popup] { popup.Close(); });
}

void BuildPausePopup(Hud::PausePopup& popup) {
    UIStyle::PopupLook look;
    // The height of 0 is not a real size: with fitToBody set, the panel's height comes from the
    // rows placed in its body.
    look.size = {780, 0};
    look.title = Language::GetString("UI/Paused");
    look.closeButton = false;
    look.fitToBody = true;
    look.fadeAmount = 0.8f;
    const UIStyle::PopupParts parts = UIStyle::LayoutPopup(popup, look);
    RectTransform& body = *parts.body;
    // The group sits on the panel's frame and not on the whole content, so that fading it leaves
    // the elements beside the frame untouched.
    popup.contentCg = &parts.frame->GetSceneObject()->AddComponent<Engine::UI::OpacityGroup>();
    // Going back means resuming: it runs the same handler as the Resume button.
    popup.onBack = [&popup] { popup.OnContinue(); };

    Label& chapter =
        UIStyle::AddText(UIStyle::Place(body, "Chapter", {0.5f, 0.5f}, {640, 56}), "", TextStyle::BodyStrong);
    chapter.SetFontSize(40);
    popup.chapterTmp = &chapter;
    // Each switch is named after its enum value and is given that value as well, so another
    // setting needs only another entry in this list.
    for (auto type : {Enums::SwitchType::Sound, Enums::SwitchType::Music, Enums::SwitchType::Haptic})
        UIStyle::SettingsSwitch(body, std::string(Utilities::EnumToString(type)), type, 620);

    // Two buttons of 310 pinned to the ends of a row of 660 leave 40 between them.
    RectTransform& row = UIStyle::Place(body, "Buttons", {0.5f, 0.5f}, {660, UIStyle::ButtonHeight});
    constexpr Vector2 ButtonSize{310, UIStyle::ButtonHeight};
    auto& giveUp =
        UIStyle::Button(row, "GiveUp", Language::GetString("UI/GiveUp"), ButtonKind::Danger, ButtonSize);
    giveUp.GetRect()->Place({0, 0.5f}, ButtonSize);
    giveUp.onClick.push_back([&popup] { popup.OnGiveUp(); });
    auto& resume =
        UIStyle::Button(row, "Resume", Language::GetString("UI/Resume"), ButtonKind::Primary, ButtonSize);
    resume.GetRect()->Place({1, 0.5f}, ButtonSize);
    resume.onClick.push_back([&popup] { popup.OnContinue(); });

    // The count stays while the panel fades.
    RectTransform& count = UIStyle::Place(*parts.content, "Count", {0.5f, 0.5f}, {400, 300});
    // The 3 is only a starting text, and the number is hidden until its object is activated.
    Label& number = UIStyle::AddText(count, "3", TextStyle::Title);
    number.SetFontSize(240);
    number.SetOutline(10, UIStyle::Ink);
    popup.countTmp = &number;
    count.GetSceneObject()->SetActive(false);
}

void BuildTutorialPopup(Hud::TutorialPopup& popup) {
    UIStyle::PopupLook look;
    look.size = {0, 0};
    look.closeButton = false;
    look.fade = false;
    const UIStyle::PopupParts parts = UIStyle::LayoutPopup(popup, look);
    RectTransform& content = *parts.content;
    // A lesson must be finished: Escape does nothing.
    popup.onBack = [] {};
    // The loop runs twice, with side at -1 for the left and 1 for the right.
    for (int side = -1; side <= 1; side += 2) {
        RectTransform& half = UIStyle::Fill(content, side < 0 ? "LeftHighlight" : "RightHighlight");
        // The anchors split the screen in the middle: the left highlight spans 0 to 0.5 of the
        // width and the right one 0.5 to 1, at full height on any screen shape.
        half.SetAnchors({side < 0 ? 0.0f : 0.5f, 0}, {side < 0 ? 0.5f : 1.0f, 1});
        // A highlight starts both inactive and fully clear, so it shows only once its object is
        // activated and its alpha raised. As a decorative picture it does not catch taps.
        Image& light = Picture(half, "White", Color(1, 1, 1, 0));
        half.GetSceneObject()->SetActive(false);
        (side < 0 ? popup.leftHighlight : popup.rightHighlight) = &light;
    }
    RectTransform& banner = UIStyle::Place(content, "Banner", {0.5f, 1}, {1240, 210}, {0, -190});
    Picture(banner, "PanelDark", Color(1, 1, 1, 0.9f));
    Label& text = UIStyle::AddText(UIStyle::Fill(banner, "Text", {40, 40, 20, 20}), "", TextStyle::Light);
    text.SetFontSize(46);
    text.SetWrap(true);
    // Lessons differ in length, so the text wraps first and then shrinks from 46 down to 22 to
    // stay inside the banner.
    text.SetShrinkToFit(true, 22);
    popup.mainTmp = &text;
    for (int side = -1; side <= 1; side += 2) {
        auto& button = UIStyle::RoundButton(content, side < 0 ? "LeftButton" : "RightButton",
                                            side < 0 ? "ArrowLeft" : "ArrowRight", ButtonKind::Primary, 200);
        // Low on the street, beneath the figures: the lesson's enemy stays in sight above its button.
        button.GetRect()->Place({side < 0 ? 0.25f : 0.75f, 0.11f}, {200, 200});
        // With the pivot in its middle, the button's centre falls on the anchor point, a quarter
        // or three quarters of the way across.
        button.GetRect()->SetPivot({0.5f, 0.5f});
        // The lesson holds the interface's input block; its own buttons still answer.
        button.ignoreInputBlock = true;
        // The side is captured by value, since the loop variable is gone by the time of a click;
        // the handler receives -1 for left and 1 for right.
        button.onClick.push_back([&popup, side] { popup.OnClick(side); });
        button.GetSceneObject()->SetActive(false);
        (side < 0 ? popup.leftButtonGo : popup.rightButtonGo) = button.GetSceneObject();
    }
}

void BuildPauseButton(Hud::GameplayUIManager& hud, RectTransform& layer) {
    auto& pause = UIStyle::RoundButton(layer, "Pause", "Circle", ButtonKind::Secondary, 112);
    pause.GetRect()->Place({0, 1}, {112, 112}, {MarginX, -MarginTop});
    // The round button comes with an icon of its own, which is hidden here so that the two bars
    // drawn below can take its place.
    RectTransform& icon = *RectTransform::Of(pause.GetSceneObject()->FindChild("Icon"));
    icon.GetSceneObject()->SetActive(false);
    // The bars are 16 wide with centres 13 either side of the middle, which leaves a gap of 10
    // between them.
    for (int bar = -1; bar <= 1; bar += 2)
        Picture(UIStyle::Place(*pause.GetRect(), bar < 0 ? "BarLeft" : "BarRight", {0.5f, 0.5f}, {16, 48},
                               {bar * 13.0f, 4}),
                "White", UIStyle::Cream);
    Hud::GameplayUIManager* manager = &hud;
    // The popup is looked up at the time of the click, because Build makes this button before it
    // creates the popups and assigns pausePopup. The manager's pointer is copied into the
    // callback, so nothing refers back to this function's locals.
    pause.onClick.push_back([manager] {
        if (manager->pausePopup) manager->pausePopup->Open();
    });
}

}  // namespace

bool HudTemplates::IsProjectileSkill(std::string_view id) {
    // Names are compared exactly, case included: "Storm" matches and "storm" does not. An unknown
    // name counts as a direct skill.
    for (std::string_view skill : ProjectileSkills)
        if (skill == id) return true;
    return false;
}

void HudTemplates::Register() {
    Engine::Templates::Register(std::string(DamageNumber), BuildDamageNumber);
    // A registered builder receives only the root, so the orb and burst templates use small
    // lambdas to fix their size and colour.
    Engine::Templates::Register(std::string(RuneProjectile),
                                [](Engine::SceneObject& root) { BuildOrb(root, 84, RuneGold); });
    Engine::Templates::Register(std::string(RuneBurst),
                                [](Engine::SceneObject& root) { BuildBurst(root, 190, RuneGold); });
    Engine::Templates::Register(std::string(SkillProjectile),
                                [](Engine::SceneObject& root) { BuildOrb(root, 120, UIStyle::Advert); });
    Engine::Templates::Register(std::string(SkillBurst),
                                [](Engine::SceneObject& root) { BuildBurst(root, 300, UIStyle::Cream); });
    for (std::string_view id : KnownSkills) {
        // The path is "Skill/" plus the name, such as "Skill/Storm". The name is captured as a
        // view, which stays valid because it points at a string literal.
        Engine::Templates::Register("Skill/" + std::string(id),
                                    [id](Engine::SceneObject& root) { BuildSkillView(root, id); });
    }
}

Hud::GameplayUIManager& HudTemplates::Build(Engine::Scene& scene, Engine::SceneObject* rune) {
    Engine::SceneObject& root = scene.CreateObject("GameplayCanvas");
    root.AddComponent<RectTransform>();
    auto& canvas = root.AddComponent<Engine::UI::Canvas>();
    canvas.SetSortingOrder(CanvasOrder);
    root.AddComponent<UI::CustomCanvasScaler>().cs = &canvas;
    auto& hud = root.AddComponent<Hud::GameplayUIManager>();
    hud.canvas = &canvas;
    // The rune belongs to the scene, not to this canvas; the manager only keeps the pointer it is
    // given.
    hud.runeGo = rune;
    // These three are template names and not objects, so nothing is instantiated at this point.
    hud.floatingTmp = std::string(DamageNumber);
    hud.runeHitEffectTemplate = std::string(RuneProjectile);
    hud.runeHitEffectExplosionTemplate = std::string(RuneBurst);
    RectTransform& surface = canvas.GetRect();

    // The bars, pause button, skills and arrows go under this layer, and its opacity group fades
    // them as one. The splash, the effects and the popups are siblings of it and keep their own
    // opacity.
    RectTransform& layer = UIStyle::Fill(surface, "Hud");
    hud.hudCg = &layer.GetSceneObject()->AddComponent<Engine::UI::OpacityGroup>();
    // The layer starts fully clear, so it needs its alpha raised as well as the canvas enabled
    // before it can be seen.
    hud.hudCg->SetAlpha(0);
    BuildTopBar(hud, layer);
    BuildPauseButton(hud, layer);
    // The offset works out at 56 from the right edge and 24 from the top, level with the pause
    // button in the opposite corner.
    hud.skillsParent =
        &UIStyle::Place(layer, "Skills", {1, 1}, {SkillViewSize, SkillViewSize}, {-MarginX - 16, -MarginTop});
    BuildRuneArrow(hud, layer, -1);
    BuildRuneArrow(hud, layer, 1);

    RectTransform& splash = UIStyle::Place(surface, "Splash", {0.5f, 0.5f}, {1500, 200});
    Label& word = UIStyle::AddText(splash, "", TextStyle::Title);
    word.SetFontSize(110);
    word.SetOutline(8, UIStyle::Ink);
    word.SetShrinkToFit(true, 40);
    splash.GetSceneObject()->SetActive(false);
    hud.splashTmp = &word;

    // Effects get a layer of their own above the bars but beneath the popups, so a flying orb is
    // not faded with the bars and does not cover a popup.
    hud.effectsParent = &UIStyle::Fill(surface, "Effects");

    RectTransform& popups = UIStyle::Fill(surface, "Popups");
    // Each popup is created and then filled in once, here; the manager keeps the pointer for as
    // long as the canvas lives.
    auto& tutorial = UIStyle::KeptPopup<Hud::TutorialPopup>(popups, "TutorialPopup");
    BuildTutorialPopup(tutorial);
    auto& revive = UIStyle::KeptPopup<Hud::RevivePopup>(popups, "RevivePopup");
    BuildRevivePopup(revive);
    auto& pause = UIStyle::KeptPopup<Hud::PausePopup>(popups, "PausePopup");
    BuildPausePopup(pause);
    auto& end = UIStyle::KeptPopup<Hud::EndGamePopup>(popups, "EndGamePopup");
    BuildEndGamePopup(end);
    hud.tutorialPopup = &tutorial;
    hud.revivePopup = &revive;
    hud.pausePopup = &pause;
    hud.endGamePopup = &end;
    // The canvas is left disabled until everything is wired, and it is returned in that state, so
    // enabling it is up to the code that uses the manager.
    canvas.SetEnabled(false);
    return hud;
}

}  // namespace Mirefold::Kavo2::Scenes

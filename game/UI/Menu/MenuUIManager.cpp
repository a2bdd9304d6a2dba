/*
 * Runs the main menu: its fades, its chapter or trial texts, its play button and the popups opened
 * from it. Initialize prepares the camera, the energy popup and the parts raised over the popups;
 * from then on bus events drive the rest. On the way into the menu, OnFadingInToMainMenu chooses
 * between showing and hiding, and ToggleCg carries it out. ToggleCg and AnimateButton each own one
 * sequence and kill the old one before starting the next. Popups come from the first registered
 * template of a list and are placed on the popup canvas.
 */
#include "UI/Menu/MenuUIManager.h"

#include "Meta/ResourceManager.h"
#include "Meta/Savables/EnergyData.h"
#include "Meta/Savables/StageData.h"
#include "Meta/Savables/TutorialData.h"
#include "Meta/SaveLoadManager.h"
#include "ObserverSystem/ObserverEvent.h"
#include "ObserverSystem/ObserverService.h"
#include "RemoteSettings/CommunitySettings.h"
#include "UI/ElementText.h"
#include "UI/Menu/PowerChangeNotification.h"
#include "UI/Menu/Shop/ShopPopup.h"
#include "UI/Menu/TopBar.h"
#include "UI/Popups/CustomPopup.h"
#include "UI/Popups/PopupManager.h"
#include "UI/UIManager.h"
#include "Utility/Language.h"
#include "Utility/Tweens.h"
#include "engine/Core/Log.h"
#include "engine/Core/SceneObject.h"
#include "engine/Core/Templates.h"
#include "engine/Platform/DesktopControls.h"
#include "engine/Scene/CameraComponent.h"
#include "engine/Scene/TweenSystem.h"
#include "engine/UI/Graphic.h"
#include "engine/UI/Label.h"
#include "engine/UI/OpacityGroup.h"
#include "engine/UI/UITween.h"

namespace Mirefold::Kavo2::UI::Menu {

using Engine::UI::UITween;
using ObserverSystem::ObserverEvent;
using ObserverSystem::ObserverService;
using Utilities::Language;

namespace {

template <class T>
T* Record() {
    return Meta::SaveLoadManager::GetSavable<T>();
}

using UI::Show;

void Show(Engine::UI::Graphic* graphic, bool shown) {
    if (graphic) graphic->GetSceneObject()->SetActive(shown);
}

void SetAlpha(Engine::UI::Graphic* graphic, float alpha) {
    if (!graphic) return;
    Engine::Color color = graphic->GetColor();
    color.a = alpha;
    graphic->SetColor(color);
}

/// The first of `names` that is a registered template; empty when none is.
std::string FirstRegistered(const std::vector<std::string>& names) {
    for (const std::string& name : names)
        if (Engine::Templates::IsRegistered(name)) return name;
    return {};
}

}  // namespace

// A canvas set on the menu wins over the UI manager's popup layer. The result is null when there
// is neither, and callers then parent the popup to the menu's own object.
Engine::UI::RectTransform* MenuUIManager::PopupCanvas() const {
    if (popupCanvas) return popupCanvas;
    const UIManager* manager = UIManager::instance.Get();
    return manager ? manager->popupLayer : nullptr;
}

void MenuUIManager::Initialize() {
    if (energyPerPlayTmp) {
        const auto* energy = Record<Meta::Savables::EnergyData>();
        energyPerPlayTmp->SetText(
            Language::Format(Language::GetString("UI/xAmount"), energy ? energy->GetEnergyPerPlay() : 0));
    }
    _mainCam = Engine::Handle<Engine::CameraComponent>(Engine::CameraComponent::GetMain());
    // A popup already set on the menu is reused by OpenEnergyPopup, which otherwise makes one from
    // a template on first need.
    if (energyPopup) _energyPopup = Engine::Handle<Popups::CustomPopup>(energyPopup);
    RaiseOverPopups();
    if (UIManager* manager = UIManager::instance.Get(); manager && powerChangeNotification) {
        const Engine::Handle<Popups::PowerChangeNotification> banner(powerChangeNotification);
        // The UI manager stores this callback, so it captures a handle instead of the raw pointer
        // and does nothing once the banner is gone.
        manager->powerChangeNotification = [banner](double previous, double current) {
            if (Popups::PowerChangeNotification* shown = banner.Get())
                shown->InitializeAndOpen(previous, current);
        };
    }
}

void MenuUIManager::OnEnable() {
    auto& bus = *ObserverService::instance;
    auto& subscriptions = GetSubscriptions();
    subscriptions +=
        bus.Subscribe<&MenuUIManager::OnStartGame>(ObserverEvent::OnMetaStateBegin::Gameplay, this);
    subscriptions += bus.Subscribe<&MenuUIManager::OnFadingInToMainMenu>(
        ObserverEvent::OnMetaStateBegin::FadingInToMainMenu, this);
    subscriptions += bus.Subscribe<&MenuUIManager::OpenEnergyPopup>(
        ObserverEvent::OnEconomy::BalanceNotEnoughFor("CURRENCY_ENERGY"), this);
    subscriptions += bus.Subscribe<&MenuUIManager::OnOpenItemPopup>(ObserverEvent::UI::OnOpenItemPopup, this);
    subscriptions +=
        bus.Subscribe<&MenuUIManager::OnOpenSummonPopup>(ObserverEvent::UI::OnOpenSummonPopup, this);
    subscriptions +=
        bus.Subscribe<&MenuUIManager::OnOpenTalentPopup>(ObserverEvent::UI::OnOpenTalentPopup, this);
    subscriptions +=
        bus.Subscribe<&MenuUIManager::OnAnimatePlayButton>(ObserverEvent::UI::OnAnimatePlayButton, this);
    subscriptions +=
        bus.Subscribe<&MenuUIManager::OnFullscreenPopupOpen>(ObserverEvent::UI::OnFullscreenPopupOpen, this);
    subscriptions += bus.Subscribe<&MenuUIManager::OnFullscreenPopupClose>(
        ObserverEvent::UI::OnFullscreenPopupClose, this);
}

// Moves the top bar and the banner out of the menu to stand right behind the popup layer in its
// parent's child order. With the layer at index 2 the top bar goes to 3 and the banner to 4; if
// the top bar is not set, the banner takes 3. Nothing moves when the layer or its parent is
// missing.
void MenuUIManager::RaiseOverPopups() {
    const UIManager* manager = UIManager::instance.Get();
    Engine::UI::RectTransform* layer = manager ? manager->popupLayer : nullptr;
    Engine::Transform* surface = layer ? layer->GetSceneObject()->GetTransform().GetParent() : nullptr;
    if (!surface) return;
    std::size_t index = layer->GetSceneObject()->GetTransform().GetSiblingIndex() + 1;
    for (Engine::UI::UIComponent* part : {static_cast<Engine::UI::UIComponent*>(topBar),
                                          static_cast<Engine::UI::UIComponent*>(powerChangeNotification)}) {
        if (!part) continue;
        Engine::Transform& transform = part->GetSceneObject()->GetTransform();
        transform.SetParent(surface, false);
        transform.SetSiblingIndex(index++);
        _raised.emplace_back(part->GetSceneObject());
    }
}

void MenuUIManager::OnDestroy() {
    _cgSequence.Kill();
    _playButtonSequence.Kill();
    // The raised parts are no longer children of the menu, so they would stay behind if they were
    // not destroyed here.
    for (const auto& part : _raised)
        if (Engine::SceneObject* object = part.Get()) Engine::Destroy(object);
    // The banner goes with the menu: the UI manager must not reach for it afterwards.
    if (UIManager* manager = UIManager::instance.Get(); manager && powerChangeNotification)
        manager->powerChangeNotification = {};
}

bool MenuUIManager::IsTrial() const {
    const auto* stages = Record<Meta::Savables::StageData>();
    return stages && stages->IsTrial();
}

// The group is first made transparent and inactive, so the menu always enters from hidden.
// ToggleCg activates it again when the menu is to be shown.
void MenuUIManager::OnFadingInToMainMenu() {
    if (cg) {
        cg->SetAlpha(0);
        cg->GetSceneObject()->SetActive(false);
    }
    const auto* tutorials = Record<Meta::Savables::TutorialData>();
    // Missing tutorial data counts as not completed. In that case the menu is toggled off and its
    // texts and buttons are left as they are.
    if (requireInitialTutorial && !(tutorials && tutorials->IsCompleted(Enums::TutorialType::Initial))) {
        ToggleCg(false);
        return;
    }
    ToggleCg(true);
    const auto* stages = Record<Meta::Savables::StageData>();
    const int stage = stages ? stages->GetCurrentStage() : 0;
    // Stages count from 0: stage 0 is shown as chapter 1, and a trial at stage 0 names chapter 2
    // as the one it unlocks, hence + 2 there and + 1 below.
    if (IsTrial()) {
        if (trialUnlockTmp)
            trialUnlockTmp->SetText(Language::Format(Language::GetString("UI/UnlockChapter"), stage + 2));
    } else {
        if (chapterTmp) chapterTmp->SetText(Language::Format(Language::GetString("UI/Chapter"), stage + 1));
        if (substageTmp) {
            const int count = stages ? stages->GetCurrentSubStageCount() : 0;
            // The progress is capped at the number of sub-stages, so a saved 6 in a stage of 5
            // reads as 5 of 5.
            const int current = stages ? std::min(stages->GetCurrentSubStage(), count) : 0;
            substageTmp->SetText(Language::Format(Language::GetString("UI/xDividedY"), current, count));
        }
    }
    Show(mainMenuGo, true);
    ResetButtons();
}

// The animation is killed before the scale is reset, or it would go on scaling the button
// afterwards. Both buttons are reset, since either may have been the one animated.
void MenuUIManager::ResetButtons() {
    _playButtonSequence.Kill();
    for (Engine::SceneObject* button : {playButtonGo, trialButtonGo})
        if (button) button->GetTransform().SetLocalScale({1, 1, 1});
    Show(playButtonGlow, false);
}

// Fades the menu and the top bar in or out. Input is switched at once and not after the fade, so a
// menu on its way out takes no more taps. Killing the previous sequence keeps two fades from
// pulling at the same elements, and keeps the hiding step of an unfinished fade-out from switching
// off a menu that has just been opened again.
void MenuUIManager::ToggleCg(bool active) {
    if (cg) {
        cg->SetInteractable(active);
        cg->SetBlocksPointer(active);
    }
    _cgSequence.Kill();
    Engine::Sequence sequence = Engine::TweenSystem::Current().CreateSequence();
    sequence.SetLink(Engine::Handle<MenuUIManager>(this));
    if (cg) cg->SetAlpha(active ? 0.0f : 1.0f);
    Engine::UI::OpacityGroup* bar =
        topBar ? topBar->GetSceneObject()->GetComponent<Engine::UI::OpacityGroup>() : nullptr;
    if (bar) {
        bar->SetAlpha(active ? 0.0f : 1.0f);
        bar->SetInteractable(active);
        sequence.Insert(0, UITween::FadeTo(*bar, active ? 1.0f : 0.0f, FadeDuration));
    }
    const bool trial = IsTrial();
    // Objects are switched on before their fade, which could not be seen otherwise. The trial's
    // elements and the chapter's exclude each other, so exactly one of the two sets is active.
    if (active) {
        if (cg) cg->GetSceneObject()->SetActive(true);
        if (topBar) topBar->GetSceneObject()->SetActive(true);
        Show(trialTmp, trial);
        Show(trialUnlockTmp, trial);
        Show(trialButtonGo, trial);
        Show(chapterTmp, !trial);
        // The sub-stage belongs to the chapter's line; a trial has none.
        Show(substageTmp, !trial);
        Show(playButtonGo, !trial);
    }
    // Each fade is inserted at time 0, so they all run side by side and end together after
    // FadeDuration.
    if (cg) sequence.Insert(0, UITween::FadeTo(*cg, active ? 1.0f : 0.0f, FadeDuration));
    for (Engine::UI::Label* label : {chapterTmp, substageTmp, trialTmp, trialUnlockTmp}) {
        if (!label) continue;
        // Labels are set to 0 just for the way in; on the way out they fade from whatever opacity
        // they have. Their target is LabelOpacity, not the group's 1.
        if (active) SetAlpha(label, 0);
        sequence.Insert(0, UITween::FadeTo(*label, active ? LabelOpacity : 0.0f, FadeDuration));
    }
    if (!active) {
        const Engine::Handle<MenuUIManager> self(this);
        // Appended behind the inserted fades, this runs when they are over; switching the objects
        // off sooner would cut the fade short. The handle covers a menu destroyed in the meantime.
        sequence.AppendCallback([self] {
            MenuUIManager* menu = self.Get();
            if (!menu) return;
            if (menu->cg) menu->cg->GetSceneObject()->SetActive(false);
            if (menu->topBar) menu->topBar->GetSceneObject()->SetActive(false);
            Show(menu->chapterTmp, false);
            Show(menu->trialTmp, false);
            Show(menu->trialUnlockTmp, false);
        });
    }
    _cgSequence = sequence;
}

bool MenuUIManager::IsMenuShown() const {
    // The object stays active until a fade-out has ended, so activity alone would report a closing
    // menu as shown. ToggleCg clears the interactable flag at the start of the fade, which is why
    // it is tested too.
    return cg && cg->GetSceneObject()->IsActiveInHierarchy() && cg->IsInteractable();
}

// The running animation stops even when there is no glow to start a new one with.
void MenuUIManager::AnimateButton(Engine::SceneObject& button) {
    _playButtonSequence.Kill();
    if (!playButtonGlow) return;
    _playButtonSequence = Utilities::Tweens::GlowAndScale(button, Utilities::TweenTarget(*playButtonGlow));
}

void MenuUIManager::OnAnimatePlayButton() {
    Engine::SceneObject* button = IsTrial() ? trialButtonGo : playButtonGo;
    if (button) AnimateButton(*button);
}

void MenuUIManager::ToggleTopBarInputBlock(bool block) {
    if (topBar) topBar->ToggleInputBlock(block);
}

// Accepts a link of 9 to 2048 bytes that starts with the https scheme, holds printable ASCII and
// names a host. The scheme alone is 8 characters long, so the lower bound also guarantees that
// something follows it.
bool MenuUIManager::IsSafeLink(std::string_view url) {
    constexpr std::string_view Scheme = "https://";
    if (url.size() <= Scheme.size() || url.size() > 2048) return false;
    // The link's letters are lowered before comparing, so a scheme in capitals passes as well.
    for (std::size_t i = 0; i < Scheme.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(url[i])) != Scheme[i]) return false;
    // The bytes let through are 0x21 to 0x7E without quotes, backslash, angle brackets and
    // backtick. Reading them as unsigned matters: as signed characters, bytes from 0x80 up could
    // turn negative and miss the upper test.
    for (unsigned char c : url)
        if (c <= 0x20 || c >= 0x7F || c == '"' || c == '\\' || c == '<' || c == '>' || c == '`') return false;
    // A host must follow: not empty, no credentials before it.
    const std::string_view rest = url.substr(Scheme.size());
    // The host ends at the first slash, question mark or hash: from "host/path?x" it is "host".
    // With none of these the search gives npos and substr takes the whole rest. A port after the
    // host is allowed, a leading colon is not.
    const std::string_view host = rest.substr(0, rest.find_first_of("/?#"));
    return !host.empty() && host.find('@') == std::string_view::npos && host.front() != '.' &&
           host.front() != ':';
}

std::string MenuUIManager::GetDiscordUrl() {
    const auto settings =
        Meta::ResourceManager::Load<RemoteSettings::CommunitySettings>(std::string(CommunitySettingsPath));
    return settings ? settings->discordUrl : std::string();
}

bool MenuUIManager::OpenSafeLink(const std::string& url) {
    if (!IsSafeLink(url)) {
        // Shown printable only: the link may come from remote configuration.
        std::string shown;
        // At most 200 bytes are logged, and each byte outside 0x20 to 0x7E becomes a question
        // mark, so a character of three UTF-8 bytes shows as three of them.
        for (unsigned char c : url.substr(0, 200))
            shown += c >= 0x20 && c < 0x7F ? static_cast<char>(c) : '?';
        Engine::Log::Error("The community link is not a plain https link; it is not opened: \"" + shown +
                           "\"");
        return false;
    }
    return Engine::Engine::Current().GetSystem<Engine::DesktopControls>().OpenUrl(url);
}

bool MenuUIManager::OpenDiscord() {
    return OpenSafeLink(GetDiscordUrl());
}

// Opens a new copy of a screen and remembers it in `last`. While that copy is alive and still held
// by the popup manager, a further request returns null, so null can mean "already open" as well as
// a failure; the failures are logged. A copy that has left the manager does not block a new one.
Popups::CustomPopup* MenuUIManager::OpenScreen(const std::vector<std::string>& templates,
                                               Engine::Handle<Popups::CustomPopup>& last) {
    if (Popups::CustomPopup* open = last.Get()) {
        const auto* popups = Popups::PopupManager::instance.Get();
        if (popups && popups->Contains(open)) return nullptr;
    }
    const std::string name = FirstRegistered(templates);
    if (name.empty()) {
        Engine::Log::Error("No screen is registered as \"" +
                           (templates.empty() ? std::string() : templates.front()) + "\"");
        return nullptr;
    }
    Engine::UI::RectTransform* parent = PopupCanvas();
    const auto copy = Engine::Templates::InstantiateAs<Popups::CustomPopup>(
        name, parent ? parent->GetSceneObject() : GetSceneObject());
    if (!copy) {
        Engine::Log::Error("The screen template \"" + name + "\" made no popup");
        return nullptr;
    }
    last = copy;
    copy->Open();
    return copy.Get();
}

// Unlike OpenScreen, this keeps a single popup: templates are consulted only while no instance is
// alive, and later calls reopen the same one.
void MenuUIManager::OpenEnergyPopup() {
    if (!_energyPopup) {
        const std::string name = FirstRegistered(energyPopupTemplates);
        if (name.empty()) {
            Engine::Log::Error("No energy screen is registered");
            return;
        }
        Engine::UI::RectTransform* parent = PopupCanvas();
        _energyPopup = Engine::Templates::InstantiateAs<Popups::CustomPopup>(
            name, parent ? parent->GetSceneObject() : GetSceneObject());
        if (!_energyPopup) return;
        // Kept and opened again.
        _energyPopup->destroyOnClose = false;
        energyPopup = _energyPopup.Get();
    }
    _energyPopup->Open();
}

void MenuUIManager::ShowScene(bool shown) {
    Show(mainMenuGo, shown);
    // The camera is looked up again when the handle is empty, since the main camera may have been
    // absent during Initialize or destroyed after it. The camera is switched together with the
    // menu object.
    if (!_mainCam) _mainCam = Engine::Handle<Engine::CameraComponent>(Engine::CameraComponent::GetMain());
    if (Engine::CameraComponent* camera = _mainCam.Get()) camera->SetEnabled(shown);
}

}  // namespace Mirefold::Kavo2::UI::Menu

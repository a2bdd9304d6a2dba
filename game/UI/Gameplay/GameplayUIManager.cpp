/*
 * Shows a run's state over the game: bars, damage numbers, splash words, flying effects, skill
 * views and the run's popups. One set of subscriptions begins in OnEnable; a second,
 * `_runSubscriptions`, begins with the Started state and lasts until AutoPlay or OnDisable, so it
 * outlives GameOver and can still open the end popup. Handlers set targets or start tweens, while
 * Update moves the health trail and the rune trackers and reads the pause keys. Pooled effects are
 * set up again when taken and released when their tween completes, through handles, because their
 * objects may be gone by then.
 */
#include "UI/Gameplay/GameplayUIManager.h"

#include "Gameplay/Enemy.h"
#include "Gameplay/Managers/CameraManager.h"
#include "Gameplay/Managers/GameManager.h"
#include "Gameplay/Player.h"
#include "ObserverSystem/ObserverEvent.h"
#include "ObserverSystem/ObserverService.h"
#include "UI/Gameplay/Skills/UISkill.h"
#include "UI/Popups/EndGamePopup.h"
#include "UI/Popups/PausePopup.h"
#include "UI/Popups/PopupManager.h"
#include "UI/Popups/RevivePopup.h"
#include "UI/Popups/TutorialPopup.h"
#include "Utility/Language.h"
#include "Utility/PoolManager.h"
#include "Utility/Tweens.h"
#include "engine/Core/Log.h"
#include "engine/Core/Random.h"
#include "engine/Core/SceneObject.h"
#include "engine/Core/Templates.h"
#include "engine/Core/Time.h"
#include "engine/Scene/CameraComponent.h"
#include "engine/Scene/Input.h"
#include "engine/Scene/ParticleSystemComponent.h"
#include "engine/Scene/TweenSystem.h"
#include "engine/Scene/TweenTransform.h"
#include "engine/Tween/SmoothDamp.h"
#include "engine/UI/Canvas.h"
#include "engine/UI/Graphic.h"
#include "engine/UI/Label.h"
#include "engine/UI/OpacityGroup.h"
#include "engine/UI/UITween.h"

#include <cmath>
#include <limits>

namespace Mirefold::Kavo2::UI::Gameplay {

using Engine::TweenTransform;
using Engine::UI::RectTransform;
using Engine::UI::UITween;
using ObserverSystem::ObserverEvent;
using ObserverSystem::ObserverService;
using Utilities::Language;
using Utilities::PoolManager;
using Utilities::Tweens;

namespace {

constexpr float HudFadeSeconds = 0.5f;
constexpr float TrailSmoothTime = 0.4f;
// Below this distance from its target the health trail counts as arrived and is no longer moved.
constexpr float TrailTolerance = 0.1f;
constexpr float StaggerFillSeconds = 0.15f;
constexpr float SplashYOffset = -200;
constexpr float BurstSeconds = 0.35f;
constexpr Engine::Color RuneBlastColor = Engine::Color::FromBytes(253, 201, 38);
constexpr Engine::Color SurvivalColor = Engine::Color::FromBytes(11, 65, 0);

void PlaySound(const std::string& name) {
    ObserverService::instance->Notify(ObserverEvent::Sound::OnPlayGameplaySound, name);
}

int HeroSide() {
    auto* game = Kavo2::Gameplay::GameManager::instance.Get();
    // Without a game or a player the side falls back to 1, so a projectile can still fly.
    return game && game->player ? game->player->GetSide() : 1;
}

void PlayEffect(Engine::SceneObject& effect) {
    if (auto* particles = effect.GetComponent<Engine::ParticleSystemComponent>()) particles->Play();
}

}  // namespace

Engine::Color GameplayUIManager::GetDamageColor(Enums::DamageType type, bool crit) {
    switch (type) {
        case Enums::DamageType::Rune:
            return Engine::Color::FromBytes(225, 181, 63);
        case Enums::DamageType::Skill:
            return Engine::Color::FromBytes(41, 33, 79);
        case Enums::DamageType::Enemy:
            break;
    }
    // A critical hit changes the colour only here: rune and skill damage have returned above with
    // their own colours, whatever `crit` says.
    return crit ? Engine::Color::FromBytes(121, 5, 8) : Engine::Color::FromBytes(255, 255, 255);
}

void GameplayUIManager::OnEnable() {
    auto& bus = *ObserverService::instance;
    auto& subscriptions = GetSubscriptions();
    subscriptions += bus.Subscribe<&GameplayUIManager::OnGameStateChanged>(
        ObserverEvent::Gameplay::OnGameStateChanged, this);
    subscriptions += bus.Subscribe<&GameplayUIManager::OnFadingInToMainMenu>(
        ObserverEvent::OnMetaStateBegin::FadingInToMainMenu, this);
    subscriptions += bus.Subscribe<&GameplayUIManager::OnSkillInitialized>(
        ObserverEvent::Gameplay::OnSkillInitialized, this);
    subscriptions += bus.Subscribe<&GameplayUIManager::OnRevive>(ObserverEvent::Gameplay::OnRevive, this);
    subscriptions += bus.Subscribe<&GameplayUIManager::OnDamageContextPosition>(
        ObserverEvent::Gameplay::OnDamageContextPosition, this);
    subscriptions +=
        bus.Subscribe<&GameplayUIManager::OnDealDamage>(ObserverEvent::Gameplay::OnDealDamage, this);
}

void GameplayUIManager::OnDisable() {
    // The run's subscriptions are kept apart from those of `GetSubscriptions()`, so they are
    // cleared by hand. The tweens are killed too, or they would go on writing to the HUD after it
    // is disabled.
    _runSubscriptions.Clear();
    _splashTextSequence.Kill();
    _staggerFillTween.Kill();
    _hudFadeTween.Kill();
}

void GameplayUIManager::OnGameStateChanged(Enums::GameState state) {
    switch (state) {
        case Enums::GameState::AutoPlay:
            _runSubscriptions.Clear();
            break;
        case Enums::GameState::Started:
            _gameStarted = true;
            ToggleCanvas(true);
            // The bars are reset inside ToggleHud before SubscribeRun, so a health or stagger
            // event of the new run cannot be overwritten by the reset.
            ToggleHud(true);
            SubscribeRun();
            break;
        case Enums::GameState::GameOver:
            ToggleHud(false);
            // Stops the trail, the trackers and the pausing, but leaves the run's subscriptions
            // alone: the game over and revive popups are opened through them.
            _gameStarted = false;
            break;
        default:
            break;
    }
}

void GameplayUIManager::SubscribeRun() {
    // Clearing first keeps a second Started without an AutoPlay in between from registering each
    // handler twice, which would open popups and play effects double.
    _runSubscriptions.Clear();
    auto& bus = *ObserverService::instance;
    _runSubscriptions +=
        bus.Subscribe<&GameplayUIManager::UpdateHp>(ObserverEvent::Gameplay::OnPortalHpChanged, this);
    _runSubscriptions += bus.Subscribe<&GameplayUIManager::UpdateStagger>(
        ObserverEvent::Gameplay::OnPortalStaggerChanged, this);
    _runSubscriptions +=
        bus.Subscribe<&GameplayUIManager::OnGameOver>(ObserverEvent::Gameplay::OnGameOverUI, this);
    _runSubscriptions +=
        bus.Subscribe<&GameplayUIManager::OnRevivePopup>(ObserverEvent::Gameplay::OnRevivePopup, this);
    _runSubscriptions +=
        bus.Subscribe<&GameplayUIManager::OnRuneHit>(ObserverEvent::Gameplay::OnStaggerFill, this);
    _runSubscriptions += bus.Subscribe<&GameplayUIManager::OnPortalStaggered>(
        ObserverEvent::Gameplay::OnPortalStaggered, this);
    _runSubscriptions += bus.Subscribe<&GameplayUIManager::OnPlayerCheatDeath>(
        ObserverEvent::Gameplay::OnPlayerCheatDeath, this);
    _runSubscriptions +=
        bus.Subscribe<&GameplayUIManager::OnTutorialPopup>(ObserverEvent::Gameplay::OnTutorialPopup, this);
    _runSubscriptions += bus.Subscribe<&GameplayUIManager::OnTutorialPopupClose>(
        ObserverEvent::Gameplay::OnTutorialPopupClose, this);
    // A lost gamepad goes through the same handler as a lost window focus, with the same checks on
    // open popups.
    _runSubscriptions +=
        bus.Subscribe<&GameplayUIManager::PauseUnattended>(ObserverEvent::OnGamepadLost, this);
}

void GameplayUIManager::OnGameOver(bool isTrial, float progress, float delay) {
    if (endGamePopup) endGamePopup->InitializeAndOpen(isTrial, progress, delay);
}

void GameplayUIManager::OnRevivePopup() {
    if (revivePopup) revivePopup->Open();
}

void GameplayUIManager::OnPortalStaggered() {
    PlaySplashText(Language::GetString("UI/RUNEBLAST"), RuneBlastColor, true, SplashYOffset);
}

void GameplayUIManager::OnPlayerCheatDeath() {
    PlaySplashText(Language::GetString("UI/CHEATDEATH"), SurvivalColor, true, SplashYOffset);
}

void GameplayUIManager::OnRevive(bool revived) {
    if (revived) PlaySplashText(Language::GetString("UI/REVIVED"), SurvivalColor, true, SplashYOffset);
}

void GameplayUIManager::OnTutorialPopup(Kavo2::Gameplay::Enemy* enemy, Enums::TutorialType type) {
    if (tutorialPopup && enemy) tutorialPopup->InitializeAndOpen(enemy, type);
}

void GameplayUIManager::OnTutorialPopupClose() {
    if (tutorialPopup) tutorialPopup->Close();
}

void GameplayUIManager::ToggleCanvas(bool active) {
    if (canvas) canvas->SetEnabled(active);
}

void GameplayUIManager::ToggleHud(bool active) {
    if (!hudCg) return;
    // The old fade has to stop before the alpha is set, or two fades would write to the same
    // group.
    _hudFadeTween.Kill();
    // Starts from the opposite end, so the fade covers the full range even when the previous one
    // was cut short.
    hudCg->SetAlpha(active ? 0.0f : 1.0f);
    // Done only when showing: a HUD that fades out keeps the run's last values on its bars.
    if (active) ResetBars();
    // A hidden HUD takes no taps (its pause button).
    hudCg->SetInteractable(active);
    _hudFadeTween = UITween::FadeTo(*hudCg, active ? 1.0f : 0.0f, HudFadeSeconds);
}

void GameplayUIManager::ResetBars() {
    // A stagger tween still running would widen the bar again after it is set to zero below.
    _staggerFillTween.Kill();
    SetWidth(mainHpFill, BarWidth);
    SetWidth(secondaryHpFill, BarWidth);
    // Target and velocity are reset along with the width. With an old target left in place, the
    // trail would slide away from the full bar as soon as Update runs.
    _secondaryHpFillTarget = BarWidth;
    _secondaryHpFillVelocity = 0;
    SetWidth(staggerFill, 0);
    if (leftRuneTracker) leftRuneTracker->SetActive(false);
    if (rightRuneTracker) rightRuneTracker->SetActive(false);
    // Has to match the two hidden trackers, because UpdateRuneTrackers touches them only when this
    // value changes.
    _runeVisibility = RuneVisibility::In;
}

void GameplayUIManager::SetWidth(Engine::UI::Image* image, float width) const {
    if (RectTransform* rect = image ? image->GetRect() : nullptr) {
        // Only the width changes; the height comes from the layout and is written back as it was.
        rect->SetSizeDelta({width, rect->GetSizeDelta().y});
    }
}

float GameplayUIManager::GetWidth(const Engine::UI::Image* image) const {
    const RectTransform* rect = image ? image->GetRect() : nullptr;
    return rect ? rect->GetSizeDelta().x : 0.0f;
}

void GameplayUIManager::UpdateHp(double current, double max) {
    // Health 30 of 120 gives a quarter of `BarWidth`. A maximum of zero gives an empty bar instead
    // of a division by zero.
    const float width = max > 0 ? static_cast<float>(current / max) * BarWidth : 0.0f;
    SetWidth(mainHpFill, width);
    // The main bar jumps at once, while the second bar only receives a target, which Update
    // approaches over the next frames so that the loss stays visible for a moment.
    _secondaryHpFillTarget = width;
}

void GameplayUIManager::UpdateStagger(float current, float max) {
    // Killing the running tween lets quick successive hits each start from the width reached so
    // far, without two tweens pulling at the same bar.
    _staggerFillTween.Kill();
    RectTransform* rect = staggerFill ? staggerFill->GetRect() : nullptr;
    if (!rect) return;
    const float width = max > 0 ? current / max * StaggerBarWidth : 0.0f;
    _staggerFillTween = UITween::WidthTo(*rect, width, StaggerFillSeconds).SetEase(Engine::Ease::Linear);
}

void GameplayUIManager::Update() {
    // Escape (Android's back button) or the gamepad's Start pauses a started run; while a popup
    // is in front the back goes to it instead, also in the frame it closes.
    const auto* popups = Popups::PopupManager::instance.Get();
    const bool popupOpen = popups && popups->GetOpenPopupCount() > 0;
    const bool back = Engine::Input::GetKeyDown(Engine::Key::Escape) ||
                      Engine::Input::GetGamepadButtonDown(Engine::GamepadButton::Start);
    if (back && _gameStarted && !popupOpen && !_popupOpenLastFrame && pausePopup) pausePopup->Open();
    // Written after the check above, so that check sees the previous frame's value. The pause
    // popup is asked separately because `popupOpen` was read before it could open in this frame.
    _popupOpenLastFrame = popupOpen || (pausePopup && pausePopup->GetIsOpen());
    if (!_gameStarted) return;
    if (secondaryHpFill) {
        const float width = GetWidth(secondaryHpFill);
        // Smooth damping slows down as it nears its target, so without a tolerance the width would
        // be rewritten for a long time by invisible amounts.
        if (std::abs(width - _secondaryHpFillTarget) >= TrailTolerance) {
            // `_secondaryHpFillVelocity` is carried from frame to frame, which keeps the motion
            // smooth when a new hit moves the target midway. The infinite limit leaves the speed
            // uncapped.
            SetWidth(
                secondaryHpFill,
                Engine::SmoothDamp(width, _secondaryHpFillTarget, _secondaryHpFillVelocity, TrailSmoothTime,
                                   std::numeric_limits<float>::infinity(), Engine::Time::GetDeltaTime()));
        }
    }
    UpdateRuneTrackers();
}

void GameplayUIManager::UpdateRuneTrackers() {
    if (!runeGo || !runeGo->IsActiveInHierarchy()) return;
    if (!_mainCam) _mainCam = Engine::CameraComponent::GetMain();
    if (!_mainCam) return;
    const Engine::Vector3 viewport = _mainCam->WorldToViewportPoint(runeGo->GetTransform().GetPosition());
    // Viewport x runs from 0 at the left edge to 1 at the right: -0.2 is OutLeft, 1.3 is OutRight,
    // and exactly 0 or 1 still counts as In. Height plays no part.
    const RuneVisibility visibility = viewport.x < 0   ? RuneVisibility::OutLeft
                                      : viewport.x > 1 ? RuneVisibility::OutRight
                                                       : RuneVisibility::In;
    // The trackers are switched only when the rune crosses an edge, not on each frame.
    if (visibility == _runeVisibility) return;
    _runeVisibility = visibility;
    if (leftRuneTracker) leftRuneTracker->SetActive(visibility == RuneVisibility::OutLeft);
    if (rightRuneTracker) rightRuneTracker->SetActive(visibility == RuneVisibility::OutRight);
}

Engine::Vector2 GameplayUIManager::ScreenToCanvas(Engine::Vector3 screen) const {
    // Screen pixels divided by the canvas's scale give canvas units: x = 1080 at a scale of 1.5
    // becomes 720. A missing canvas or a scale that is not positive counts as 1, which avoids
    // dividing by zero.
    const float scale = canvas && canvas->GetScaleFactor() > 0 ? canvas->GetScaleFactor() : 1.0f;
    return {screen.x / scale, screen.y / scale};
}

Engine::Transform* GameplayUIManager::GetEffectsParent() const {
    // Can be null only when neither the layer nor the canvas is set; OnDealDamage and PlayBurst
    // return earlier without a canvas.
    if (effectsParent) return &effectsParent->GetTransform();
    return canvas ? &canvas->GetTransform() : nullptr;
}

void GameplayUIManager::OnDamageContextPosition(Engine::Vector3 worldPosition) {
    if (!_mainCam) _mainCam = Engine::CameraComponent::GetMain();
    const Engine::Vector3 screen = _mainCam ? _mainCam->WorldToScreenPoint(worldPosition) : worldPosition;
    const Engine::Vector3 d = screen - _damageContextPosition;
    // Compares the squared distance, so the limit amounts to 0.00001 of a unit. A repeat of the
    // same place keeps the count, and further numbers go on stacking; a new place starts a new
    // stack at the bottom.
    if (d.x * d.x + d.y * d.y + d.z * d.z < 1e-10f) return;
    _damageContextPosition = screen;
    _floatingTextCount = 0;
}

void GameplayUIManager::OnDealDamage(double damage, Enums::DamageType type, bool crit,
                                     bool showFloatingText) {
    if (!showFloatingText || floatingTmp.empty() || !canvas) return;
    auto* pool = PoolManager::instance.Get();
    if (!pool) return;
    // The number of texts already in the stack, read before this one is counted. For the third
    // text n is 2: it starts 180 + 60 = 240 units above the hit, and the tween below is given 70 +
    // 60 = 130.
    const int n = _floatingTextCount;
    auto* label = pool->Get<Engine::UI::Label>(floatingTmp, {}, 0.0f, GetEffectsParent(), true);
    if (!label) return;
    RectTransform* rect = label->GetRect();
    const Engine::Vector2 at = ScreenToCanvas(_damageContextPosition);
    // A random sideways shift keeps numbers of the same hit place from lining up exactly.
    const float r = static_cast<float>(Engine::Random::Range(-40, 40));
    // Anchored at the canvas's bottom-left corner so that the anchored position is in screen terms.
    rect->SetAnchors({0, 0}, {0, 0});
    rect->SetAnchoredPosition({at.x + r, at.y + 180.0f + 30.0f * static_cast<float>(n)});
    // The label comes from a pool and may carry the scale, rotation or place its last use left, so
    // each is set again. Moving it to the last sibling draws the newest number on top.
    label->GetTransform().SetLocalPosition({0, 0, 0});
    label->GetTransform().SetLocalScale({1, 1, 1});
    label->GetTransform().SetLocalRotation(0);
    label->GetTransform().SetAsLastSibling();
    label->SetText(Language::FormatNumber(damage, 2));
    label->SetColor(GetDamageColor(type, crit));
    ++_floatingTextCount;
    // Handles are captured and not pointers, because the HUD or the label may be destroyed while
    // the text is still floating.
    const Engine::Handle<GameplayUIManager> self(this);
    const Engine::Handle<Engine::UI::Label> handle(label);
    Tweens::FloatingText(*label, 70.0f + 30.0f * static_cast<float>(n), crit ? 1.4f : 1.0f,
                         crit ? 0.6f : 1.0f, crit)
        .OnComplete([self, handle] {
            // The lower bound matters when OnDamageContextPosition has zeroed the count while
            // older texts still float: their endings would otherwise take it to -1 and place the
            // next text too low.
            if (GameplayUIManager* hud = self.Get())
                hud->_floatingTextCount = std::max(hud->_floatingTextCount - 1, 0);
            if (Engine::UI::Label* done = handle.Get()) {
                if (auto* pools = PoolManager::instance.Get()) pools->Release(done);
            }
        });
}

void GameplayUIManager::PlaySplashText(const std::string& text, Engine::Color color, bool shake,
                                       float yOffset) {
    if (!splashTmp) return;
    // There is one splash label, so a new text replaces the one still playing.
    _splashTextSequence.Kill();
    Engine::UI::Label* label = splashTmp;
    RectTransform* rect = label->GetRect();
    Engine::Transform& transform = label->GetTransform();
    Engine::Sequence sequence = Engine::TweenSystem::Current().CreateSequence();
    // The steps below hold bare pointers into the label, so the sequence is linked to the label's
    // handle.
    sequence.SetUpdate(true).SetLink(Engine::Handle<Engine::UI::Label>(label));
    // The text is copied into the callback, since the argument may be a temporary that is gone
    // when the callback runs. The callback sets up the whole look again, because the last splash
    // ended transparent and inactive, or was cut off halfway through its shrink or shake.
    sequence.AppendCallback([label, rect, &transform, text, color, shake, yOffset] {
        label->SetColor(color);
        if (rect) rect->SetAnchoredPosition({0, yOffset});
        transform.SetLocalPosition({0, 0, 0});
        label->SetAlpha(1);
        transform.SetLocalScale({3.5f, 3.5f, 1});
        label->GetSceneObject()->SetActive(true);
        label->SetText(text);
        if (shake) {
            if (auto* cameras = Kavo2::Gameplay::CameraManager::instance.Get()) cameras->Shake();
        }
    });
    // The text slams down from 3.5 to 1.5 times its size in 0.1 s while the 0.5 s shake runs
    // beside it. The fade follows the longer of the two, so a splash lasts about 0.75 s.
    sequence.Append(TweenTransform::ScaleTo(transform, {1.5f, 1.5f, 1}, 0.1f).SetEase(Engine::Ease::Flash));
    Engine::ShakeSettings settings;
    settings.strength = {25, 25, 0};
    settings.vibrato = 100;
    settings.randomness = 90;
    settings.fadeOut = true;
    sequence.Join(TweenTransform::ShakePosition(transform, 0.5f, settings));
    sequence.Append(UITween::FadeTo(*label, 0, 0.25f));
    sequence.AppendCallback([label] { label->GetSceneObject()->SetActive(false); });
    // Kept so that the next splash or OnDisable can kill it.
    _splashTextSequence = sequence;
}

void GameplayUIManager::OnRuneHit(Engine::Vector3 runePosition) {
    if (!staggerHitTransform) return;
    if (!_mainCam) _mainCam = Engine::CameraComponent::GetMain();
    const Engine::Vector3 screen = _mainCam ? _mainCam->WorldToScreenPoint(runePosition) : runePosition;
    const Engine::Handle<GameplayUIManager> self(this);
    // The hit plays in two stages: a projectile flies from the rune to the stagger bar's hit
    // point, and the burst with its own sound waits for the landing.
    const bool flying =
        FlyProjectile(runeHitEffectTemplate, {screen.x, screen.y}, *staggerHitTransform, 0.0f, [self] {
            GameplayUIManager* hud = self.Get();
            // Checked again on landing, as the HUD may have gone during the flight.
            if (!hud || !hud->staggerHitTransform) return;
            hud->PlayBurst(hud->runeHitEffectExplosionTemplate, *hud->staggerHitTransform);
            PlaySound("RuneHitExplosion");
        });
    // The launch sound is tied to a real launch; with no pool, template or effect the hit stays
    // silent.
    if (flying) PlaySound("RuneHitProjectile");
}

bool GameplayUIManager::FlyProjectile(const std::string& projectileTemplate, Engine::Vector2 fromScreen,
                                      RectTransform& target, float linger, std::function<void()> landed) {
    auto* pool = PoolManager::instance.Get();
    // False means that nothing was launched, and then `landed` is not called either.
    if (!pool || projectileTemplate.empty()) return false;
    Engine::SceneObject* effect =
        pool->Get<Engine::SceneObject>(projectileTemplate, {}, 0.0f, &target.GetTransform(), true);
    if (!effect) return false;
    // The flight runs in the target's space, from the start's place on screen to the target.
    const Engine::Vector2 from =
        ScreenToCanvas({fromScreen.x, fromScreen.y, 0}) -
        ScreenToCanvas({target.GetScreenPosition().x, target.GetScreenPosition().y, 0});
    if (RectTransform* rect = RectTransform::Of(effect)) rect->Place({0.5f, 0.5f}, rect->GetSizeDelta());
    effect->GetTransform().SetLocalPosition({from.x, from.y, 0});
    effect->GetTransform().SetLocalScale({1, 1, 1});
    PlayEffect(*effect);
    const Engine::Handle<Engine::SceneObject> handle(effect);
    Tweens::ProjectileTween(HeroSide(), *effect).OnComplete([handle, linger, landed = std::move(landed)] {
        if (Engine::SceneObject* done = handle.Get()) {
            if (auto* pools = PoolManager::instance.Get()) {
                // With a linger the projectile vanishes on landing, and the linger is passed on to
                // the pool's release.
                if (linger > 0) done->SetActive(false);
                pools->Release(done, linger);
            }
        }
        // Outside the handle check, so the landing still takes effect when the projectile itself
        // is already gone. An empty function must not be called, as that would throw.
        if (landed) landed();
    });
    return true;
}

void GameplayUIManager::PlayBurst(const std::string& burstTemplate, const RectTransform& target) {
    auto* pool = PoolManager::instance.Get();
    if (!pool || !canvas || burstTemplate.empty()) return;
    Engine::SceneObject* burst =
        pool->Get<Engine::SceneObject>(burstTemplate, {}, 0.0f, GetEffectsParent(), true);
    if (!burst) return;
    RectTransform* rect = RectTransform::Of(burst);
    if (rect) {
        // The burst hangs under the effects layer and not under the target, so the target's screen
        // position is converted to canvas units and used from the bottom-left corner.
        rect->Place({0, 0}, rect->GetSizeDelta(),
                    ScreenToCanvas({target.GetScreenPosition().x, target.GetScreenPosition().y, 0}));
        // With a centred pivot the burst grows around the target's point and not away from a
        // corner.
        rect->SetPivot({0.5f, 0.5f});
    }
    Engine::Transform& transform = burst->GetTransform();
    transform.SetLocalPosition({0, 0, 0});
    transform.SetLocalScale({0.4f, 0.4f, 1});
    PlayEffect(*burst);
    auto* picture = rect ? rect->GetGraphic() : nullptr;
    // A reused burst is still transparent from the fade of its last use.
    if (picture) picture->SetAlpha(1);
    const Engine::Handle<Engine::SceneObject> handle(burst);
    Engine::Sequence sequence = Engine::TweenSystem::Current().CreateSequence();
    sequence.SetLink(handle);
    sequence.Append(
        TweenTransform::ScaleTo(transform, {1.6f, 1.6f, 1}, BurstSeconds).SetEase(Engine::Ease::OutQuad));
    // Growth from 0.4 to 1.6 and the fade share the same 0.35 s, so the burst is gone when it is
    // largest. Without a picture it only grows.
    if (picture) sequence.Join(UITween::FadeTo(*picture, 0, BurstSeconds).SetEase(Engine::Ease::InQuad));
    sequence.OnComplete([handle] {
        if (Engine::SceneObject* done = handle.Get()) {
            if (auto* pools = PoolManager::instance.Get()) pools->Release(done);
        }
    });
}

void GameplayUIManager::OnSkillInitialized(std::string id) {
    if (!skillsParent) return;
    const std::string path = "Skill/" + id;
    // Checked before building so that a skill without a view is logged with its id and leaves the
    // rest of the HUD working.
    if (!Engine::Templates::IsRegistered(path)) {
        Engine::Log::Error("No skill view for the skill \"" + id + "\"");
        return;
    }
    Engine::Handle<Engine::SceneObject> made =
        Engine::Templates::Instantiate(path, skillsParent->GetSceneObject());
    if (!made) return;
    if (auto* view = made->GetComponent<Skills::UISkill>()) view->Initialize(id);
}

void GameplayUIManager::OnApplicationFocus(bool focused) {
    // Regaining focus does nothing: the run stays paused until the player leaves the popup. The
    // same goes for OnApplicationPause.
    if (!focused) PauseUnattended();
}

void GameplayUIManager::OnApplicationPause(bool paused) {
    if (paused) PauseUnattended();
}

void GameplayUIManager::PauseUnattended() {
    // Losing focus and being paused can arrive one after the other for the same interruption; the
    // check for an open pause popup makes the second one do nothing.
    if (!_gameStarted || !pausePopup || pausePopup->GetIsOpen()) return;
    // Another of the run's popups already holds the game still.
    if (revivePopup && revivePopup->GetIsOpen()) return;
    if (tutorialPopup && tutorialPopup->GetIsOpen()) return;
    pausePopup->Open();
}

}  // namespace Mirefold::Kavo2::UI::Gameplay

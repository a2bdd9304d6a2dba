#include "Scenes/RunOverlay.h"

#include "ObserverSystem/ObserverEvent.h"
#include "ObserverSystem/ObserverService.h"
#include "Scenes/RevivePrompt.h"
#include "Scenes/RunDirector.h"
#include "Scenes/TutorialPrompt.h"
#include "Utility/EnumText.h"
#include "Utility/Language.h"
#include "engine/Core/Transform.h"
#include "engine/Scene/CameraComponent.h"
#include "engine/Scene/TextLabel.h"

namespace Mirefold::Kavo2::Scenes {

using ObserverSystem::ObserverEvent;
using ObserverSystem::ObserverService;

namespace {

constexpr float MarginPixels = 18.0f;

}  // namespace

void RunOverlay::OnEnable() {
    auto& bus = *ObserverService::instance;
    auto& subscriptions = GetSubscriptions();
    subscriptions +=
        bus.Subscribe<&RunOverlay::OnHpChanged>(ObserverEvent::Gameplay::OnPortalHpChanged, this);
    subscriptions +=
        bus.Subscribe<&RunOverlay::OnStaggerChanged>(ObserverEvent::Gameplay::OnPortalStaggerChanged, this);
    subscriptions +=
        bus.Subscribe<&RunOverlay::OnPlayerStateChanged>(ObserverEvent::Gameplay::OnPlayerStateChanged, this);
    subscriptions +=
        bus.Subscribe<&RunOverlay::OnGameStateChanged>(ObserverEvent::Gameplay::OnGameStateChanged, this);
    subscriptions +=
        bus.Subscribe<&RunOverlay::OnSkillInitialized>(ObserverEvent::Gameplay::OnSkillInitialized, this);
}

void RunOverlay::OnDisable() {
    StopSkill();
}

void RunOverlay::OnHpChanged(double current, double maximum) {
    _hp = current;
    _maxHp = maximum;
}

void RunOverlay::OnStaggerChanged(float fill, float) {
    _stagger = fill;
}

void RunOverlay::OnGameStateChanged(Enums::GameState state) {
    _gameState = state;
    if (state == Enums::GameState::Starting) StopSkill();
}

void RunOverlay::OnSkillInitialized(std::string id) {
    StopSkill();
    _skillId = std::move(id);
    _skillActive = false;
    auto& bus = *ObserverService::instance;
    _skillSubscriptions += bus.Subscribe<&RunOverlay::OnSkillFillChanged>(
        ObserverEvent::Gameplay::OnSkillFillChangedFor(_skillId), this);
    _skillSubscriptions += bus.Subscribe<&RunOverlay::OnSkillActivated>(
        ObserverEvent::Gameplay::OnSkillActivatedFor(_skillId), this);
    _skillSubscriptions += bus.Subscribe<&RunOverlay::OnSkillDeactivated>(
        ObserverEvent::Gameplay::OnSkillDeactivatedFor(_skillId), this);
}

void RunOverlay::StopSkill() {
    _skillSubscriptions.Clear();
    _skillId.clear();
}

void RunOverlay::LateUpdate() {
    std::string text;
    const bool inRun = _gameState == Enums::GameState::Starting || _gameState == Enums::GameState::Started ||
                       _gameState == Enums::GameState::GameOver;
    if (inRun) {
        using Utilities::Language;
        text = "Portal  " + Language::FormatNumber(_hp, 1) + " / " + Language::FormatNumber(_maxHp, 1) + "\n";
        text += "Stagger " + std::to_string(static_cast<int>(_stagger)) + " / 100\n";
        text += "Hero    " + std::string(Utilities::EnumToString(_playerState)) + "\n";
        if (!_skillId.empty()) {
            text += "Skill   " + _skillId + (_skillActive ? "  active, " : "  charging, ") +
                    std::to_string(_skillRemaining) + " hits left\n";
        }
    }
    for (const std::string* line :
         {tutorial ? &tutorial->GetText() : nullptr, revive ? &revive->GetText() : nullptr,
          director ? &director->GetText() : nullptr}) {
        if (line && !line->empty()) text += "\n" + *line;
    }
    _text = std::move(text);
    if (!label) return;
    label->text = _text;
    Place();
}

void RunOverlay::Place() {
    const Engine::CameraComponent* camera = Engine::CameraComponent::GetMain();
    if (!camera) return;
    // Pinned to the screen's top-left corner, on the street's plane, one texture pixel per screen pixel.
    // Screen points count from the bottom-left corner.
    const float top = static_cast<float>(camera->GetPixelHeight()) - MarginPixels;
    const Engine::Vector3 corner = camera->ScreenToWorldOnPlane({MarginPixels, top}, 0.0f);
    const Engine::Vector3 next = camera->ScreenToWorldOnPlane({MarginPixels + 100.0f, top}, 0.0f);
    const float unitsPer100Pixels = next.x - corner.x;
    if (unitsPer100Pixels > 0.0f) label->pixelsPerUnit = 10000.0f / (unitsPer100Pixels * 100.0f);
    label->GetTransform().SetPosition({corner.x, corner.y, 0.0f});
    // Square to the screen while the view tilts.
    label->GetTransform().SetRotation(camera->GetTransform().GetRotation());
}

}  // namespace Mirefold::Kavo2::Scenes

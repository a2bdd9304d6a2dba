#include "Scenes/RunOverlay.h"

#include "Meta/SaveLoadManager.h"
#include "ObserverSystem/Handler.h"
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

using ObserverSystem::Handler;
using ObserverSystem::ObserverEvent;
using ObserverSystem::ObserverService;

namespace {

constexpr int SkillTag = 1;
constexpr float MarginPixels = 18.0f;

}  // namespace

void RunOverlay::OnEnable() {
    auto& bus = *ObserverService::instance;
    bus.Subscribe<&RunOverlay::OnHpChanged>(ObserverEvent::Gameplay::OnPortalHpChanged, this);
    bus.Subscribe<&RunOverlay::OnStaggerChanged>(ObserverEvent::Gameplay::OnPortalStaggerChanged, this);
    bus.Subscribe<&RunOverlay::OnPlayerStateChanged>(ObserverEvent::Gameplay::OnPlayerStateChanged, this);
    bus.Subscribe<&RunOverlay::OnGameStateChanged>(ObserverEvent::Gameplay::OnGameStateChanged, this);
    bus.Subscribe<&RunOverlay::OnSkillInitialized>(ObserverEvent::Gameplay::OnSkillInitialized, this);
}

void RunOverlay::OnDisable() {
    StopSkill();
    if (auto* bus = ObserverService::instance.Get()) bus->UnsubscribeAll(this);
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
    const std::string suffix = _skillId;
    bus.Subscribe(
        std::string(ObserverEvent::Gameplay::OnSkillFillChanged) + suffix,
        Handler<int>::Bind(this, SkillTag, [this](int remaining) { OnSkillFillChanged(remaining); }));
    bus.Subscribe(std::string(ObserverEvent::Gameplay::OnSkillActivated) + suffix,
                  Handler<bool>::Bind(this, SkillTag, [this](bool lasting) { OnSkillActivated(lasting); }));
    bus.Subscribe(std::string(ObserverEvent::Gameplay::OnSkillDeactivated) + suffix,
                  Handler<>::Bind(this, SkillTag, [this] { OnSkillDeactivated(); }));
}

void RunOverlay::StopSkill() {
    if (_skillId.empty()) return;
    if (auto* bus = ObserverService::instance.Get()) {
        bus->Unsubscribe(std::string(ObserverEvent::Gameplay::OnSkillFillChanged) + _skillId,
                         Handler<int>::Key(this, SkillTag));
        bus->Unsubscribe(std::string(ObserverEvent::Gameplay::OnSkillActivated) + _skillId,
                         Handler<bool>::Key(this, SkillTag));
        bus->Unsubscribe(std::string(ObserverEvent::Gameplay::OnSkillDeactivated) + _skillId,
                         Handler<>::Key(this, SkillTag));
    }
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
    // Until the interface shows it as a toast, the player reads it here.
    if (const std::string& problem = Meta::SaveLoadManager::GetSaveProblem(); !problem.empty()) {
        text += "\n" + problem;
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

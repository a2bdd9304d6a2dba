/*
 * Swaps the scenery to match a chapter: it maps the chapter to a theme, loads that theme's record
 * and hands its values to the background object, camera, fog and ground. The trigger is the main
 * menu's fade-in event, which leads through the saved stage to `SetBackground(int, bool)`, where
 * all changes are made. The path helpers tie a theme number to its resource names.
 */
#include "Background/EnvironmentManager.h"

#include "Background/QuadRenderer.h"
#include "Meta/ResourceManager.h"
#include "Meta/Savables/StageData.h"
#include "Meta/SaveLoadManager.h"
#include "ObserverSystem/ObserverEvent.h"
#include "ObserverSystem/ObserverService.h"
#include "RemoteSettings/StageVisualSettings.h"
#include "engine/Art/BackgroundTheme.h"
#include "engine/Core/Templates.h"
#include "engine/Scene/CameraComponent.h"
#include "engine/Scene/SpriteRenderer.h"

namespace Mirefold::Kavo2::Background {

using ObserverSystem::ObserverEvent;
using RemoteSettings::StageVisualSettings;

namespace {
constexpr std::string_view MaterialPrefix = "Materials/Stage";
constexpr std::string_view MaterialSuffix = "Ground";
}  // namespace

std::string EnvironmentManager::GetVisualSettingsPath(int index) {
    return "RemoteConfigSettings/StageVisuals/Stage" + std::to_string(index) + "VisualSettings";
}

std::string EnvironmentManager::GetBackgroundTemplatePath(int index) {
    return "Backgrounds/Stage" + std::to_string(index) + "Background";
}

std::string EnvironmentManager::GetGroundMaterialPath(int index) {
    return std::string(MaterialPrefix) + std::to_string(index) + std::string(MaterialSuffix);
}

// Finds the theme by building every theme's path and comparing, so only exact matches for themes 0
// to 7 count.
std::string EnvironmentManager::GetGroundMaterialPicture(std::string_view materialPath) {
    for (int i = 0; i < ThemeCount; ++i) {
        if (materialPath == GetGroundMaterialPath(i)) return "Background/" + std::to_string(i) + "/Ground";
    }
    return {};
}

void EnvironmentManager::Initialize() {
    _mainCam = Engine::Handle<Engine::CameraComponent>(Engine::CameraComponent::GetMain());
}

void EnvironmentManager::OnEnable() {
    // Only the registered instance subscribes, so a duplicate does not react to the event.
    if (instance.Get() != this) return;
    GetSubscriptions() +=
        ObserverSystem::ObserverService::instance->Subscribe<&EnvironmentManager::OnFadingInToMainMenu>(
            ObserverEvent::OnMetaStateBegin::FadingInToMainMenu, this);
}

void EnvironmentManager::SetBackground() {
    const auto* stages = Meta::SaveLoadManager::GetSavable<Meta::Savables::StageData>();
    SetBackground(stages ? stages->GetCurrentStage() : 0, false);
}

void EnvironmentManager::SetBackground(int index, bool force) {
    // The second modulo handles negative numbers, as C++ keeps the sign of the remainder: 10 gives
    // 2, and -1 gives -1 + 8 = 7.
    index = ((index % ThemeCount) + ThemeCount) % ThemeCount;
    if (!force && index == _currentBgIndex) return;
    _currentBgIndex = index;

    auto visuals = Meta::ResourceManager::Load<StageVisualSettings>(GetVisualSettingsPath(index));
    if (!visuals) visuals = Meta::ResourceManager::Load<StageVisualSettings>(GetVisualSettingsPath(0));
    // Leaving before the old background is destroyed keeps the present scenery whole.
    if (!visuals) return;

    if (_currentBgGo) Engine::Destroy(_currentBgGo.Get());
    // Cleared here so that a theme without a template reports no background.
    _currentBgGo = nullptr;
    if (!visuals->bgTemplate.empty()) {
        Engine::SceneObject* parent = backgroundParent ? backgroundParent.Get() : GetSceneObject();
        _currentBgGo = Engine::Templates::Instantiate(visuals->bgTemplate, parent);
    }

    // The camera may not have been there yet when `Initialize` ran.
    if (!_mainCam) _mainCam = Engine::Handle<Engine::CameraComponent>(Engine::CameraComponent::GetMain());
    if (_mainCam) {
        _mainCam->clearColor = visuals->fogColor;
        _mainCam->ambient = visuals->ambientColor;
    }
    if (skyFog) skyFog->color = visuals->fogColor;
    const std::string groundPicture = GetGroundMaterialPicture(visuals->groundMaterial);
    if (groundFill && !groundPicture.empty()) {
        // "Background/<theme>/Ground": its lowest row is the theme's ground colour, shaded.
        const std::size_t digit = std::string_view("Background/").size();
        // Reads a single digit, which is enough while theme numbers stay below 10: in
        // "Background/3/Ground" the character at position 11 is '3', giving 3.
        const int theme = groundPicture.size() > digit ? groundPicture[digit] - '0' : 0;
        if (theme >= 0 && theme < Engine::BackgroundTheme::Count) {
            const Engine::Color ground = Engine::BackgroundTheme::Get(theme).groundColor;
            groundFill->color = {ground.r * 0.7f, ground.g * 0.7f, ground.b * 0.7f, 1.0f};
        }
    }
    for (const auto& ground : grounds) {
        if (!ground || groundPicture.empty()) continue;
        // Setting the path only swaps the texture held by the renderer; `Apply` passes it on to
        // the quad.
        ground->SetTexturePath(groundPicture);
        ground->Apply();
    }
}

}  // namespace Mirefold::Kavo2::Background

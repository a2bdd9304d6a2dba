#include "Scenes/MainScene.h"

#include "Background/CameraFollowerX.h"
#include "Background/EnvironmentManager.h"
#include "Gameplay/GameplayTutorialManager.h"
#include "Gameplay/Managers/CameraManager.h"
#include "Gameplay/Managers/EnemyManager.h"
#include "Gameplay/Managers/EnemyPoolManager.h"
#include "Gameplay/Managers/GameManager.h"
#include "Gameplay/Managers/InputManager.h"
#include "Gameplay/Managers/RagdollPoolManager.h"
#include "Gameplay/Player.h"
#include "Gameplay/PortalManager.h"
#include "Gameplay/PortalVisual.h"
#include "Gameplay/StatisticsTracker.h"
#include "Meta/MetaManager.h"
#include "Meta/ResourceManager.h"
#include "Meta/Savables/EconomyData.h"
#include "Meta/Savables/StageData.h"
#include "Meta/SaveLoadManager.h"
#include "RemoteSettings/CameraSettings.h"
#include "RemoteSettings/ReviveSettings.h"
#include "RemoteSettings/RuneSettings.h"
#include "Scenes/BackgroundTemplates.h"
#include "Scenes/EnemyTemplate.h"
#include "Scenes/FigureTemplate.h"
#include "Scenes/HudTemplates.h"
#include "Scenes/MenuTemplates.h"
#include "Scenes/RunBot.h"
#include "Scenes/RunDirector.h"
#include "UI/Gameplay/GameplayUIManager.h"
#include "UI/Popups/EndGamePopup.h"
#include "engine/Core/Scene.h"
#include "engine/Core/SceneObject.h"
#include "engine/Core/Templates.h"
#include "engine/Scene/CameraComponent.h"
#include "engine/Scene/SpriteRenderer.h"

namespace Mirefold::Kavo2::Scenes {
namespace {

using namespace Mirefold::Engine;

constexpr std::string_view RunePickupTemplate = "Gameplay/RunePickup";

template <class T>
std::shared_ptr<T> LoadSettings(std::string_view path) {
    return Meta::ResourceManager::Load<T>(std::string(path));
}

}  // namespace

void BuildMainScene(Scene& scene, const RunOptions& options) {
    // The camera hangs from the rig the shakes move; its own position is the follow and the zoom.
    // Its height above the hero, kept from here on, puts the street a fifth of the way up a 16:9
    // view, the fight filling the middle and the top left to the HUD; it starts at the normal zoom.
    SceneObject& rig = scene.CreateObject("Camera Rig");
    SceneObject& cameraObject = rig.CreateChild("Main Camera");
    cameraObject.GetTransform().SetLocalPosition({0.0f, 2.6f, -6.5f});
    auto& camera = cameraObject.AddComponent<CameraComponent>();
    camera.isMain = true;

    BuildEnvironment(scene);
    // Street furniture the scroll slides past.
    SceneObject& street = scene.CreateObject("Street");

    SceneObject& hero = scene.CreateObject("Hero");
    auto& player = hero.AddComponent<Gameplay::Player>();
    FigureTemplate::BuildHero(hero, player);

    SceneObject& left = scene.CreateObject("Left Lane");
    SceneObject& right = scene.CreateObject("Right Lane");
    SceneObject& spareEnemies = scene.CreateObject("Enemy Pool");

    SceneObject& rune = scene.CreateObject("Rune");
    auto& runeSr = rune.AddComponent<SpriteRenderer>("Gameplay/Rune");
    runeSr.size = {0.5f, 0.625f};
    runeSr.sortingOrder = 5;
    SceneObject* runePickup = nullptr;
    if (Templates::IsRegistered(std::string(RunePickupTemplate))) {
        runePickup = Templates::Instantiate(std::string(RunePickupTemplate), scene).Get();
    }
    if (!runePickup) runePickup = &scene.CreateObject("Rune Pickup");

    SceneObject& portal = scene.CreateObject("Portal");
    // Behind the street, off to the right of the hero, where the enemies seem to pour out of it.
    portal.GetTransform().SetLocalPosition({5.5f, 0.4f, 9.0f});
    portal.AddComponent<Background::CameraFollowerX>().offsetX = 5.5f;
    auto& portalSr = portal.AddComponent<SpriteRenderer>("Gameplay/Portal");
    portalSr.size = {3.3f, 5.4f};
    portalSr.sortingOrder = -10;
    auto& portalVisual = portal.AddComponent<Gameplay::PortalVisual>();
    portalVisual.sprite = &portalSr;

    SceneObject& gameplay = scene.CreateObject("Gameplay");
    auto& pool = gameplay.AddComponent<Gameplay::EnemyPoolManager>();
    pool.parentTransform = &spareEnemies.GetTransform();
    pool.enemyTemplate = std::string(EnemyTemplate::Path);

    auto& lanes = gameplay.AddComponent<Gameplay::EnemyManager>();
    lanes.leftEnemyContainer = &left.GetTransform();
    lanes.rightEnemyContainer = &right.GetTransform();
    lanes.enemyPoolManager = &pool;
    lanes.camera = &camera;

    gameplay.AddComponent<Gameplay::PortalManager>();
    gameplay.AddComponent<Gameplay::GameplayTutorialManager>();
    gameplay.AddComponent<Gameplay::InputManager>();
    gameplay.AddComponent<Gameplay::RagdollPoolManager>();

    auto& cameras = gameplay.AddComponent<Gameplay::CameraManager>();
    cameras.ground = &street.GetTransform();
    cameras.mainCam = &camera;
    cameras.mainCamShaker = &rig.GetTransform();
    cameras.settings = LoadSettings<RemoteSettings::CameraSettings>("RemoteConfigSettings/CameraSettings");

    auto& game = gameplay.AddComponent<Gameplay::GameManager>();
    game.player = &player;
    game.runeObject = &rune;
    game.runePickup = runePickup;
    game.reviveSettings = LoadSettings<RemoteSettings::ReviveSettings>("RemoteConfigSettings/ReviveSettings");
    game.runeSettings = LoadSettings<RemoteSettings::RuneSettings>("RemoteConfigSettings/RuneSettings");

    // The development options' part in the flow (a chosen stage, `--run`, the bot).
    SceneObject& flow = scene.CreateObject("Run Flow");
    auto& director = flow.AddComponent<RunDirector>();
    director.options = options;
    MenuTemplates::Instantiate(scene);
    if (options.bot) {
        auto& bot = flow.AddComponent<RunBot>();
        bot.revives = options.botRevives;
        bot.taps = !options.botAnswersOnly;
        bot.rest = options.botRest;
        bot.tapLogFile = options.botTapLog;
    }

    auto& hud = HudTemplates::Build(scene, &rune);
    // The claim pays the run through the state machine, which then takes the game back to the menu.
    // A run of a chosen stage (`--stage`) pays without moving the saved progress on.
    hud.endGamePopup->payRewards = [&end = *hud.endGamePopup](const std::vector<Structs::RewardPtr>&,
                                                              bool trial, float progress) {
        Meta::MetaManager::ClaimRunRewards(trial, progress, end.IsDoubled(),
                                           !Gameplay::GameManager::instance->stageOverride);
    };
    hud.endGamePopup->goToMainMenu = [] {
        if (auto* meta = Meta::MetaManager::instance.Get()) meta->GoToMainMenu();
    };

    flow.AddComponent<Gameplay::StatisticsTracker>();
}

}  // namespace Mirefold::Kavo2::Scenes

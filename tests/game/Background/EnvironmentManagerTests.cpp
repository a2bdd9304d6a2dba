#include "App/Boot.h"
#include "App/GameResources.h"
#include "Background/EnvironmentManager.h"
#include "Background/QuadRenderer.h"
#include "Meta/ResourceManager.h"
#include "ObserverSystem/ObserverEvent.h"
#include "ObserverSystem/ObserverService.h"
#include "RemoteSettings/StageVisualSettings.h"
#include "Scenes/BackgroundTemplates.h"
#include "engine/Art/BackgroundTheme.h"
#include "engine/Core/Engine.h"
#include "engine/Core/Log.h"
#include "engine/Core/SceneManager.h"
#include "engine/Core/SceneObject.h"
#include "engine/Core/Templates.h"
#include "engine/Scene/CameraComponent.h"
#include "engine/Scene/SpriteRenderer.h"
#include "engine/Scene/TexturedQuadRenderer.h"
#include "game/Meta/ContentFolder.h"

#include <gtest/gtest.h>

namespace Mirefold::Kavo2::Background {
namespace {

using namespace Mirefold::Engine;
using Meta::ResourceManager;
using RemoteSettings::StageVisualSettings;

class EnvironmentManagerTest : public ::testing::Test {
protected:
    EnvironmentManagerTest() {
        App::Boot::PrepareResources(KAVO2_SOURCE_CONTENT_DIR);
        App::GameResources::Register();
        SceneObject::Create("Bus").AddComponent<ObserverSystem::ObserverService>();
        camera = &SceneObject::Create("Main Camera").AddComponent<CameraComponent>();
        environment =
            Scenes::BuildEnvironment(SceneManager::GetActiveScene()).GetComponent<EnvironmentManager>();
    }

    static Color FogOf(int theme) {
        return ResourceManager::Load<StageVisualSettings>(EnvironmentManager::GetVisualSettingsPath(theme))
            ->fogColor;
    }

    Mirefold::Engine::Engine engine{EngineSettings{.rethrowExceptions = true}};
    CameraComponent* camera = nullptr;
    EnvironmentManager* environment = nullptr;
};

TEST_F(EnvironmentManagerTest, ChaptersWrapOntoTheEightThemesAndARepeatIsIgnoredUnlessForced) {
    EXPECT_EQ(environment->GetCurrentBackgroundIndex(), -1);
    environment->SetBackground(9, false);
    EXPECT_EQ(environment->GetCurrentBackgroundIndex(), 1);
    const Handle<SceneObject> first = environment->GetCurrentBackground();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->GetName(), "Stage1Background");
    EXPECT_EQ(camera->clearColor, FogOf(1));
    EXPECT_EQ(environment->skyFog->color, FogOf(1));
    EXPECT_EQ(camera->ambient,
              ResourceManager::Load<StageVisualSettings>(EnvironmentManager::GetVisualSettingsPath(1))
                  ->ambientColor);
    EXPECT_EQ(environment->grounds[0]->GetComponent<TexturedQuadRenderer>()->quad.texture.GetWidth(), 512);

    environment->SetBackground(1, false);
    EXPECT_EQ(environment->GetCurrentBackground(), first) << "the same theme is not rebuilt";
    environment->SetBackground(1, true);
    engine.RunFrames(1);
    EXPECT_FALSE(first) << "forcing rebuilds the scenery";
    EXPECT_TRUE(environment->GetCurrentBackground());

    environment->SetBackground(-1, false);
    EXPECT_EQ(environment->GetCurrentBackgroundIndex(), 7) << "a negative index wraps too";
}

TEST_F(EnvironmentManagerTest, TheMenuFadeInShowsTheCurrentChapter) {
    ObserverSystem::ObserverService::instance->Notify(
        ObserverSystem::ObserverEvent::OnMetaStateBegin::FadingInToMainMenu);
    EXPECT_EQ(environment->GetCurrentBackgroundIndex(), 0) << "chapter 0 without a loaded save";
}

TEST_F(EnvironmentManagerTest, EveryThemeHasItsSceneryTemplateAndGroundMaterial) {
    for (int i = 0; i < EnvironmentManager::ThemeCount; ++i) {
        const auto visuals =
            ResourceManager::Load<StageVisualSettings>(EnvironmentManager::GetVisualSettingsPath(i));
        ASSERT_NE(visuals, nullptr);
        EXPECT_TRUE(Templates::IsRegistered(visuals->bgTemplate)) << visuals->bgTemplate;
        EXPECT_TRUE(ResourceManager::CanResolve(ResourceManager::Template, visuals->bgTemplate));
        EXPECT_TRUE(ResourceManager::CanResolve(ResourceManager::Material, visuals->groundMaterial));
        EXPECT_EQ(EnvironmentManager::GetGroundMaterialPicture(visuals->groundMaterial),
                  "Background/" + std::to_string(i) + "/Ground");
    }
    EXPECT_EQ(EnvironmentManager::GetGroundMaterialPicture("Materials/Stage8Ground"), "");
    EXPECT_FALSE(ResourceManager::CanResolve(ResourceManager::Template, "Backgrounds/Stage8Background"));
}

TEST_F(EnvironmentManagerTest, TheStreetBelowTheGroundTakesTheDarkestColourOfEachThemesGround) {
    ASSERT_TRUE(environment->groundFill);
    for (int i = 0; i < EnvironmentManager::ThemeCount; ++i) {
        environment->SetBackground(i, true);
        const Color ground = Mirefold::Engine::BackgroundTheme::Get(i).groundColor;
        const Color fill = environment->groundFill->color;
        EXPECT_FLOAT_EQ(fill.r, ground.r * 0.7f) << i;
        EXPECT_FLOAT_EQ(fill.g, ground.g * 0.7f) << i;
        EXPECT_FLOAT_EQ(fill.b, ground.b * 0.7f) << i;
    }
}

TEST(EnvironmentFallback, AMissingThemeRecordFallsBackToThemeZeroWithoutError) {
    Mirefold::Engine::Engine engine{EngineSettings{.rethrowExceptions = true}};
    Testing::TemporaryContent content;
    content.Write("RemoteConfigSettings/StageVisuals/Stage0VisualSettings",
                  R"({"$type": "StageVisualSettings", "bgTemplate": "Backgrounds/Stage0Background",
                      "fogColor": {"r": 0.25, "g": 0.5, "b": 0.75, "a": 1}})");
    Scenes::RegisterBackgroundTemplates();
    SceneObject::Create("Bus").AddComponent<ObserverSystem::ObserverService>();
    auto& camera = SceneObject::Create("Main Camera").AddComponent<CameraComponent>();
    auto& environment =
        *Scenes::BuildEnvironment(SceneManager::GetActiveScene()).GetComponent<EnvironmentManager>();
    LogCapture log;
    environment.SetBackground(3, false);
    EXPECT_TRUE(log.GetErrors().empty());
    EXPECT_EQ(environment.GetCurrentBackgroundIndex(), 3);
    EXPECT_EQ(camera.clearColor, Color(0.25f, 0.5f, 0.75f, 1.0f));
    ASSERT_TRUE(environment.GetCurrentBackground());
    EXPECT_EQ(environment.GetCurrentBackground()->GetName(), "Stage0Background");
}

}  // namespace
}  // namespace Mirefold::Kavo2::Background

/*
 * Tests how a chapter number becomes a visible street: EnvironmentManager wraps it onto a theme,
 * loads that theme's visual settings, builds the scenery template they name, and colours the
 * camera, fog and ground. The fixture uses the game's real content, so the tests also hold the
 * records, templates, materials and scenery sizes to one another. The coverage test works out what
 * a tilted view can show at each depth and compares it with the size of every part there. A last
 * test leaves the fixture aside and supplies a single theme record, to show the fallback.
 */
#include "App/Boot.h"
#include "App/GameResources.h"
#include "Background/CameraFollowerX.h"
#include "Background/EnvironmentManager.h"
#include "Background/ObjectRepeater.h"
#include "Background/QuadRenderer.h"
#include "Gameplay/Managers/CameraManager.h"
#include "Meta/ResourceManager.h"
#include "ObserverSystem/ObserverEvent.h"
#include "ObserverSystem/ObserverService.h"
#include "RemoteSettings/CameraSettings.h"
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

#include <cmath>
#include <string>

namespace Mirefold::Kavo2::Background {
namespace {

using namespace Mirefold::Engine;
using Meta::ResourceManager;
using RemoteSettings::StageVisualSettings;

class EnvironmentManagerTest : public ::testing::Test {
protected:
    // The order matters: content and templates are registered before the environment is built from
    // them, and the bus and the camera are already in the scene by then. Later the menu test sends
    // its event through that bus, and SetBackground colours that camera.
    EnvironmentManagerTest() {
        App::Boot::PrepareResources(KAVO2_SOURCE_CONTENT_DIR);
        App::GameResources::Register();
        SceneObject::Create("Bus").AddComponent<ObserverSystem::ObserverService>();
        camera = &SceneObject::Create("Main Camera").AddComponent<CameraComponent>();
        environment =
            Scenes::BuildEnvironment(SceneManager::GetActiveScene()).GetComponent<EnvironmentManager>();
    }

    // Reads the expected colour from the same record that the manager uses, so retuning a theme's
    // fog does not break the tests.
    static Color FogOf(int theme) {
        return ResourceManager::Load<StageVisualSettings>(EnvironmentManager::GetVisualSettingsPath(theme))
            ->fogColor;
    }

    Mirefold::Engine::Engine engine{EngineSettings{.rethrowExceptions = true}};
    CameraComponent* camera = nullptr;
    EnvironmentManager* environment = nullptr;
};

TEST_F(EnvironmentManagerTest, ChaptersWrapOntoTheEightThemesAndARepeatIsIgnoredUnlessForced) {
    // Before the first SetBackground the index is -1, which matches no theme, so even theme 0
    // counts as a change.
    EXPECT_EQ(environment->GetCurrentBackgroundIndex(), -1);
    // Nine wraps to 9 - 8 = 1, the second theme.
    environment->SetBackground(9, false);
    EXPECT_EQ(environment->GetCurrentBackgroundIndex(), 1);
    // A handle, unlike a plain pointer, can be asked later whether its object still exists; the
    // check after the forced rebuild relies on that.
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
    // The old scenery is looked at only after a frame has run, which gives its destruction time to
    // take effect.
    engine.RunFrames(1);
    EXPECT_FALSE(first) << "forcing rebuilds the scenery";
    EXPECT_TRUE(environment->GetCurrentBackground());

    // In C++ -1 % 8 is -1, so a plain remainder would give an index outside the themes; the result
    // has to be brought up to 7.
    environment->SetBackground(-1, false);
    EXPECT_EQ(environment->GetCurrentBackgroundIndex(), 7) << "a negative index wraps too";
}

TEST_F(EnvironmentManagerTest, TheMenuFadeInShowsTheCurrentChapter) {
    // No test code calls SetBackground here. The index leaves -1 only because the manager listens
    // for this event.
    ObserverSystem::ObserverService::instance->Notify(
        ObserverSystem::ObserverEvent::OnMetaStateBegin::FadingInToMainMenu);
    EXPECT_EQ(environment->GetCurrentBackgroundIndex(), 0) << "chapter 0 without a loaded save";
}

TEST_F(EnvironmentManagerTest, EveryThemeHasItsSceneryTemplateAndGroundMaterial) {
    for (int i = 0; i < EnvironmentManager::ThemeCount; ++i) {
        // The record refers to its template and material by name, and a misspelt name would show
        // only when that theme came up in play. This loop looks up each of them for all the
        // themes.
        const auto visuals =
            ResourceManager::Load<StageVisualSettings>(EnvironmentManager::GetVisualSettingsPath(i));
        ASSERT_NE(visuals, nullptr);
        EXPECT_TRUE(Templates::IsRegistered(visuals->bgTemplate)) << visuals->bgTemplate;
        EXPECT_TRUE(ResourceManager::CanResolve(ResourceManager::Template, visuals->bgTemplate));
        EXPECT_TRUE(ResourceManager::CanResolve(ResourceManager::Material, visuals->groundMaterial));
        // The picture must belong to the same theme as the record: the material of theme 3 has to
        // lead to Background/3/Ground.
        EXPECT_EQ(EnvironmentManager::GetGroundMaterialPicture(visuals->groundMaterial),
                  "Background/" + std::to_string(i) + "/Ground");
    }
    // Theme numbers end at 7, so a material of theme 8 gives an empty path and its template does
    // not resolve.
    EXPECT_EQ(EnvironmentManager::GetGroundMaterialPicture("Materials/Stage8Ground"), "");
    EXPECT_FALSE(ResourceManager::CanResolve(ResourceManager::Template, "Backgrounds/Stage8Background"));
}

TEST_F(EnvironmentManagerTest, TheStreetBelowTheGroundTakesTheDarkestColourOfEachThemesGround) {
    ASSERT_TRUE(environment->groundFill);
    for (int i = 0; i < EnvironmentManager::ThemeCount; ++i) {
        environment->SetBackground(i, true);
        const Color ground = Mirefold::Engine::BackgroundTheme::Get(i).groundColor;
        const Color fill = environment->groundFill->color;
        // The fill is the theme's ground colour times 0.7 in each channel, so a ground value of
        // 0.5 gives 0.35.
        EXPECT_FLOAT_EQ(fill.r, ground.r * 0.7f) << i;
        EXPECT_FLOAT_EQ(fill.g, ground.g * 0.7f) << i;
        EXPECT_FLOAT_EQ(fill.b, ground.b * 0.7f) << i;
    }
}

/// Half the width and height of what a view of `aspect` and vertical field of view `fov` shows at
/// `distance`, rolled up to `roll` degrees either way (the hills' tilt): the box it needs covered.
Vector2 CoveredHalfExtents(float aspect, float fov, float distance, float roll) {
    // Half the height is the distance times the tangent of half the view angle, and half the width
    // follows from the aspect. At distance 10, 60 degrees and aspect 2 that is about 5.77 high and
    // 11.55 wide.
    const float hy = distance * std::tan(fov * 0.5f * 3.14159265f / 180.0f), hx = hy * aspect;
    const float c = std::cos(roll * 3.14159265f / 180.0f), s = std::sin(roll * 3.14159265f / 180.0f);
    // A tilted rectangle needs a larger upright box, as each side adds its share to both
    // directions. With the values above and a roll of 6 degrees, half the width grows to about
    // 12.09 and half the height to about 6.95.
    return {hx * c + hy * s, hx * s + hy * c};
}

/// A quad renderer's world size: its picture at 100 pixels a unit, scaled by its object.
Vector2 QuadSize(const SceneObject& object) {
    const auto* mesh = object.GetComponent<TexturedQuadRenderer>();
    EXPECT_NE(mesh, nullptr) << object.GetName();
    // A missing mesh has already been reported by the EXPECT; returning a zero size avoids reading
    // through a null pointer, and the caller's coverage check then fails too.
    if (!mesh) return {};
    const Vector3 scale = object.GetTransform().GetLossyScale();
    // A picture 1024 pixels wide on an object scaled by 4 is 1024 / 100 * 4 = 40.96 units wide.
    return {mesh->quad.texture.GetWidth() / 100.0f * scale.x,
            mesh->quad.texture.GetHeight() / 100.0f * scale.y};
}

TEST_F(EnvironmentManagerTest, EveryThemeCoversAVeryWideViewAtTheFarthestZoomAndTheTallestView) {
    // The farthest the street camera goes (the boss fight's zoom), at its height above the street.
    const float cameraZ =
        ResourceManager::Load<RemoteSettings::CameraSettings>("RemoteConfigSettings/CameraSettings")
            ->bossZoom;
    const float cameraY = 2.6f, roll = 6.0f;
    struct View {
        float width, height;
    };
    for (int theme = 0; theme < EnvironmentManager::ThemeCount; ++theme) {
        environment->SetBackground(theme, true);
        engine.RunFrames(1);  // the quads take their pictures as they start
        const SceneObject& scenery = *environment->GetCurrentBackground();
        // The aspects run from 4 down to about 1.33. The wide views test the sides, the narrow one
        // the top and foot of the sky.
        for (const View view : {View{2160, 540}, View{1600, 500}, View{2340, 1080}, View{1024, 768}}) {
            const float aspect = view.width / view.height;
            // Asks the game's own camera code for the angle, so a change there is tested against
            // the scenery at once.
            const float fov = Gameplay::CameraManager::GetFieldOfView(view.width, view.height);
            SCOPED_TRACE("theme " + std::to_string(theme) + ", " + std::to_string(int(view.width)) + "x" +
                         std::to_string(int(view.height)));
            for (std::size_t i = 0; i < scenery.GetChildCount(); ++i) {
                const SceneObject& part = *scenery.GetChild(i);
                const float z = part.GetTransform().GetPosition().z;
                // What a view shows grows with distance, so every part is measured at its own
                // depth, counted from the camera's z.
                const Vector2 needed = CoveredHalfExtents(aspect, fov, z - cameraZ, roll);
                // Parts are told apart by name, then by component. The sky must fill the view on
                // all sides but is checked for the layers only at the left and right; a part that
                // matches no branch is not measured.
                if (part.GetName() == "Sky") {
                    const Vector2 size = QuadSize(part);
                    const float y = part.GetTransform().GetPosition().y;
                    EXPECT_GE(size.x * 0.5f, needed.x) << "the sky's sides show";
                    EXPECT_LE(y - size.y * 0.5f, cameraY - needed.y) << "the sky's foot shows";
                    EXPECT_GE(y + size.y * 0.5f, cameraY + needed.y) << "the sky's top shows";
                } else if (part.GetName().starts_with("Layer")) {
                    EXPECT_GE(QuadSize(part).x * 0.5f, needed.x) << part.GetName() << "'s sides show";
                } else if (const auto* row = part.GetComponent<ObjectRepeater>()) {
                    // The same distance at which the repeater wraps a prop: five props of size 10
                    // reach 30 units to either side.
                    const float reach =
                        row->objectSize * (static_cast<float>(row->objects.size()) + 1) * 0.5f;
                    // Half a prop is added because the distance counts to its centre. With 20
                    // units in view and props 10 wide, wrapping must wait until 25, when the near
                    // edge has left the view too.
                    EXPECT_GE(reach, needed.x + row->objectSize * 0.5f) << part.GetName() << " wrap in view";
                }
            }
        }
    }
    // The fog and the ground belong to the environment and not to a theme's scenery, so they are
    // measured once, after the loop, for the widest aspect of 4.
    const Vector2 farthest = CoveredHalfExtents(2160.0f / 540.0f, 62.0f, 28.0f - cameraZ, roll);
    EXPECT_GE(environment->skyFog->size.x * 0.5f, farthest.x) << "the fog's sides show";
    const SceneObject* ground = environment->GetSceneObject()->FindChild("Ground");
    ASSERT_NE(ground, nullptr);
    // The ground is measured at z = 0, so its distance is just -cameraZ, and 2 units are asked for
    // beyond the edge of the view.
    EXPECT_GE(QuadSize(*ground).x * 0.5f,
              CoveredHalfExtents(2160.0f / 540.0f, 62.0f, -cameraZ, roll).x + 2.0f)
        << "the street's ends show";
}

TEST_F(EnvironmentManagerTest, TheSunOrTheMoonHangsRoundJustInFrontOfTheSkyFollowingTheView) {
    for (const int theme : {0, 1}) {
        environment->SetBackground(theme, true);
        const SceneObject& scenery = *environment->GetCurrentBackground();
        const Mirefold::Engine::BackgroundTheme& look = Mirefold::Engine::BackgroundTheme::Get(theme);
        // The theme names its own light, so the same lookup finds the sun in one theme and the
        // moon in another.
        const SceneObject* light = scenery.FindChild(std::string(look.GetSkyLightPart()));
        const SceneObject* sky = scenery.FindChild("Sky");
        ASSERT_NE(light, nullptr) << theme;
        ASSERT_NE(sky, nullptr);
        const auto* sprite = light->GetComponent<SpriteRenderer>();
        ASSERT_NE(sprite, nullptr);
        EXPECT_EQ(sprite->GetSpritePath(), look.GetPath(look.GetSkyLightPart()));
        EXPECT_GT(sprite->size.x, 10.0f);
        // The light is round only if both its size and the scale inherited from its parents are
        // equal in x and y; either alone could stretch it.
        EXPECT_EQ(sprite->size.x, sprite->size.y) << "round, at any shape of the view";
        const Vector3 scale = light->GetTransform().GetLossyScale();
        EXPECT_EQ(scale.x, scale.y);
        // The camera looks from negative z, so a smaller z is nearer to it. The sorting orders
        // must agree: above the sky and below Layer 0, or the light would vanish behind the sky or
        // shine in front of the scenery.
        EXPECT_LT(light->GetTransform().GetPosition().z, sky->GetTransform().GetPosition().z);
        EXPECT_GT(sprite->sortingOrder, sky->GetComponent<TexturedQuadRenderer>()->sortingOrder);
        EXPECT_LT(sprite->sortingOrder,
                  scenery.FindChild("Layer 0")->GetComponent<TexturedQuadRenderer>()->sortingOrder);
        EXPECT_NE(light->GetComponent<CameraFollowerX>(), nullptr);
    }
    EXPECT_EQ(Mirefold::Engine::BackgroundTheme::Get(1).GetSkyLightPart(), "Moon") << "a night theme";
}

TEST(EnvironmentFallback, AMissingThemeRecordFallsBackToThemeZeroWithoutError) {
    Mirefold::Engine::Engine engine{EngineSettings{.rethrowExceptions = true}};
    Testing::TemporaryContent content;
    // Only theme 0 has a record in this folder, so asking for theme 3 has to fall back.
    content.Write("RemoteConfigSettings/StageVisuals/Stage0VisualSettings",
                  R"({"$type": "StageVisualSettings", "bgTemplate": "Backgrounds/Stage0Background",
                      "fogColor": {"r": 0.25, "g": 0.5, "b": 0.75, "a": 1}})");
    // The fixture's setup is not used here, so the background templates are registered by hand
    // before the environment is built.
    Scenes::RegisterBackgroundTemplates();
    SceneObject::Create("Bus").AddComponent<ObserverSystem::ObserverService>();
    auto& camera = SceneObject::Create("Main Camera").AddComponent<CameraComponent>();
    auto& environment =
        *Scenes::BuildEnvironment(SceneManager::GetActiveScene()).GetComponent<EnvironmentManager>();
    // Capturing starts after the scene is built, so only what SetBackground logs is counted.
    LogCapture log;
    environment.SetBackground(3, false);
    EXPECT_TRUE(log.GetErrors().empty());
    // The index keeps the theme that was asked for, 3, while the colours and the scenery come from
    // theme 0. Code that reads the index therefore cannot take it as the theme on show.
    EXPECT_EQ(environment.GetCurrentBackgroundIndex(), 3);
    EXPECT_EQ(camera.clearColor, Color(0.25f, 0.5f, 0.75f, 1.0f));
    ASSERT_TRUE(environment.GetCurrentBackground());
    EXPECT_EQ(environment.GetCurrentBackground()->GetName(), "Stage0Background");
}

}  // namespace
}  // namespace Mirefold::Kavo2::Background

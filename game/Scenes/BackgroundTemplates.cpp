#include "Scenes/BackgroundTemplates.h"

#include "Background/CameraFollowerX.h"
#include "Background/EnvironmentManager.h"
#include "Background/ObjectRepeater.h"
#include "Background/QuadRenderer.h"
#include "Background/TrainManager.h"
#include "engine/Art/BackgroundScene.h"
#include "engine/Art/BackgroundTheme.h"
#include "engine/Core/Scene.h"
#include "engine/Core/SceneObject.h"
#include "engine/Core/Templates.h"
#include "engine/Render/Image.h"
#include "engine/Render/Sprite.h"
#include "engine/Render/Texture.h"
#include "engine/Scene/SpriteRenderer.h"
#include "engine/Scene/TexturedQuadRenderer.h"

#include <string>

namespace Mirefold::Kavo2::Scenes {
namespace {

using namespace Mirefold::Engine;
using Background::EnvironmentManager;
using Background::QuadRenderer;

/// Everything of the scenery draws behind the fight, in this order (far to near).
enum BackdropOrder : int {
    SkyOrder,
    SkyLightOrder,
    FarLayerOrder,
    FogOrder,
    LayerOrder,
    TrainOrder = LayerOrder + 4,
    HouseOrder,
    LampOrder,
    GroundOrder
};

constexpr float PixelsPerUnit = 100.0f;

Vector2 PictureSize(const char* part) {
    int w = 0, h = 0;
    BackgroundTheme::GetSize(part, w, h);
    return {static_cast<float>(w) / PixelsPerUnit, static_cast<float>(h) / PixelsPerUnit};
}

/// A parallax quad on `object`, stretched to `width` × `height` world units.
QuadRenderer& AddQuad(SceneObject& object, const std::string& picture, const char* part, float width,
                      float height, int order, bool lit) {
    const Vector2 size = PictureSize(part);
    object.GetTransform().SetLocalScale({width / size.x, height / size.y, 1.0f});
    auto& mesh = object.AddComponent<TexturedQuadRenderer>();
    mesh.sortingLayer = BackgroundScene::SortingLayer;
    mesh.sortingOrder = order;
    mesh.lit = lit;
    auto& quad = object.AddComponent<QuadRenderer>();
    quad.SetTexturePath(picture);
    return quad;
}

SpriteRenderer& AddProp(SceneObject& object, const std::string& picture, float scale, int order) {
    object.GetTransform().SetLocalScale({scale, scale, 1.0f});
    auto& sprite = object.AddComponent<SpriteRenderer>(picture);
    sprite.sortingLayer = BackgroundScene::SortingLayer;
    sprite.sortingOrder = order;
    sprite.lit = true;
    return sprite;
}

/// A row of `count` props `spacing` apart, centred on x = 0, that wraps around the camera.
void AddRow(SceneObject& root, const BackgroundTheme& theme, const char* part, int count, float spacing,
            float y, float z, float scale, int order) {
    SceneObject& row = root.CreateChild(std::string(part) + "s");
    auto& repeater = row.AddComponent<Background::ObjectRepeater>();
    repeater.objectSize = spacing;
    for (int i = 0; i < count; ++i) {
        SceneObject& prop = row.CreateChild(std::string(part) + " " + std::to_string(i));
        prop.GetTransform().SetLocalPosition({(static_cast<float>(i) - (count - 1) * 0.5f) * spacing, y, z});
        AddProp(prop, theme.GetPath(part), scale, order);
        repeater.objects.push_back(prop.GetHandle());
    }
}

void BuildScenery(SceneObject& root, int themeIndex) {
    const BackgroundTheme& theme = BackgroundTheme::Get(themeIndex);

    // The sky hangs far behind everything, wide and tall enough for any zoom, aspect and tilt of the
    // street camera.
    constexpr Vector3 SkyAt{0.0f, 4.0f, 60.0f};
    SceneObject& sky = root.CreateChild("Sky");
    sky.GetTransform().SetLocalPosition(SkyAt);
    AddQuad(sky, theme.GetPath("Sky"), "Sky", BackgroundTheme::SkyWidth, BackgroundTheme::SkyHeight, SkyOrder,
            false);
    sky.AddComponent<Background::CameraFollowerX>();

    // The sun or the moon, just in front of the sky: a picture of its own, scaled alike both ways.
    SceneObject& light = root.CreateChild(std::string(theme.GetSkyLightPart()));
    light.GetTransform().SetLocalPosition(
        {SkyAt.x + theme.skyLightOffset.x, SkyAt.y + theme.skyLightOffset.y, SkyAt.z - 0.5f});
    auto& lightSprite = light.AddComponent<SpriteRenderer>(theme.GetPath(theme.GetSkyLightPart()));
    const float lightSize = 2.0f * theme.skyLightRadius / BackgroundTheme::SkyLightDiscShare;
    lightSprite.size = {lightSize, lightSize};
    lightSprite.sortingLayer = BackgroundScene::SortingLayer;
    lightSprite.sortingOrder = SkyLightOrder;
    light.AddComponent<Background::CameraFollowerX>().offsetX = theme.skyLightOffset.x;

    for (int k = 0; k < BackgroundTheme::LayerCount; ++k) {
        const BackgroundTheme::Layer& layer = theme.layers[static_cast<std::size_t>(k)];
        const Vector2 size = PictureSize("Layer0");
        const float height = layer.width / layer.repeats * size.y / size.x;
        SceneObject& object = root.CreateChild("Layer " + std::to_string(k));
        object.GetTransform().SetLocalPosition({0.0f, layer.bottom + height * 0.5f, layer.z});
        QuadRenderer& quad = AddQuad(object, layer.path, "Layer0", layer.width, height,
                                     k == 0 ? FarLayerOrder : LayerOrder + k, true);
        quad.parallax = true;
        quad.parallaxStrength = layer.parallaxStrength;
        quad.scale = layer.repeats;
        object.AddComponent<Background::CameraFollowerX>();
    }

    SceneObject& train = root.CreateChild("Train");
    train.GetTransform().SetLocalPosition({18.0f, -0.6f, 12.0f});  // rolls into view soon after the start
    auto& trainManager = train.AddComponent<Background::TrainManager>();
    trainManager.travelSpeed = 4.5f;
    trainManager.travelStartX = 48.0f;
    trainManager.travelEndX = -80.0f;
    for (int i = 0; i < 5; ++i) {
        SceneObject& car = train.CreateChild(i == 0 ? "Locomotive" : "Wagon " + std::to_string(i));
        car.GetTransform().SetLocalPosition({static_cast<float>(i) * 6.3f, 0.0f, 0.0f});
        AddProp(car, theme.GetPath(i == 0 ? "Locomotive" : "Wagon"), 1.4f, TrainOrder).flipX = true;
        if (i > 0) trainManager.wagons.push_back(car.GetHandle());
    }

    // Enough props that a 4:1 view never sees one wrap around.
    AddRow(root, theme, "House", 8, 9.0f, -0.3f, 6.0f, 1.5f, HouseOrder);
    AddRow(root, theme, "Lamp", 7, 7.0f, -0.05f, 1.5f, 1.1f, LampOrder);
}

/// White fading to clear upwards: tinted with the fog colour, it veils the skyline's feet.
Sprite MakeFogSprite() {
    constexpr int Width = 4, Height = 64;
    Image image(Width, Height);
    for (int y = 0; y < Height; ++y) {
        const float alpha = 0.8f * static_cast<float>(y) / (Height - 1);  // image rows run top to bottom
        for (int x = 0; x < Width; ++x) image.SetPixel(x, y, Color(1.0f, 1.0f, 1.0f, alpha));
    }
    return Sprite::FromTexture(Texture::FromImage(std::move(image)));
}

/// Plain white, tinted by the renderer's colour.
Sprite MakeFillSprite() {
    Image image(4, 4, Color::White());
    return Sprite::FromTexture(Texture::FromImage(std::move(image)));
}

}  // namespace

void RegisterBackgroundTemplates() {
    for (int i = 0; i < EnvironmentManager::ThemeCount; ++i) {
        Templates::Register(EnvironmentManager::GetBackgroundTemplatePath(i),
                            [i](SceneObject& root) { BuildScenery(root, i); });
    }
}

SceneObject& BuildEnvironment(Scene& scene) {
    SceneObject& root = scene.CreateObject("Environment");
    auto& environment = root.AddComponent<EnvironmentManager>();

    SceneObject& backgroundParent = root.CreateChild("Background");
    environment.backgroundParent = backgroundParent.GetHandle();

    SceneObject& fog = root.CreateChild("Sky Fog");
    fog.GetTransform().SetLocalPosition({0.0f, 3.0f, 28.0f});
    auto& fogSprite = fog.AddComponent<SpriteRenderer>(MakeFogSprite());
    fogSprite.size = {240.0f, 12.0f};
    fogSprite.sortingLayer = BackgroundScene::SortingLayer;
    fogSprite.sortingOrder = FogOrder;
    fog.AddComponent<Background::CameraFollowerX>();
    environment.skyFog = Handle<SpriteRenderer>(&fogSprite);

    // The street the figures stand on; its picture comes with the chapter's ground material.
    SceneObject& ground = root.CreateChild("Ground");
    ground.GetTransform().SetLocalPosition({0.0f, -2.25f, 0.0f});
    const float groundWidth = 44.0f;
    QuadRenderer& groundQuad =
        AddQuad(ground, "Background/0/Ground", "Ground", groundWidth, 4.5f, GroundOrder, true);
    groundQuad.parallax = true;
    groundQuad.parallaxStrength = 1.0f;
    groundQuad.scale = groundWidth / 8.6f;  // the picture repeats about every 8.6 units
    environment.grounds.push_back(Handle<QuadRenderer>(&groundQuad));
    // The street's picture stays in view and slides by the camera's travel: the hero may roam far.
    ground.AddComponent<Background::CameraFollowerX>();

    // Below the picture the street goes on in its darkest colour, so that a tilted or zoomed-out
    // view never shows past it.
    SceneObject& fill = root.CreateChild("Ground Fill");
    fill.GetTransform().SetLocalPosition({0.0f, -14.4f, 0.0f});  // a hair under the picture: no seam
    auto& fillSprite = fill.AddComponent<SpriteRenderer>(MakeFillSprite());
    fillSprite.size = {240.0f, 20.0f};
    fillSprite.sortingLayer = BackgroundScene::SortingLayer;
    fillSprite.sortingOrder = GroundOrder;
    fillSprite.lit = true;
    fillSprite.color = Color::FromBytes(40, 32, 40);
    environment.groundFill = Handle<SpriteRenderer>(&fillSprite);
    fill.AddComponent<Background::CameraFollowerX>();
    return root;
}

}  // namespace Mirefold::Kavo2::Scenes

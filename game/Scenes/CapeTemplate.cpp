/*
 * Builds capes as chains of hinged physics bodies and paints the pictures they show. Registration
 * ties a cape's path to a factory that runs Build, which makes a kinematic top piece and the cloth
 * segments under "Physics". Build then reads its own tree back through GetParts to wire the
 * CapeVisual on the root, so the wiring has to follow the last segment. GetParts goes by the child
 * names and by the force on each segment, which makes both part of the contract. Rarity alone
 * decides the length, the trim colour and the neck tint.
 */
#include "Scenes/CapeTemplate.h"

#include "Gameplay/CapeVisual.h"
#include "Meta/Economy/EconomyIds.h"
#include "Meta/Items/ItemSlot.h"
#include "Meta/ResourceManager.h"
#include "RemoteSettings/CapeSettings.h"
#include "Scenes/CollisionLayers.h"
#include "Utility/ColorPresets.h"
#include "engine/Art/Painter.h"
#include "engine/Core/SceneObject.h"
#include "engine/Core/Templates.h"
#include "engine/Physics/BoxCollider2D.h"
#include "engine/Physics/ConstantForce2D.h"
#include "engine/Physics/HingeJoint2D.h"
#include "engine/Physics/Rigidbody2D.h"
#include "engine/Render/Sprite.h"
#include "engine/Scene/SpriteRenderer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>

namespace Mirefold::Kavo2::Scenes {
namespace {

using namespace Mirefold::Engine;

constexpr float CapePixelsPerUnit = 200.0f;
// Joint spacing, collider height and picture length all derive from this value, so the pieces stay
// aligned when it changes.
constexpr float SegmentLength = 0.15f;
constexpr float TopWidth = 0.24f;
constexpr float HemWidth = 0.34f;
// Each picture reaches a little past its joint so that the cloth shows no gaps when it bends.
constexpr float Overlap = 0.03f;

/// A trapezoid of cloth from `topWidth` to `bottomWidth`, hung from its top centre; the hem piece
/// carries a band of `trim`.
Sprite PaintSegment(float topWidth, float bottomWidth, bool hem, Color trim) {
    const float widest = std::max(topWidth, bottomWidth);
    // The 4 extra pixels leave a clear margin of 2 on each side, so the cloth's edge never touches
    // the picture's border.
    const int width = static_cast<int>(std::ceil(widest * CapePixelsPerUnit)) + 4;
    const int height = static_cast<int>(std::ceil((SegmentLength + Overlap) * CapePixelsPerUnit)) + 4;
    // The painter captures by value because a lazy texture may run it after this function has
    // returned.
    Texture texture = Texture::Lazy(width, height, [=] {
        Image image(width, height, Color(0.0f, 0.0f, 0.0f, 0.0f));
        Painter painter(image);
        const float cx = static_cast<float>(width) * 0.5f;
        const float top = 2.0f, bottom = static_cast<float>(height) - 2.0f;
        const float ht = topWidth * CapePixelsPerUnit * 0.5f, hb = bottomWidth * CapePixelsPerUnit * 0.5f;
        const std::array<Vector2, 4> cloth = {Vector2{cx - ht, top}, Vector2{cx + ht, top},
                                              Vector2{cx + hb, bottom}, Vector2{cx - hb, bottom}};
        painter.FillPolygon(cloth, Color::Black());
        if (hem) {
            const float band = 0.035f * CapePixelsPerUnit;
            // The band's upper corners must lie on the slanted sides, so its half width is
            // interpolated at the fraction `t` of the height. With 36 pixels of cloth and a band
            // of 7, t is 29/36, about 0.81; half widths of 31.5 and 34 then give about 33.5.
            const float t = (bottom - band - top) / (bottom - top);
            const float hm = ht + (hb - ht) * t;
            const std::array<Vector2, 4> trimBand = {Vector2{cx - hm, bottom - band},
                                                     Vector2{cx + hm, bottom - band},
                                                     Vector2{cx + hb, bottom}, Vector2{cx - hb, bottom}};
            painter.FillPolygon(trimBand, trim);
        }
        return image;
    });
    // The pivot sits on the cloth's top edge, 2 pixels below the picture's top, so the sprite
    // hangs from the object's origin, where the hinge is anchored.
    return Sprite::FromTexture(texture, {0.5f, 1.0f - 2.0f / static_cast<float>(height)}, CapePixelsPerUnit);
}

/// The shoulder piece over the cloth's top.
Sprite PaintShoulders() {
    // About 0.28 by 0.12 units. The height and margins are plain pixels, so changing
    // CapePixelsPerUnit would change the size of this piece in the world.
    const int width = static_cast<int>(TopWidth * CapePixelsPerUnit) + 8, height = 24;
    Texture texture = Texture::Lazy(width, height, [=] {
        Image image(width, height, Color(0.0f, 0.0f, 0.0f, 0.0f));
        Painter painter(image);
        painter.FillRoundedRect(2, 2, static_cast<float>(width) - 4, static_cast<float>(height) - 4, 8,
                                Color::Black());
        return image;
    });
    return Sprite::FromTexture(texture, {0.5f, 0.5f}, CapePixelsPerUnit);
}

}  // namespace

int CapeTemplate::GetSegmentCount(Enums::ItemRarity rarity) {
    // Integer division adds a segment at every second rarity step: values 0 and 1 give 4, 2 and 3
    // give 5, 4 and 5 give 6, and 6 gives 7. The clamp keeps values outside the range within 4 to
    // 7.
    return 4 + std::clamp(static_cast<int>(rarity), 0, 6) / 2;
}

std::string CapeTemplate::GetPath(Enums::ItemRarity rarity, int index) {
    return std::string(Folder) + Meta::EconomyIds::GetItemId(Meta::ItemSlot::Cape, rarity, index);
}

void CapeTemplate::Register(Enums::ItemRarity rarity, int index) {
    // Only the rarity reaches the factory; the index merely selects the path, so capes of one
    // rarity are built alike.
    Templates::Register(GetPath(rarity, index), [rarity](SceneObject& root) { Build(root, rarity); });
}

int CapeTemplate::RegisterAll() {
    int count = 0;
    for (const auto& cape :
         Meta::ResourceManager::LoadAll<RemoteSettings::CapeSettings>("RemoteConfigSettings/Items/Capes")) {
        // Null entries are skipped and do not count towards the result.
        if (!cape) continue;
        Register(cape->rarity, cape->index);
        ++count;
    }
    return count;
}

void CapeTemplate::Build(SceneObject& root, Enums::ItemRarity rarity) {
    const int segments = GetSegmentCount(rarity);
    const Color trim = Utilities::ColorPresets::GetRarityColor(rarity);
    SceneObject& physics = root.CreateChild("Physics");

    SceneObject& top = physics.CreateChild("Root");
    auto& rb = top.AddComponent<Rigidbody2D>();
    // Kinematic, so that neither gravity nor the pull of the cloth moves the top piece; it goes
    // only where it is driven.
    rb.SetBodyType(RigidbodyType2D::Kinematic);
    auto& shoulders = top.AddComponent<SpriteRenderer>(PaintShoulders());
    shoulders.color = Color::White();
    shoulders.sortingOrder = -1;

    // The link that the next segment hangs from: the top piece first, then each segment in turn.
    Rigidbody2D* above = &rb;
    for (int i = 0; i < segments; ++i) {
        // `t0` and `t1` are the segment's upper and lower ends as fractions of the cape. One
        // segment's lower width equals the next one's upper width, so the outline runs on: with
        // four segments 0.24, 0.265, 0.29, 0.315, 0.34.
        const float t0 = static_cast<float>(i) / static_cast<float>(segments);
        const float t1 = static_cast<float>(i + 1) / static_cast<float>(segments);
        SceneObject& segment = physics.CreateChild("Segment" + std::to_string(i));
        segment.GetTransform().SetLocalPosition({0.0f, -SegmentLength * static_cast<float>(i), 0.0f});

        auto& body = segment.AddComponent<Rigidbody2D>();
        body.SetMass(0.05f);
        body.SetLinearDamping(1.5f);  // air drag: the cloth settles instead of swinging on
        body.SetAngularDamping(2.0f);
        auto& shape = segment.AddComponent<BoxCollider2D>();
        shape.SetSize({TopWidth, SegmentLength});
        // Shifted down by half its height, because the segment's origin is its top edge and not
        // its centre.
        shape.SetOffset({0.0f, -SegmentLength * 0.5f});
        shape.SetFilter(CollisionLayers::CapeFilter());

        auto& hinge = segment.AddComponent<HingeJoint2D>();
        hinge.SetConnectedBody(MakeHandle(above));
        hinge.SetAnchor({0.0f, 0.0f});
        hinge.SetUseLimits(true);
        // The first joint may swing wide at the shoulders; the tighter limits below keep the cloth
        // from folding sharply.
        hinge.SetLimits({i == 0 ? -80.0f : -35.0f, i == 0 ? 80.0f : 35.0f});

        // Stronger towards the hem, which catches the most air.
        auto& wind = segment.AddComponent<ConstantForce2D>();
        // The lower end `t1` sets the share, so the last segment gets exactly HemWind. With four
        // segments the pushes are 0.125, 0.167, 0.208 and 0.25.
        wind.force = {-HemWind * (1.0f + 2.0f * t1) / 3.0f, 0.0f};

        auto& sprite = segment.AddComponent<SpriteRenderer>(
            PaintSegment(TopWidth + (HemWidth - TopWidth) * t0, TopWidth + (HemWidth - TopWidth) * t1,
                         i == segments - 1, trim));
        sprite.sortingOrder = -2 - i;  // behind the figure, the hem lowest
        above = &body;
    }

    const Parts parts = GetParts(root);
    auto& visual = root.AddComponent<Gameplay::CapeVisual>();
    for (ConstantForce2D* force : parts.constantForces) visual.constantForces.push_back(MakeHandle(force));
    for (SpriteRenderer* sprite : parts.srs) visual.srs.push_back(MakeHandle(sprite));
    visual.rb = MakeHandle(parts.rb);
    visual.rootSr = MakeHandle(parts.rootSr);
    if (HasNeckMaterial(rarity))
        visual.neckMaterial = Gameplay::CapeNeckMaterial{.picture = {}, .color = trim};
}

bool CapeTemplate::HasNeckMaterial(Enums::ItemRarity rarity) {
    // Compares numeric values, so it relies on the enum being ordered from common to rare.
    return static_cast<int>(rarity) >= static_cast<int>(Enums::ItemRarity::Legendary);
}

CapeTemplate::Parts CapeTemplate::GetParts(const SceneObject& root) {
    // Without a "Physics" child the result stays empty, and without "Root" its two pointers stay
    // null, so callers must check them.
    Parts parts;
    parts.physics = root.FindChild("Physics");
    if (!parts.physics) return parts;
    if (SceneObject* top = parts.physics->FindChild("Root")) {
        parts.rb = top->GetComponent<Rigidbody2D>();
        parts.rootSr = top->GetComponent<SpriteRenderer>();
    }
    for (std::size_t i = 0; i < parts.physics->GetChildCount(); ++i) {
        SceneObject* child = parts.physics->GetChild(i);
        // The force marks a cloth segment; "Root" has none and is passed over. Both lists are
        // filled together, so equal indices belong to the same segment, in order of creation from
        // top to hem.
        if (!child->GetComponent<ConstantForce2D>()) continue;
        parts.srs.push_back(child->GetComponent<SpriteRenderer>());
        parts.constantForces.push_back(child->GetComponent<ConstantForce2D>());
    }
    return parts;
}

}  // namespace Mirefold::Kavo2::Scenes

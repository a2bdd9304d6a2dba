/*
 * Builds a jointed ragdoll from a skeleton's set-up pose: one physics body per listed part,
 * wearing a picture of its own shapes. Build loads the skeleton and its part list, takes the
 * pictures from PicturesFor, makes the bodies in one pass and joins them in a second, then wires
 * the gameplay component and blood effects to the result. Outlines, drawing orders, pictures and
 * bodies are indexed by a part's place in the list, so those arrays must stay in step.
 */
#include "Scenes/RagdollTemplate.h"

#include "Gameplay/Ragdoll.h"
#include "Scenes/CollisionLayers.h"
#include "Scenes/EffectTemplates.h"
#include "engine/Art/Painter.h"
#include "engine/Core/Log.h"
#include "engine/Core/SceneObject.h"
#include "engine/Core/Templates.h"
#include "engine/Physics/CapsuleCollider2D.h"
#include "engine/Physics/HingeJoint2D.h"
#include "engine/Physics/Rigidbody2D.h"
#include "engine/Render/Sprite.h"
#include "engine/Scene/ParticleSystemComponent.h"
#include "engine/Scene/SkeletonAnimation.h"
#include "engine/Scene/SkeletonCache.h"
#include "engine/Scene/SpriteRenderer.h"
#include "engine/Skeleton/RagdollDefinition.h"
#include "engine/Skeleton/Skeleton.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

namespace Mirefold::Kavo2::Scenes {
namespace {

using namespace Mirefold::Engine;

// Also the scale given to the sprites, so changing it alters sharpness but not size in the world.
constexpr float RagdollPixelsPerUnit = 200.0f;
constexpr float Padding = 2.0f;  // pixels around the shapes, for their anti-aliased edges

// Inverts the 2x2 part through its determinant, then carries the negated origin through that
// inverse. With a scale of 2 and tx = 6, det is 4, inv.a is 0.5 and inv.tx is -3, so x = 6 maps
// back to 0. A nearly flat matrix gets k = 0, which sends every point to the origin.
Affine2D Inverse(const Affine2D& m) {
    const float det = m.a * m.d - m.b * m.c;
    const float k = std::abs(det) > 1e-12f ? 1.0f / det : 0.0f;
    Affine2D inv;
    inv.a = m.d * k, inv.b = -m.b * k, inv.c = -m.c * k, inv.d = m.a * k;
    inv.tx = -(inv.a * m.tx + inv.b * m.ty);
    inv.ty = -(inv.c * m.tx + inv.d * m.ty);
    return inv;
}

/// The silhouette of each part, in the part's bone space, and where it sits in the figure's
/// drawing order.
struct PartPicture {
    Sprite sprite;
    int drawOrder = 0;
};

/// Paints the set-up pose's shapes of every part's bone (and of the unlisted bones hanging from
/// it) into one picture per part, hung from the bone's origin.
std::vector<PartPicture> PaintParts(const std::shared_ptr<const SkeletonData>& data,
                                    const RagdollDefinition& ragdoll) {
    Skeleton skeleton(data);
    skeleton.SetToSetupPose();
    skeleton.UpdateWorldTransform();
    SkeletonDrawList drawn;
    skeleton.BuildDrawList(drawn);

    const auto& bones = skeleton.GetBones();
    // Climbs from a bone through its parents to the nearest listed part, or gives -1 when it
    // passes the root without finding one.
    auto partOf = [&](int bone) {
        for (int b = bone; b >= 0; b = bones[static_cast<std::size_t>(b)].parent)
            if (const int part = ragdoll.FindPart(b); part >= 0) return part;
        return -1;
    };
    using Outline = std::vector<Vector2>;
    std::vector<std::vector<Outline>> outlines(ragdoll.parts.size());
    // 1 << 20 is a high start for the minimum below; a part that draws nothing keeps it.
    std::vector<int> orders(ragdoll.parts.size(), 1 << 20);
    for (std::size_t order = 0; order < drawn.items.size(); ++order) {
        const SkeletonDrawItem& item = drawn.items[order];
        if (item.isRegion || item.vertexCount < 3) continue;
        const int bone = skeleton.GetSlots()[static_cast<std::size_t>(item.slot)].data->bone;
        const int part = partOf(bone);
        if (part < 0) continue;
        // Undoes the transform of the part's bone, not of the slot's own bone, so a shape from an
        // unlisted bone keeps its offset from the part.
        const Affine2D toPart = Inverse(
            bones[static_cast<std::size_t>(ragdoll.parts[static_cast<std::size_t>(part)].boneIndex)].world);
        Outline outline;
        for (std::uint32_t v = 0; v < item.vertexCount; ++v)
            outline.push_back(toPart.Apply(drawn.vertices[item.firstVertex + v]));
        outlines[static_cast<std::size_t>(part)].push_back(std::move(outline));
        orders[static_cast<std::size_t>(part)] =
            std::min(orders[static_cast<std::size_t>(part)], static_cast<int>(order));
    }

    std::vector<PartPicture> pictures(ragdoll.parts.size());
    for (std::size_t p = 0; p < ragdoll.parts.size(); ++p) {
        pictures[p].drawOrder = orders[p];
        if (outlines[p].empty()) continue;
        float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
        for (const Outline& o : outlines[p])
            for (Vector2 v : o) {
                minX = std::min(minX, v.x), maxX = std::max(maxX, v.x);
                minY = std::min(minY, v.y), maxY = std::max(maxY, v.y);
            }
        // A shape 0.5 by 1.25 units becomes 104 by 254 pixels, the padding counted on both sides.
        const int width = static_cast<int>(std::ceil((maxX - minX) * RagdollPixelsPerUnit + 2 * Padding));
        const int height = static_cast<int>(std::ceil((maxY - minY) * RagdollPixelsPerUnit + 2 * Padding));
        std::vector<Outline> pixels;
        for (const Outline& o : outlines[p]) {
            Outline mapped;
            // Image rows run downwards while bone space runs upwards, hence maxY - v.y: the
            // topmost point lands at height 2.
            for (Vector2 v : o)
                mapped.push_back({(v.x - minX) * RagdollPixelsPerUnit + Padding,
                                  (maxY - v.y) * RagdollPixelsPerUnit + Padding});
            pixels.push_back(std::move(mapped));
        }
        // The outlines are captured by value because the lambda may run after this function has
        // returned. The clear background is white, so blended edges pick up no darker fringe.
        Texture texture = Texture::Lazy(width, height, [width, height, pixels] {
            Mirefold::Engine::Image image(width, height, Color(1.0f, 1.0f, 1.0f, 0.0f));
            Painter painter(image);
            for (const Outline& o : pixels) painter.FillPolygon(o, Color::White());
            return image;
        });
        // Puts the pivot on the bone's origin, as a fraction of the picture. With minX = -0.1 and
        // a width of 104 it is 22 / 104, about 0.21; it falls outside 0 to 1 when the shapes do
        // not reach the origin.
        const Vector2 pivot{(Padding - minX * RagdollPixelsPerUnit) / static_cast<float>(width),
                            (Padding - minY * RagdollPixelsPerUnit) / static_cast<float>(height)};
        pictures[p].sprite = Sprite::FromTexture(texture, pivot, RagdollPixelsPerUnit);
    }
    return pictures;
}

/// The pictures of the current rig, painted once and shared by every ragdoll built from it.
const std::vector<PartPicture>& PicturesFor(const std::shared_ptr<const SkeletonData>& data,
                                            const RagdollDefinition& ragdoll) {
    // Weak, so the pictures do not keep a rig alive; once the rig is gone, lock() gives null and
    // the next one is painted afresh. Only the skeleton is compared, so `ragdoll` has to be the
    // list belonging to `data`.
    static std::weak_ptr<const SkeletonData> paintedFor;
    static std::vector<PartPicture> pictures;
    if (paintedFor.lock() != data) {
        pictures = PaintParts(data, ragdoll);
        paintedFor = data;
    }
    return pictures;
}

}  // namespace

void RagdollTemplate::Register() {
    Templates::Register(std::string(Path), &RagdollTemplate::Build);
}

// When the rig or its list is missing, this logs and leaves `root` bare, without even the Ragdoll
// component.
void RagdollTemplate::Build(SceneObject& root) {
    SkeletonCache& cache = SkeletonCache::Get();
    const std::shared_ptr<const SkeletonData> data = cache.Load(Skeleton);
    const std::shared_ptr<const RagdollDefinition> ragdoll = cache.LoadRagdoll(Skeleton);
    if (!data || !ragdoll || ragdoll->parts.empty()) {
        Log::Error("The ragdoll has no parts: the rig '" + std::string(Skeleton) +
                   "' or its ragdoll list is missing");
        return;
    }
    const std::vector<PartPicture>& pictures = PicturesFor(data, *ragdoll);
    // Written in full because the class's own constant `Skeleton` hides the engine type here.
    Mirefold::Engine::Skeleton pose(data);
    pose.SetToSetupPose();
    pose.UpdateWorldTransform();

    std::vector<Rigidbody2D*> bodies;
    for (std::size_t i = 0; i < ragdoll->parts.size(); ++i) {
        const RagdollPart& part = ragdoll->parts[i];
        const Bone& bone = pose.GetBones()[static_cast<std::size_t>(part.boneIndex)];
        SceneObject& object = root.CreateChild(part.bone);
        // The parts are direct children of `root`, so a bone's place in the whole skeleton serves
        // as its local place.
        object.GetTransform().SetLocalPosition({bone.GetWorldPosition().x, bone.GetWorldPosition().y, 0.0f});
        object.GetTransform().SetLocalRotation(bone.GetWorldRotation());

        auto& body = object.AddComponent<Rigidbody2D>();
        body.SetMass(PartMass);
        body.SetAngularDamping(0.5f);
        auto& capsule = object.AddComponent<CapsuleCollider2D>();
        capsule.SetDirection(CapsuleDirection2D::Horizontal);
        // The rounded ends are centred on the bone's two ends. Length 0.4 and radius 0.1 give a
        // size of 0.6 by 0.2 and an offset of 0.2, which covers x from -0.1 to 0.5.
        capsule.SetSize({part.length + 2.0f * part.radius, 2.0f * part.radius});
        capsule.SetOffset({part.length * 0.5f, 0.0f});
        capsule.SetFilter(CollisionLayers::RagdollFilter());
        capsule.SetFriction(0.8f);

        auto& sprite = object.AddComponent<SpriteRenderer>();
        if (i < pictures.size()) {
            sprite.SetSprite(pictures[i].sprite);
            sprite.sortingOrder = pictures[i].drawOrder;
        }
        sprite.color = Color::Black();
        bodies.push_back(&body);
    }
    // A separate pass, so that a parent's body exists even if the list names it after its child.
    for (std::size_t i = 0; i < ragdoll->parts.size(); ++i) {
        const RagdollPart& part = ragdoll->parts[i];
        if (part.parent < 0) continue;
        auto& hinge = bodies[i]->GetSceneObject()->AddComponent<HingeJoint2D>();
        hinge.SetConnectedBody(MakeHandle(bodies[static_cast<std::size_t>(part.parent)]));
        hinge.SetAnchor({0.0f, 0.0f});
        hinge.SetUseLimits(part.HasLimits());
        hinge.SetLimits({part.minAngle, part.maxAngle});
    }

    auto& ragdollComponent = root.AddComponent<Gameplay::Ragdoll>();
    const Gameplay::Ragdoll::Parts parts = Gameplay::Ragdoll::GetParts(root);
    ragdollComponent.ragdollBones = parts.bodies;
    ragdollComponent.srs = parts.sprites;
    ragdollComponent.SetJoints();
    auto bodyOf = [&](std::string_view bone) -> SceneObject* {
        for (std::size_t i = 0; i < ragdoll->parts.size(); ++i)
            if (ragdoll->parts[i].bone == bone) return bodies[i]->GetSceneObject();
        return nullptr;
    };
    // A normal kill bleeds from the middle of the torso, where the blow lands.
    constexpr auto HitPart = static_cast<std::size_t>(Gameplay::Ragdoll::HitPart);
    // A list too short to have this part leaves `bloodFx` unassigned. The spray sits 60% along the
    // bone: 0.3 from the origin of a torso 0.5 long.
    if (HitPart < bodies.size()) {
        const RagdollPart& torso = ragdoll->parts[HitPart];
        ragdollComponent.bloodFx = &EffectTemplates::AddBlood(*bodies[HitPart]->GetSceneObject(),
                                                              {torso.length * 0.6f, 0.0f}, false);
    }
    // A critical kill bleeds where it came apart.
    for (std::string_view cut : {"head", "upperArmR", "upperArmL", "thighR", "thighL"}) {
        if (SceneObject* part = bodyOf(cut))
            ragdollComponent.massacreBloodFxs.push_back(&EffectTemplates::AddBlood(*part, {}, true));
    }
}

}  // namespace Mirefold::Kavo2::Scenes

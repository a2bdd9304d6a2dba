/*
 * Builds the object tree of a figure and stores pointers to its parts in the character it is
 * given. Build adds the skeleton first, because the slot lookups and bone followers need it, then
 * hangs one picture renderer on a follower for each equipment slot, driven by tables that pair a
 * slot with the character fields it fills. BuildHero runs Build and then reads those same fields
 * back to add the outline, weapon trails, blood and aura, so the order of the two stages matters.
 * The stored pointers are valid only while the tree under the root lives.
 */
#include "Scenes/FigureTemplate.h"

#include "Gameplay/IngameCharacter.h"
#include "Gameplay/Player.h"
#include "Scenes/EffectTemplates.h"
#include "Scenes/HeroOutline.h"
#include "engine/Art/Painter.h"
#include "engine/Core/SceneObject.h"
#include "engine/Render/Sprite.h"
#include "engine/Scene/BoneFollower.h"
#include "engine/Scene/ParticleSystemComponent.h"
#include "engine/Scene/SkeletonAnimation.h"
#include "engine/Scene/SkeletonCache.h"
#include "engine/Scene/SpriteRenderer.h"
#include "engine/Scene/TrailRendererComponent.h"
#include "engine/Skeleton/RagdollDefinition.h"
#include "engine/Skeleton/Skeleton.h"

#include <array>
#include <string>

namespace Mirefold::Kavo2::Scenes {
namespace {

using namespace Mirefold::Engine;

/// The bone a rig slot rides on; `fallback` when the rig lacks the slot.
std::string SlotBone(const SkeletonAnimation& skeleton, std::string_view slot, std::string_view fallback) {
    // Without a loaded rig there are no slots to search, so the fallback name is returned and the
    // follower still gets a bone to ask for. Otherwise the name is found in two steps: the slot's
    // index gives a bone index, and that gives the bone's name. A negative slot index means the
    // rig lacks the slot.
    const Mirefold::Engine::Skeleton* rig = skeleton.GetSkeleton();
    if (!rig) return std::string(fallback);
    const SkeletonData& data = rig->GetData();
    const int index = data.FindSlot(slot);
    if (index < 0) return std::string(fallback);
    const int bone = data.slots[static_cast<std::size_t>(index)].bone;
    return data.bones[static_cast<std::size_t>(bone)].name;
}

// One flag governs both rotation and mirroring. Equipment passes true so that it turns with the
// limb; the head and the blood pass false and take the bone's position without its turn.
SceneObject& AddFollower(SceneObject& parent, std::string name, SkeletonAnimation& skeleton, std::string bone,
                         bool turn) {
    SceneObject& holder = parent.CreateChild(std::move(name));
    auto& follower = holder.AddComponent<BoneFollower>(MakeHandle(&skeleton), std::move(bone));
    follower.followRotation = turn;
    follower.followFlip = turn;
    return holder;
}

/// A holder on the bone of rig slot `slot` with the slot's picture renderer (opaque black, like
/// the silhouette) on a child named after the slot.
SpriteRenderer& AddPicture(SceneObject& root, SkeletonAnimation& skeleton, std::string holderName,
                           std::string_view slot, std::string_view fallbackBone,
                           SceneObject** holderOut = nullptr) {
    // The follower moves the holder, which leaves the local transform of the child free for
    // placing the picture on the bone.
    SceneObject& holder =
        AddFollower(root, std::move(holderName), skeleton, SlotBone(skeleton, slot, fallbackBone), true);
    SceneObject& picture = holder.CreateChild(std::string(slot));
    auto& renderer = picture.AddComponent<SpriteRenderer>();
    renderer.color = Color::Black();
    // Callers that show and hide the whole holder ask for it here; the accessories are switched
    // through their renderer and leave this null.
    if (holderOut) *holderOut = &holder;
    return renderer;
}

/// The neck piece worn with a cape: a rounded collar.
Sprite PaintCollar() {
    // The shape is 60 by 32 pixels inside a 2-pixel clear border. It is painted white so that the
    // renderer's colour, black from AddPicture, decides how it looks.
    constexpr int Width = 64, Height = 36;
    Texture texture = Texture::Lazy(Width, Height, [] {
        Image image(Width, Height);
        Painter painter(image);
        painter.FillRoundedRect(2, 2, Width - 4, Height - 4, 12, Color::White());
        return image;
    });
    return Sprite::FromTexture(texture, {0.5f, 0.5f}, 200.0f);
}

/// The artifact tattoo's aura: pale motes of sky rising around the figure.
ParticleSettings SkyAura() {
    ParticleSettings s;
    s.duration = 2.0f;
    s.looping = true;
    // At 14 motes a second living 1.2 to 2.2 s, about 24 are alive at once when the loop has
    // settled (14 * 1.7).
    s.rateOverTime = 14.0f;
    s.lifetimeMin = 1.2f, s.lifetimeMax = 2.2f;
    s.speedMin = 0.15f, s.speedMax = 0.5f;
    s.direction = 90.0f;
    s.spread = 50.0f;
    s.emitRadius = 0.7f;
    s.sizeMin = 0.04f, s.sizeMax = 0.11f;
    s.startColor = Color(0.62f, 0.85f, 1.0f, 0.85f);
    // Alpha rises from 0 to full over the first quarter of a mote's life and falls back to 0 at
    // its end, so motes neither pop in nor vanish abruptly. One that lives 2 s is at its strongest
    // after 0.5 s.
    s.colorOverLife =
        ColorGradient({{0.0f, Color(1, 1, 1, 0)}, {0.25f, Color::White()}, {1.0f, Color(1, 1, 1, 0)}});
    s.blend = BlendMode::Additive;
    return s;
}

}  // namespace

void FigureTemplate::Build(SceneObject& root, Gameplay::Character& character) {
    auto& skeleton = root.AddComponent<SkeletonAnimation>(Skeleton);
    character.skeleton = &skeleton;
    character.headBone = skeleton.FindBone("headCenter");
    character.capeBone = skeleton.FindBone("cape");

    SceneObject& head = AddFollower(root, "HeadFollower", skeleton, "headCenter", false);
    character.headFollower = &head.GetTransform();

    struct Holder {
        const char* name;
        std::string_view slot;
        std::string_view fallbackBone;
        Mirefold::Engine::SceneObject** follower;
        Mirefold::Engine::SpriteRenderer** renderer;
    };
    // The last two columns are addresses of the character's own fields, so the loop below writes
    // straight into them. A new slot needs a row here and a larger array size.
    const std::array<Holder, 6> holders = {{
        {"LeftWeaponHolder", "leftWeapon", "leftWeaponHolder", &character.leftWeaponFollower,
         &character.leftWeaponSr},
        {"RightWeaponHolder", "rightWeapon", "rightWeaponHolder", &character.rightWeaponFollower,
         &character.rightWeaponSr},
        {"LeftFistWeaponHolder", "leftFistWeapon", "leftFistHolder", &character.leftFistWeaponFollower,
         &character.leftFistWeaponSr},
        {"RightFistWeaponHolder", "rightFistWeapon", "rightFistHolder", &character.rightFistWeaponFollower,
         &character.rightFistWeaponSr},
        {"Weapon2HHolder", "weapon2H", "weapon2HHolder", &character.weapon2HFollower, &character.weapon2HSr},
        {"HatHolder", "hat", "hatHolder", &character.hatFollower, &character.hatSr},
    }};
    // AddPicture writes the holder through holder.follower, so the deactivation can only come
    // after it. Hiding the holder hides the picture beneath it as well.
    for (const Holder& holder : holders) {
        *holder.renderer =
            &AddPicture(root, skeleton, holder.name, holder.slot, holder.fallbackBone, holder.follower);
        (*holder.follower)->SetActive(false);
    }

    struct Accessory {
        const char* name;
        std::string_view slot;
        std::string_view fallbackBone;
        Mirefold::Engine::SpriteRenderer** renderer;
    };
    const std::array<Accessory, 7> accessories = {{
        {"TatooHolder", "tatoo", "upperArmR", &character.tatooSr},
        {"Tatoo2Holder", "tatoo2", "torso", &character.tatooSr2},
        {"BracerHolder", "bracer", "foreArmR", &character.bracerSr},
        {"BeltHolder", "belt", "hip", &character.beltSr},
        {"LeftBootHolder", "leftBoot", "footL", &character.leftBootSr},
        {"RightBootHolder", "rightBoot", "footR", &character.rightBootSr},
        {"PendantHolder", "pendant", "torso", &character.pendantSr},
    }};
    // Only the renderer is disabled, so the holder stays active in the tree and showing an
    // accessory takes no more than enabling its renderer.
    for (const Accessory& accessory : accessories) {
        *accessory.renderer =
            &AddPicture(root, skeleton, accessory.name, accessory.slot, accessory.fallbackBone);
        (*accessory.renderer)->SetEnabled(false);
    }

    SceneObject* neckHolder = nullptr;
    SpriteRenderer& neck = AddPicture(root, skeleton, "CapeNeckHolder", "capeNeck", "torso", &neckHolder);
    // The collar is given its sprite before FitPicture is called on it. It is the one picture that
    // gets a sprite in this function; the weapons, hat and accessories are left without one.
    neck.SetSprite(PaintCollar());
    character.FitPicture(neck, "capeNeck");
    character.capeNeck = &neck;
    character.capeNeckFollower = &neckHolder->GetTransform();
    neckHolder->SetActive(false);

    // Only an in-game character carries a ragdoll bone list; other characters skip this block. The
    // list is cleared first so that building again does not append duplicates, and it stays empty
    // when the ragdoll or the rig is missing.
    if (auto* ingame = dynamic_cast<Gameplay::IngameCharacter*>(&character)) {
        ingame->bones.clear();
        const auto ragdoll = SkeletonCache::Get().LoadRagdoll(Skeleton);
        // The type is written in full because inside this class Skeleton is the constant holding
        // the rig's name, which hides the engine type.
        const Mirefold::Engine::Skeleton* rig = skeleton.GetSkeleton();
        if (ragdoll && rig) {
            // Entry i of the list belongs to part i of the ragdoll: if the first part has
            // boneIndex 5, bones[0] points at rig bone 5. These are addresses inside the rig's own
            // bone array, so they hold only while that array stays where it is.
            for (const RagdollPart& part : ragdoll->parts) {
                ingame->bones.push_back(&rig->GetBones()[static_cast<std::size_t>(part.boneIndex)]);
            }
        }
    }
}

void FigureTemplate::BuildHero(SceneObject& root, Gameplay::Player& player) {
    Build(root, player);

    // Over the enemies it meets, with its accent edge between them and it.
    player.skeleton->sortingOrder = HeroOrder;
    auto& outline = root.AddComponent<HeroOutline>();
    // With HeroOrder at 20 this gives 17, which is still above the enemies' 0.
    outline.sortingOrder = HeroOrder - 3;  // under its far hand's pictures too
    outline.figure = MakeHandle(player.skeleton);
    // Only the weapons and the hat get an edge of their own; accessories and the neck piece are
    // left out. Build must have run, since it sets these six pointers.
    for (SpriteRenderer* picture : {player.leftWeaponSr, player.rightWeaponSr, player.leftFistWeaponSr,
                                    player.rightFistWeaponSr, player.weapon2HSr, player.hatSr})
        outline.pictures.push_back(MakeHandle(picture));

    // A smear of the accent behind the figure: the silhouette stays whole while the blade sweeps.
    const Color accent = HeroOutline::Accent;
    TrailSettings trail;
    trail.time = 0.12f;
    trail.minVertexDistance = 0.03f;
    trail.widthOverLength = FloatCurve(1.0f, 0.3f);
    trail.color = ColorGradient(accent.WithAlpha(0.4f), accent.WithAlpha(0.0f));
    trail.blend = BlendMode::Alpha;
    player.trailSettings = trail;
    // The trail hangs under the picture's own object, so it moves with the weapon and goes
    // inactive together with its holder. A null picture gives a null trail.
    auto addTrail = [&](SpriteRenderer* picture) -> TrailRendererComponent* {
        if (!picture) return nullptr;
        auto& component =
            picture->GetSceneObject()->CreateChild("Trail").AddComponent<TrailRendererComponent>(trail);
        // This puts the smear below the enemies at 0 as well as below the hero at 20.
        component.sortingOrder = -1;
        return &component;
    };
    player.leftWeaponTrail = addTrail(player.leftWeaponSr);
    player.rightWeaponTrail = addTrail(player.rightWeaponSr);
    player.leftFistWeaponTrail = addTrail(player.leftFistWeaponSr);
    player.rightFistWeaponTrail = addTrail(player.rightFistWeaponSr);
    player.weapon2HTrail = addTrail(player.weapon2HSr);

    auto& skeleton = *player.skeleton;
    // The game's blood: a splash and a gush, from the neck, where the finishing blows land.
    SceneObject& blood = AddFollower(root, "Blood", skeleton, "neck", false);
    // Both effects share the one neck follower and differ only in the last flag.
    player.bloodFx = {&EffectTemplates::AddBlood(blood, {0.0f, 0.0f}, false),
                      &EffectTemplates::AddBlood(blood, {0.0f, 0.0f}, true)};

    // This is a plain child rather than a bone follower, so the aura keeps a fixed height of 1.1
    // above the root and does not sway with the animation. Activating the object starts it, and
    // its order of -3 keeps it beneath the trails at -1.
    SceneObject& sky = root.CreateChild("SkyFollower");
    sky.GetTransform().SetLocalPosition({0.0f, 1.1f, 0.1f});
    auto& aura = sky.AddComponent<ParticleSystemComponent>(SkyAura());
    aura.playOnEnable = true;
    aura.sortingOrder = -3;
    sky.SetActive(false);
    player.skyFollower = &sky.GetTransform();
}

}  // namespace Mirefold::Kavo2::Scenes

/*
 * Builds a viewer scene that steps a figure through its rig's animations, and supplies the weapon
 * choice that goes with an animation's name. BuildAnimViewerScene places the camera, street,
 * figures, cape and texts, then gives a ViewerDirector handles to those it drives. The director
 * lists the animation names in Start; its Update moves on by time or key through Show and calls
 * DropRagdoll on a timer. Show and DropRagdoll both go through Play, which resets the play rate,
 * equips the weapon and sets the animation.
 */
#include "Scenes/AnimViewerScene.h"

#include "Gameplay/Ragdoll.h"
#include "Scenes/CapeTemplate.h"
#include "Scenes/CollisionLayers.h"
#include "Scenes/RagdollTemplate.h"
#include "engine/Core/Handle.h"
#include "engine/Core/Log.h"
#include "engine/Core/Scene.h"
#include "engine/Core/SceneObject.h"
#include "engine/Core/Templates.h"
#include "engine/Core/Time.h"
#include "engine/Physics/BoxCollider2D.h"
#include "engine/Physics/Rigidbody2D.h"
#include "engine/Scene/CameraComponent.h"
#include "engine/Scene/Input.h"
#include "engine/Scene/RenderSystem.h"
#include "engine/Scene/RendererComponent.h"
#include "engine/Scene/SkeletonAnimation.h"
#include "engine/Scene/TextLabel.h"
#include "engine/Skeleton/Skeleton.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>
#include <vector>

namespace Mirefold::Kavo2::Scenes {
namespace {

using namespace Mirefold::Engine;

// The order matters: WeaponPicture takes the rarity and the item number from a category's index,
// and DropRagdoll walks the list by it. No name is the beginning of another, so matching by prefix
// finds one category at most.
constexpr std::array<const char*, 7> Categories = {"Fist",    "Dagger",  "Axe",     "Spear",
                                                   "Sword1h", "Sword2h", "Revolver"};
// Read with an index into Categories, so the two arrays must keep the same length.
constexpr std::array<const char*, 7> Rarities = {"RARE",     "EPIC",     "LEGENDARY", "MYTHIC",
                                                 "ARTIFACT", "UNCOMMON", "COMMON"};
// EquipCategory empties these slots before it fills any. A slot it can fill must be listed here,
// or its weapon would stay in hand after a change.
constexpr std::array<const char*, 5> WeaponSlots = {"leftWeapon", "rightWeapon", "leftFistWeapon",
                                                    "rightFistWeapon", "weapon2H"};
const Color Street = Color::FromBytes(200, 196, 188);

// "Dagger" has index 1 and gives "Items/ITEM_WEAPON_EPIC_8"; adding 7 leaves the remainder by 7
// unchanged, so 8 % 7 is again the category's index.
std::string WeaponPicture(const std::string& category) {
    std::size_t index = 0;
    while (index < Categories.size() && category != Categories[index]) ++index;
    // An unknown category takes the picture of index 0 and does not read past the arrays.
    if (index == Categories.size()) index = 0;
    // The sprite factory draws shape index % 7 for an item of no registered category.
    return std::string("Items/ITEM_WEAPON_") + Rarities[index] + "_" + std::to_string(index + 7);
}

/// The street: a band of asphalt with its kerb, and the collider the ragdolls land on.
class StreetFloor final : public RendererComponent {
public:
    // The band's top edge is y = 0 and it spans x from -30 to 30, the same as the top and width of
    // the ground collider, so ragdolls come to rest on the drawn edge. Change both together.
    void Submit(DrawList& list, RenderSystem&) override {
        const DrawKey key = DrawKey::World(0, -100);
        const std::array<Vector2, 4> ground = {Vector2{-30, -6}, Vector2{30, -6}, Vector2{30, 0},
                                               Vector2{-30, 0}};
        list.AddConvexPolygon(key, ground, Transform2D{}, Color::FromBytes(92, 88, 96));
        // Overlaps the top 0.06 units of the asphalt under the same key, so it is submitted
        // second.
        const std::array<Vector2, 4> kerb = {Vector2{-30, -0.06f}, Vector2{30, -0.06f}, Vector2{30, 0},
                                             Vector2{-30, 0}};
        list.AddConvexPolygon(key, kerb, Transform2D{}, Color::FromBytes(60, 56, 64));
    }
};

/// "Speed" events set the figure's play rate, as the hero's strikes do.
void FollowSpeedEvents(SkeletonAnimation& figure) {
    AnimationState* state = figure.GetState();
    if (!state) return;
    state->SetDefaultMix(0.08f);
    // The listener is stored in the very state it points to, so the captured pointer does not
    // outlive its target.
    state->listeners.onEvent = [state](TrackEntry&, const AnimationEvent& e) {
        // Zero is ignored because it would freeze the animation before a later event could set it
        // going again.
        if (e.name == "Speed" && e.floatValue > 0) state->timeScale = e.floatValue;
    };
}

void Play(SkeletonAnimation& figure, const std::string& animation, bool loop) {
    if (!figure.GetState() || !figure.GetSkeleton()) return;
    // The rate set by a "Speed" event stays until something changes it, so it is put back before
    // the next animation.
    figure.GetState()->timeScale = 1.0f;
    // The flip doubles as the side: a mirrored figure gets the black weapons that enemies carry.
    // SetFlipX must therefore come before Play.
    EquipCategory(*figure.GetSkeleton(), GetAnimationCategory(animation), figure.GetFlipX());
    figure.GetState()->SetAnimation(0, animation, loop);
}

/// Drags a cape's kinematic body along its wearer's "cape" bone with physics moves, late in each
/// frame, as the figures do.
class CapeWearer final : public Component {
public:
    Handle<SkeletonAnimation> figure;
    Handle<Rigidbody2D> cape;

    void LateUpdate() override {
        if (!figure || !cape) return;
        cape->MovePosition(figure->GetBoneWorldPosition("cape").XY());
    }
};

/// Steps through the animations, answers with the enemy, drops ragdolls, and writes the captions.
class ViewerDirector final : public Component {
public:
    // The hero is required: without it the name list stays empty and Update does nothing. The
    // enemy, the victim and the texts are optional, and each is tested before use.
    Handle<SkeletonAnimation> hero;
    Handle<SkeletonAnimation> enemy;
    /// Posed out of sight and handed to each ragdoll it drops.
    Handle<SkeletonAnimation> victim;
    Handle<TextLabel> title;
    Handle<TextLabel> caption;

    void Start() override {
        if (!hero || !hero->GetSkeleton()) {
            Log::Error("The viewer has no figure to show: the rig did not load");
            return;
        }
        // Filled before Show, which indexes it. Update takes an empty list as a sign that there is
        // no hero to drive.
        for (const Animation& a : hero->GetSkeleton()->GetData().animations) _names.push_back(a.name);
        Show(0);
        DropRagdoll();
    }

    void Update() override {
        if (_names.empty()) return;
        const float dt = Time::GetDeltaTime();
        _shown += dt;
        _sinceDrop += dt;
        int step = 0;
        const Animation* a = hero->GetSkeleton()->GetData().FindAnimation(_names[_current]);
        // A 0.5 s animation stays for 1.6 s, one of 1.2 s for 2.4 s.
        if (a && _shown >= std::max(1.6f, 2.0f * a->duration)) step = 1;  // two passes, at least 1.6 s
        // The keys are read after the timer and overwrite its step, so Left still goes back in a
        // frame where the time has also run out.
        if (Input::GetKeyDown(Key::Right)) step = 1;
        if (Input::GetKeyDown(Key::Left)) step = -1;
        if (step != 0) {
            const std::size_t n = _names.size();
            // The step is made positive before the conversion to unsigned, so that going back
            // wraps round. With 10 names, -1 from index 0 gives (0 + 10 + 9) % 10 = 9, and +1 from
            // index 9 gives (9 + 10 + 11) % 10 = 0.
            Show((_current + n + static_cast<std::size_t>(step + static_cast<int>(n))) % n);
        }
        // DropRagdoll resets the timer, so a drop by key also puts off the next timed one by three
        // seconds.
        if (_sinceDrop > 3.0f || Input::GetKeyDown(Key::Space)) DropRagdoll();
    }

private:
    void Show(std::size_t index) {
        _current = index;
        _shown = 0.0f;
        const std::string& name = _names[index];
        Play(*hero, name, true);
        // Attack and idle names count as strikes: the enemy then loops the fatality of the same
        // category, such as "AxeFatality" for a name that starts with "Axe". For other names it
        // runs.
        const bool strike =
            name.find("Attack") != std::string::npos || name.find("Idle") != std::string::npos;
        if (enemy) Play(*enemy, strike ? GetAnimationCategory(name) + "Fatality" : "Run", true);
        if (title) title->text = name;
        if (caption) {
            const Animation* a = hero->GetSkeleton()->GetData().FindAnimation(name);
            char text[160];
            // Formatted after the enemy's Play, so the caption names what its track really holds.
            // The text is cut to fit the buffer.
            std::snprintf(text, sizeof text, "%zu / %zu   %.2f s   enemy: %s", index + 1, _names.size(),
                          a ? a->duration : 0.0f,
                          enemy && enemy->GetState() && enemy->GetState()->GetCurrent(0)
                              ? enemy->GetState()->GetCurrent(0)->GetAnimation().name.c_str()
                              : "");
            caption->text = text;
        }
    }

    void DropRagdoll() {
        // Reset before the early returns, so a drop that fails is tried again after three seconds
        // and not in every frame.
        _sinceDrop = 0.0f;
        if (!victim) return;
        // The old ragdoll goes first, so the viewer keeps one at a time.
        if (SceneObject* old = _ragdoll.Get()) Destroy(old);
        // Category, facing and pose time cycle by 7, 2 and 3, so a combination comes back only
        // after 42 drops. Drop 5 is a mirrored "Sword2h" posed at 0.5 s.
        const std::string category = Categories[static_cast<std::size_t>(_drops % 7)];
        victim->SetFlipX(_drops % 2 == 1);
        Play(*victim, category + "Fatality", false);
        // The victim is stepped by hand, so this call alone carries the fatality to 0.3, 0.4 or
        // 0.5 s before the ragdoll takes over.
        victim->Step(0.3f + 0.1f * static_cast<float>(_drops % 3));
        _ragdoll = Templates::Instantiate(std::string(RagdollTemplate::Path), *GetSceneObject()->GetScene());
        if (!_ragdoll) return;
        // The template's ragdoll waits switched off, as in the game's pool, until a kill activates it.
        auto* ragdoll = _ragdoll->GetComponent<Gameplay::Ragdoll>();
        if (!ragdoll) return;
        const float side = victim->GetFlipX() ? 1.0f : -1.0f;  // struck from the side it faces
        // An unflipped victim gets (-0.2, 0.25), a flipped one (0.2, 0.25).
        ragdoll->Activate({0.2f * side, 0.25f}, *victim, {}, false);
        // Counted only after a successful drop, so a failed one is repeated with the same weapon
        // and facing.
        ++_drops;
    }

    std::vector<std::string> _names;
    std::size_t _current = 0;
    float _shown = 0.0f;
    float _sinceDrop = 0.0f;
    int _drops = 0;
    Handle<SceneObject> _ragdoll;
};

SkeletonAnimation& AddFigure(Scene& scene, const char* name, float x, bool mirrored) {
    SceneObject& object = scene.CreateObject(name);
    object.GetTransform().SetLocalPosition({x, 0.0f, 0.0f});
    auto& figure = object.AddComponent<SkeletonAnimation>(RagdollTemplate::Skeleton);
    figure.SetFlipX(mirrored);
    // Set up once per figure; the listener stays on the state through all later calls of Play.
    FollowSpeedEvents(figure);
    return figure;
}

TextLabel& AddText(Scene& scene, const char* name, Vector3 at, int size, bool bold) {
    SceneObject& object = scene.CreateObject(name);
    object.GetTransform().SetLocalPosition(at);
    auto& label = object.AddComponent<TextLabel>("", size);
    label.bold = bold;
    label.align = TextAlign::Left;
    label.color = Color::FromBytes(20, 20, 28);
    label.sortingOrder = 1000;
    return label;
}

}  // namespace

std::string GetAnimationCategory(const std::string& animation) {
    // rfind from position 0 matches only at the start of the name, so a category in the middle
    // does not count. Every result is an entry of Categories, which WeaponPicture can look up.
    for (const char* c : Categories)
        if (animation.rfind(c, 0) == 0) return c;
    if (animation == "BossSpawn2h") return "Sword2h";
    return "Sword1h";
}

void EquipCategory(Skeleton& skeleton, const std::string& category, bool black) {
    // All slots are emptied first, since the last category may have used other hands than the new
    // one.
    for (const char* slot : WeaponSlots) skeleton.SetAttachment(slot, "");
    if (category.empty()) return;
    const std::string picture = WeaponPicture(category);
    auto show = [&](const char* slot, const std::string& path) {
        if (!skeleton.SetAttachment(slot, category)) return;
        // Used without a null test because SetAttachment has just succeeded on the same slot.
        Slot* s = skeleton.FindSlot(slot);
        s->picture = path;
        s->color = black ? Color::Black() : Color::White();
    };
    if (category == "Fist") {
        show("rightFistWeapon", picture);
        // Both hands of a pair show the same attachment; only the picture path differs, with
        // "_Alt" for the left.
        show("leftFistWeapon", picture + "_Alt");
    } else if (category == "Dagger" || category == "Revolver") {
        show("rightWeapon", picture);
        show("leftWeapon", picture + "_Alt");
    } else if (category == "Sword1h") {
        show("rightWeapon", picture);
    } else {
        // Takes axes, spears, two-handed swords and any name not handled above.
        show("weapon2H", picture);
    }
}

void BuildAnimViewerScene(Scene& scene) {
    // The ragdoll and the capes are the game's templates, registered at start-up.
    const std::string capePath = CapeTemplate::GetPath(Enums::ItemRarity::Legendary, 0);

    SceneObject& cameraObject = scene.CreateObject("Main Camera");
    cameraObject.GetTransform().SetLocalPosition({1.0f, 1.4f, -9.0f});
    auto& camera = cameraObject.AddComponent<CameraComponent>();
    camera.isMain = true;
    camera.fieldOfView = 40.0f;
    camera.clearColor = Street;

    SceneObject& street = scene.CreateObject("Street");
    street.AddComponent<StreetFloor>();
    SceneObject& ground = street.CreateChild("Ground");
    // Half the box's height of 1 below zero, which puts its top face at y = 0, where the figures
    // stand.
    ground.GetTransform().SetLocalPosition({0.0f, -0.5f, 0.0f});
    auto& box = ground.AddComponent<BoxCollider2D>();
    box.SetSize({60.0f, 1.0f});
    box.SetFilter(CollisionLayers::StreetFilter());

    SkeletonAnimation& hero = AddFigure(scene, "Hero", -1.6f, false);
    hero.sortingOrder = 0;
    SkeletonAnimation& enemy = AddFigure(scene, "Enemy", 1.4f, true);
    enemy.sortingOrder = -50;
    SkeletonAnimation& victim = AddFigure(scene, "Victim", 3.6f, true);
    // Time does not move this figure on; it advances only by the Step call in DropRagdoll.
    victim.manualStepping = true;
    victim.SetEnabled(false);  // never drawn: it only poses the ragdolls

    // The hero's cape: its physics hangs in world space, dragged along the "cape" bone.
    Handle<SceneObject> cape = Templates::Instantiate(capePath, scene);
    if (cape) {
        CapeTemplate::Parts parts = CapeTemplate::GetParts(*cape);
        if (parts.physics) {
            const Vector3 at = hero.GetBoneWorldPosition("cape");
            // Detached before it is placed, so the hero's transform no longer carries it. Starting
            // at the bone spares the cape a jump on CapeWearer's first move.
            parts.physics->GetTransform().SetParent(nullptr);
            parts.physics->GetTransform().SetPosition(at);
        }
        auto& wearer = hero.GetSceneObject()->AddComponent<CapeWearer>();
        wearer.figure = MakeHandle(&hero);
        wearer.cape = MakeHandle(parts.rb);
    }

    auto& director = scene.CreateObject("Viewer").AddComponent<ViewerDirector>();
    // The director's Start already reads these handles, so they are filled in here while the scene
    // is being built.
    director.hero = MakeHandle(&hero);
    director.enemy = MakeHandle(&enemy);
    director.victim = MakeHandle(&victim);
    director.title = MakeHandle(&AddText(scene, "Title", {-4.6f, 4.2f, 0.0f}, 30, true));
    director.caption = MakeHandle(&AddText(scene, "Caption", {-4.6f, 3.8f, 0.0f}, 18, false));
}

}  // namespace Mirefold::Kavo2::Scenes

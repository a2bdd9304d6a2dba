// A development window for the figures: the humanoid rig cycling through every animation with the
// weapon of its category in hand, an enemy beside it, and a ragdoll built from the rig's ragdoll
// list dropped on the street. Headless it writes a screenshot or a contact sheet of key poses.
#include "engine/Art/SpriteFactory.h"
#include "engine/Core/Engine.h"
#include "engine/Core/Handle.h"
#include "engine/Core/Log.h"
#include "engine/Core/SceneObject.h"
#include "engine/Physics/BoxCollider2D.h"
#include "engine/Physics/CapsuleCollider2D.h"
#include "engine/Physics/HingeJoint2D.h"
#include "engine/Physics/PhysicsWorld.h"
#include "engine/Physics/Rigidbody2D.h"
#include "engine/Platform/Backend.h"
#include "engine/Render/Renderer.h"
#include "engine/Render/SkeletonSubmit.h"
#include "engine/Skeleton/AnimationState.h"
#include "engine/Skeleton/Skeleton.h"
#include "engine/Skeleton/SkeletonLoader.h"
#include "engine/Text/TextCache.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

using namespace Mirefold::Engine;

namespace {

// Plays a rig's animations on figures and turns posed figures into falling physics bodies. The
// program either renders chosen key poses offscreen into one large picture, or runs a frame loop
// with a fixed time step. In the loop each Figure advances its animation and refills its own draw
// list, while a third figure is posed just to be handed to Ragdoll::Drop. The physics step then
// moves the bodies and Ragdoll::Build turns them back into a drawable skeleton. That order
// matters: Drop reads world transforms, so its figure must have been stepped first, and Build
// reads the bodies after the engine has moved them.
constexpr std::array<const char*, 7> Categories = {"Fist",    "Dagger",  "Axe",     "Spear",
                                                   "Sword1h", "Sword2h", "Revolver"};
// Read with the same index as Categories, so both arrays and the literal 7 in WeaponId must change
// together. The pairing gives each category a rarity of its own.
constexpr std::array<const char*, 7> Rarities = {"RARE",     "EPIC",     "LEGENDARY", "MYTHIC",
                                                 "ARTIFACT", "UNCOMMON", "COMMON"};

struct Options {
    bool headless = false;
    // A negative value means that no count was given. main then takes 1 for a screenshot, 600 for
    // a headless run, and otherwise lets the loop run until the window is closed.
    int frames = -1;
    std::string screenshot;
    std::string sheet;
    std::string only;  // sheet: animations whose name starts with this
    std::string content = KAVO2_SOURCE_CONTENT_DIR;
};

void PrintHelp() {
    std::puts(
        "kavo2-anim-viewer: the figures' rig and animations\n"
        "  --headless          no window\n"
        "  --frames N          stop after N frames (headless default: 600)\n"
        "  --screenshot FILE   write frame N (or the first frame without --frames) as PNG\n"
        "  --sheet FILE        write a contact sheet of key poses of every animation and exit\n"
        "  --only PREFIX       the sheet shows only animations whose names start with PREFIX\n"
        "  --content-dir DIR   where Skeletons/Humanoid.json is (default: the source tree)\n"
        "  --verbose           log more\n"
        "Keys in the window: Right/Left next/previous animation, Space drops a new ragdoll.");
}

// Values go into `o` as they are read, so after a false result it may be partly filled; main then
// prints the help and exits with 2.
bool ParseArgs(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Moves `i` on to the value, so that the loop does not read it again as an option. At the
        // end of the arguments it returns null and leaves `i` alone.
        auto next = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        const char* v = nullptr;
        if (a == "--headless")
            o.headless = true;
        else if (a == "--verbose")
            Log::SetThreshold(LogLevel::Debug);
        else if (a == "--help" || a == "-h") {
            PrintHelp();
            std::exit(0);
        } else if ((a == "--frames" || a == "--screenshot" || a == "--sheet" || a == "--only" ||
                    a == "--content-dir") &&
                   (v = next())) {
            // next() has run only because the name matched, so an unknown option does not swallow
            // the argument behind it. An option without its value leaves `v` null and ends in the
            // error branch.
            if (a == "--frames") o.frames = std::atoi(v);
            if (a == "--screenshot") o.screenshot = v;
            if (a == "--sheet") o.sheet = v;
            if (a == "--only") o.only = v;
            if (a == "--content-dir") o.content = v;
        } else {
            std::fprintf(stderr, "Unknown or incomplete option %s\n", a.c_str());
            return false;
        }
    }
    return true;
}

// --- Figures --------------------------------------------------------------------------------------

/// The weapon category an animation is played with.
std::string CategoryOf(const std::string& animation) {
    // rfind with position 0 is a prefix test. No category is a prefix of another, so the order of
    // the array does not affect the result.
    for (const char* c : Categories)
        if (animation.rfind(c, 0) == 0) return c;
    // This name carries no category prefix and is mapped by hand. Other names without one, such as
    // "Run", fall through to the one-handed sword.
    if (animation == "BossSpawn2h") return "Sword2h";
    return "Sword1h";
}

// Builds an item id whose number leads back to the category's own index. Axe is index 2, which
// gives ITEM_WEAPON_LEGENDARY_9, and 9 % 7 is 2 again. The category must be one of Categories, as
// those from CategoryOf are, because index 7 would lie past the end of Rarities.
std::string WeaponId(const std::string& category) {
    int index = 0;
    while (index < 7 && category != Categories[static_cast<std::size_t>(index)]) ++index;
    // The factory draws the shape index % 7 when no category is registered for the item.
    return std::string("ITEM_WEAPON_") + Rarities[static_cast<std::size_t>(index)] + "_" +
           std::to_string(index + 7);
}

/// Shows the category's weapon holders as the figures do (pictures in both hands for pairs).
void Equip(Skeleton& skeleton, const std::string& category, bool enemy) {
    // All five holders are emptied first, since the next category may use different ones. Going
    // from Dagger to Spear would otherwise leave the daggers in the two hand slots.
    for (const char* slot : {"leftWeapon", "rightWeapon", "leftFistWeapon", "rightFistWeapon", "weapon2H"})
        skeleton.SetAttachment(slot, "");
    const std::string picture = "Items/" + WeaponId(category);
    // The attachment has the category's name, while the picture shown on it comes from `path`. The
    // slot is looked up and written to only after SetAttachment has succeeded.
    auto show = [&](const char* slot, const std::string& path) {
        if (!skeleton.SetAttachment(slot, category)) return;
        Slot* s = skeleton.FindSlot(slot);
        s->picture = path;
        s->color = enemy ? Color::Black() : Color::White();
    };
    if (category == "Fist") {
        show("rightFistWeapon", picture);
        show("leftFistWeapon", picture + "_Alt");
    } else if (category == "Dagger" || category == "Revolver") {
        show("rightWeapon", picture);
        show("leftWeapon", picture + "_Alt");
    } else if (category == "Sword1h") {
        show("rightWeapon", picture);
    } else {
        // Axe, Spear and Sword2h come here and share the two-handed holder.
        show("weapon2H", picture);
    }
}

// One animated character with the draw list of its latest pose. The event listener captures
// `this`, so a Figure must stay where it was constructed: in a copy or a moved object the callback
// would still point to the old one.
struct Figure {
    Skeleton skeleton;
    AnimationState state;
    SkeletonDrawList drawn;

    explicit Figure(const std::shared_ptr<const SkeletonData>& data) : skeleton(data), state(data) {
        state.SetDefaultMix(0.08f);
        // An animation can change its own playback speed through a "Speed" event. Values of zero
        // or less are ignored, so an event cannot halt or reverse playback. The new speed holds
        // until another such event or the next Play.
        state.listeners.onEvent = [this](TrackEntry&, const AnimationEvent& e) {
            if (e.name == "Speed" && e.floatValue > 0) state.timeScale = e.floatValue;
        };
    }
    // The speed is reset first, because a "Speed" event of the previous animation would otherwise
    // carry over. A negative scaleX marks the figure as an enemy and blackens its weapon, so the
    // mirroring has to be set before this call.
    void Play(const std::string& name, bool loop) {
        state.timeScale = 1.0f;
        Equip(skeleton, CategoryOf(name), skeleton.scaleX < 0);
        state.SetAnimation(0, name, loop);
    }
    // Each call uses the result of the one before: track time, local pose, world transforms, draw
    // list. Anything that reads a figure's world transforms, as Ragdoll::Drop does, needs a Step
    // first.
    void Step(float dt) {
        state.Update(dt);
        state.Apply(skeleton);
        skeleton.UpdateWorldTransform();
        skeleton.BuildDrawList(drawn);
    }
};

// --- Ragdoll ----------------------------------------------------------------------------------------

struct RagdollPart {
    // Index into the skeleton's bones. ReadRagdoll skips entries whose bone is not found, so it is
    // not negative in the list it returns.
    int bone = 0;
    // Measured along the bone's x axis from its origin; the rounded ends of the capsule reach one
    // radius further on both sides.
    float length = 0;
    float radius = 0;
    // When both limits are equal, as with the default 0 and 0, the hinge is left without limits.
    float minAngle = 0;
    float maxAngle = 0;
};

/// The rig's ragdoll list ("ragdoll" in the skeleton file), in the rig's order.
std::vector<RagdollPart> ReadRagdoll(const std::string& path, const SkeletonData& data) {
    std::vector<RagdollPart> parts;
    std::ifstream in(path);
    // The last argument switches exceptions off. A missing file or malformed text gives a
    // discarded value, which ends in an empty list, and the viewer goes on without a ragdoll.
    const nlohmann::json json = nlohmann::json::parse(in, nullptr, false);
    if (json.is_discarded() || !json.contains("ragdoll")) {
        Log::Error("No ragdoll list in " + path);
        return parts;
    }
    for (const auto& entry : json["ragdoll"]) {
        RagdollPart p;
        p.bone = data.FindBone(entry.value("bone", ""));
        // A bad entry is skipped and the rest are kept, so a part's index in the result can be
        // lower than its position in the file.
        if (p.bone < 0) {
            Log::Error("Ragdoll bone " + entry.value("bone", "") + " is not in the rig");
            continue;
        }
        p.length = entry.value("length", 0.2f);
        p.radius = entry.value("radius", 0.05f);
        // Limits count only when there are exactly two; otherwise both stay 0 and Drop makes a
        // free hinge.
        if (entry.contains("limits") && entry["limits"].size() == 2) {
            p.minAngle = entry["limits"][0].get<float>();
            p.maxAngle = entry["limits"][1].get<float>();
        }
        parts.push_back(p);
    }
    return parts;
}

/// Bodies of a hinged chain made from a posed figure; draws the figure's silhouette on them.
class Ragdoll {
public:
    // Creates no bodies yet. They appear with Drop, and until then Build gives an empty list.
    Ragdoll(const std::shared_ptr<const SkeletonData>& data, std::vector<RagdollPart> parts)
        : _skeleton(data), _parts(std::move(parts)) {}

    /// Places the bodies at the bones of `posed` and pushes part 2 along `hit` (m/s).
    void Drop(const Skeleton& posed, Vector2 hit) {
        // Removes the previous ragdoll, so at most one exists. It also restarts the object and
        // body lists at index 0, in step with _parts.
        Clear();
        // Build later needs the signs of these two scales to know whether the figure is mirrored.
        _skeleton.scaleX = posed.scaleX;
        _skeleton.scaleY = posed.scaleY;
        CollisionFilter2D filter;
        filter.groupIndex = -1;  // the pieces never collide with each other
        for (std::size_t i = 0; i < _parts.size(); ++i) {
            const RagdollPart& part = _parts[i];
            const Bone& bone = posed.GetBones()[static_cast<std::size_t>(part.bone)];
            SceneObject& object = SceneObject::Create("Ragdoll" + std::to_string(i));
            const Vector2 at = bone.GetWorldPosition();
            object.GetTransform().SetPosition({at.x, at.y, 0.0f});
            object.GetTransform().SetRotation(bone.GetWorldRotation());
            auto& body = object.AddComponent<Rigidbody2D>();
            // Mass follows length times radius, with a floor of 0.2 so that tiny parts do not
            // become too light. A part of 0.2 by 0.05 weighs 0.2 · 0.05 · 40 = 0.4, while one of
            // 0.05 by 0.05 comes to 0.1 and is raised to 0.2.
            body.SetMass(std::max(0.2f, part.length * part.radius * 40.0f));
            body.SetAngularDamping(0.5f);
            auto& capsule = object.AddComponent<CapsuleCollider2D>();
            capsule.SetDirection(CapsuleDirection2D::Horizontal);
            // The body's origin is the bone's joint, so the capsule is shifted by half the length
            // to lie along the bone. Length 0.2 and radius 0.05 give a size of 0.3 by 0.1 centred
            // at x = 0.1, which covers -0.05 to 0.25.
            capsule.SetSize({part.length + 2 * part.radius, 2 * part.radius});
            capsule.SetOffset({part.length * 0.5f, 0.0f});
            capsule.SetFilter(filter);
            capsule.SetFriction(0.8f);
            // Both lists grow in the order of _parts, so one index means the same part in all
            // three.
            _objects.push_back(&object);
            _bodies.push_back(&body);
        }
        // Hinges need a second pass: a part's ancestor may stand later in the list, and its body
        // must exist before it can be connected.
        for (std::size_t i = 0; i < _parts.size(); ++i) {
            const int parent = ListedAncestor(static_cast<int>(i));
            // A part with no listed bone above it gets no hinge and moves freely; the others hang
            // on it directly or through one another.
            if (parent < 0) continue;
            auto& hinge = _objects[i]->AddComponent<HingeJoint2D>();
            hinge.SetConnectedBody(MakeHandle(_bodies[static_cast<std::size_t>(parent)]));
            // The pivot is the part's own origin, which is the joint where its bone starts.
            hinge.SetAnchor({0.0f, 0.0f});
            if (_parts[i].minAngle != _parts[i].maxAngle) {
                hinge.SetUseLimits(true);
                // Mirrored figures bend the other way.
                const float flip = posed.scaleX < 0 ? -1.0f : 1.0f;
                hinge.SetLimits({_parts[i].minAngle * flip, _parts[i].maxAngle * flip});
            }
        }
        // With fewer than three parts nothing is pushed and the chain just falls. The other bodies
        // feel the push through their hinges.
        if (_bodies.size() > 2) _bodies[2]->SetVelocity(hit);
        // The bones that have no body keep their pose relative to their parents.
        _skeleton.SetToSetupPose();
        // Bones are matched by index, so `posed` must come from the same SkeletonData as this
        // ragdoll.
        for (std::size_t b = 0; b < _skeleton.GetBones().size(); ++b) {
            Bone& to = _skeleton.GetBones()[b];
            const Bone& from = posed.GetBones()[b];
            to.x = from.x, to.y = from.y, to.rotation = from.rotation;
            to.scaleX = from.scaleX, to.scaleY = from.scaleY;
        }
        for (std::size_t s = 0; s < _skeleton.GetSlots().size(); ++s) {
            _skeleton.GetSlots()[s].attachment = posed.GetSlots()[s].attachment;
            _skeleton.GetSlots()[s].picture = posed.GetSlots()[s].picture;
            _skeleton.GetSlots()[s].color = posed.GetSlots()[s].color;
        }
        // The ragdoll is the body alone; the weapon goes with the figure.
        for (const char* slot :
             {"leftWeapon", "rightWeapon", "leftFistWeapon", "rightFistWeapon", "weapon2H"})
            _skeleton.SetAttachment(slot, "");
    }

    // The class has no destructor that does this, so the bodies stay in the scene until Clear or
    // the next Drop. The body pointers go together with the objects that carry them, so none is
    // left dangling.
    void Clear() {
        for (SceneObject* o : _objects) Destroy(o);
        _objects.clear();
        _bodies.clear();
    }

    bool IsActive() const { return !_bodies.empty(); }

    /// The silhouette on the bodies' current poses.
    void Build(SkeletonDrawList& out) {
        if (_bodies.empty()) return out.Clear();
        // Maps a bone index to its part, with -1 for bones that have no body, and saves a search
        // through the parts for each bone.
        std::vector<int> bodyOf(_skeleton.GetBones().size(), -1);
        for (std::size_t i = 0; i < _parts.size(); ++i)
            bodyOf[static_cast<std::size_t>(_parts[i].bone)] = static_cast<int>(i);
        const float sx = _skeleton.scaleX, sy = _skeleton.scaleY;
        // Relies on parents standing before their children in the bone list, because a bone
        // without a body is placed from the world matrix its parent received earlier in this loop.
        for (Bone& bone : _skeleton.GetBones()) {
            const int body = bodyOf[static_cast<std::size_t>(bone.index)];
            if (body >= 0) {
                const Rigidbody2D& rb = *_bodies[static_cast<std::size_t>(body)];
                const Vector2 p = rb.GetPosition();
                // World rotation of a mirrored bone reads mirrored: undo the mirror for the matrix.
                const float r = rb.GetRotation();
                // A body supplies position and rotation alone, so a bone with a body is drawn at
                // scale 1 whatever scale it had in the pose.
                Affine2D m = Affine2D::FromTransform(p.x, p.y, r, 1.0f, 1.0f);
                if (sx * sy < 0) m.b = -m.b, m.d = -m.d;  // keep the mirrored handedness
                bone.world = m;
            } else if (bone.parent < 0) {
                // A root without a body stays at the world origin and takes just the mirroring.
                // What hangs on it with no body in between does not follow the fall.
                bone.world = Affine2D::FromTransform(0, 0, 0, sx, sy);
            } else {
                bone.world = _skeleton.GetBones()[static_cast<std::size_t>(bone.parent)].world *
                             Affine2D::FromTransform(bone.x, bone.y, bone.rotation, bone.scaleX, bone.scaleY);
            }
        }
        // UpdateWorldTransform must not run between the loop and this call: it would replace the
        // matrices taken from the bodies with ones computed from the local pose.
        _skeleton.BuildDrawList(out);
    }

private:
    // Climbs the rig from the part's bone to the nearest bone that is also a part, and returns
    // that part's index, or -1 at the top. Bones without a body are passed over, so a hinge can
    // span several of them.
    int ListedAncestor(int part) const {
        const auto& bones = _skeleton.GetData().bones;
        for (int b = bones[static_cast<std::size_t>(_parts[static_cast<std::size_t>(part)].bone)].parent;
             b >= 0; b = bones[static_cast<std::size_t>(b)].parent)
            for (std::size_t i = 0; i < _parts.size(); ++i)
                if (_parts[i].bone == b) return static_cast<int>(i);
        return -1;
    }

    // A skeleton separate from the posed figure, so that writing world matrices into it in Build
    // leaves the figure untouched.
    Skeleton _skeleton;
    std::vector<RagdollPart> _parts;
    std::vector<SceneObject*> _objects;
    std::vector<Rigidbody2D*> _bodies;
};

// --- Scene -------------------------------------------------------------------------------------------

const Color Street = Color::FromBytes(200, 196, 188);

// The upper edge lies at y = 0, level with the top of the physics floor that main creates. Order
// -10 keeps the ground behind the figures, whose orders start at 0.
void AddFloor(DrawList& list) {
    const DrawKey key = DrawKey::World(0, -10);
    const std::array<Vector2, 4> ground = {Vector2{-30, -6}, Vector2{30, -6}, Vector2{30, 0},
                                           Vector2{-30, 0}};
    list.AddConvexPolygon(key, ground, Transform2D{}, Color::FromBytes(92, 88, 96));
    const std::array<Vector2, 4> kerb = {Vector2{-30, -0.06f}, Vector2{30, -0.06f}, Vector2{30, 0},
                                         Vector2{-30, 0}};
    list.AddConvexPolygon(key, kerb, Transform2D{}, Color::FromBytes(60, 56, 64));
}

// Keeps the rig's order; main steps through the animations by index into this list.
std::vector<std::string> AnimationNames(const SkeletonData& data) {
    std::vector<std::string> names;
    for (const Animation& a : data.animations) names.push_back(a.name);
    return names;
}

/// Key times to show for an animation: its start, the moments its keys land, its end.
std::vector<float> KeyPoseTimes(const Animation& a, int count) {
    std::vector<float> times;
    // The bone timeline with the most keys stands for the whole animation, and the first one wins
    // a tie. Its times are used as they are if there are at least 2 and no more than `count`.
    for (const BoneTimeline& t : a.bones)
        if (t.times.size() > times.size()) times = t.times;
    if (static_cast<int>(times.size()) > count || times.size() < 2) {
        times.clear();
        // Spreads the poses evenly, both ends included: 7 poses over 1.2 s fall at 0, 0.2, 0.4 and
        // so on up to 1.2. `count` must be at least 2, because it is divided by count - 1.
        for (int i = 0; i < count; ++i) times.push_back(a.duration * static_cast<float>(i) / (count - 1));
    }
    return times;
}

/// One pose (animation at `time`, weapons in hand) rendered into a `width` × `height` picture.
Image RenderPose(Renderer& renderer, Figure& figure, SpriteFactory& factory, const Animation& a, float time) {
    // One figure serves all cells of the sheet, so the tracks and pose of the previous cell are
    // removed first. Otherwise the new animation could be mixed with the old one.
    figure.state.ClearTracks();
    figure.skeleton.SetToSetupPose();
    figure.Play(a.name, false);
    figure.state.timeScale = 1.0f;
    // The track is moved straight to `time` and the Update that follows gets 0, so no extra step
    // shifts the pose away from the time printed in the cell.
    if (TrackEntry* e = figure.state.GetCurrent(0)) e->SetTrackTime(time);
    figure.state.Update(0.0f);
    figure.state.timeScale = 1.0f;
    figure.state.Apply(figure.skeleton);
    if (a.name.find("GotHitPlayer") != std::string::npos && time > 0.3f)  // the hero's weapons fade out
        for (const char* slot :
             {"leftWeapon", "rightWeapon", "leftFistWeapon", "rightFistWeapon", "weapon2H"})
            figure.skeleton.SetAttachment(slot, "");
    figure.skeleton.UpdateWorldTransform();
    figure.skeleton.BuildDrawList(figure.drawn);
    DrawList list;
    AddFloor(list);
    SubmitSkeleton(list, figure.drawn, DrawKey::World(0, 0), &factory, Color::White());
    Camera camera;
    camera.clearColor = Street;
    camera.fieldOfView = 14.5f;
    camera.position = {0.25f, 1.1f, -11.0f};
    renderer.Draw(list, camera);
    return renderer.ReadPixels();
}

bool WriteSheet(const Options& o, const std::shared_ptr<const SkeletonData>& data) {
    constexpr int CellW = 170, CellH = 190, Poses = 7, LabelW = 200;
    // The renderer has exactly the size of a cell and is reused for each pose, so its pictures go
    // onto the sheet unscaled.
    auto renderer = Renderer::CreateOffscreen(CellW, CellH);
    if (!renderer) return false;
    // Either font may be null; its texts are then left out and the sheet is still written.
    auto font = Font::OpenDefault(14, true);
    auto small = Font::OpenDefault(11);
    SpriteFactory factory;
    Figure figure(data);
    std::vector<const Animation*> shown;
    // An empty prefix matches at position 0 of any name, so without --only the sheet shows the
    // whole rig.
    for (const Animation& a : data->animations)
        if (a.name.rfind(o.only, 0) == 0) shown.push_back(&a);
    // At least one row is kept, so a prefix that matches nothing still gives a valid picture.
    // Forty animations make a sheet of 200 + 7 · 170 = 1390 by 40 · 190 = 7600 pixels.
    Image sheet(LabelW + Poses * CellW, std::max<int>(1, static_cast<int>(shown.size())) * CellH,
                Color::FromBytes(40, 42, 52));
    for (std::size_t row = 0; row < shown.size(); ++row) {
        const Animation& a = *shown[row];
        const int y = static_cast<int>(row) * CellH;
        if (font) sheet.Draw(font->Render(a.name), 8, y + 12);
        char info[64];
        std::snprintf(info, sizeof info, "%.2f s", a.duration);
        if (small) sheet.Draw(small->Render(info), 8, y + 34);
        int line = 0;
        for (const AnimationEvent& e : a.events) {
            char text[96];
            std::snprintf(text, sizeof text, "%.3f %s %g", e.time, e.name.c_str(), e.floatValue);
            // `line` moves on only when a text is drawn. Eight events fit the row: the last starts
            // at y + 52 + 15 · 7 = y + 157 in a cell 190 high, and further ones are left out.
            if (small && line < 8) sheet.Draw(small->Render(text), 8, y + 52 + 15 * line++);
        }
        const std::vector<float> times = KeyPoseTimes(a, Poses);
        // An animation with three key times fills three cells, and the remaining four keep the
        // background colour.
        for (std::size_t i = 0; i < times.size() && i < static_cast<std::size_t>(Poses); ++i) {
            const int x = LabelW + static_cast<int>(i) * CellW;
            sheet.Draw(RenderPose(*renderer, figure, factory, a, times[i]), x, y);
            char t[32];
            std::snprintf(t, sizeof t, "%.3f", times[i]);
            if (small) sheet.Draw(small->Render(t), x + 4, y + 4);
        }
    }
    if (!sheet.TrySavePng(o.sheet)) return false;
    std::printf("Sheet of %zu animations written to %s\n", shown.size(), o.sheet.c_str());
    return true;
}

}  // namespace

// Returns 0 on success, 1 when the rig, the sheet or the screenshot fails, and 2 for a bad command
// line.
int main(int argc, char** argv) {
    Options o;
    if (!ParseArgs(argc, argv, o)) {
        PrintHelp();
        return 2;
    }
    const std::string rigPath = o.content + "/Skeletons/Humanoid.json";
    std::shared_ptr<const SkeletonData> data = SkeletonLoader::LoadFile(rigPath);
    if (!data) {
        std::fprintf(stderr, "Cannot load %s\n", rigPath.c_str());
        return 1;
    }
    // The sheet needs neither engine nor window, so this path returns before either is created.
    if (!o.sheet.empty()) return WriteSheet(o, data) ? 0 : 1;
    // The screenshot rule stands before the headless one, so a headless screenshot without
    // --frames takes one frame and not 600.
    if (o.frames < 0 && !o.screenshot.empty()) o.frames = 1;
    if (o.frames < 0 && o.headless) o.frames = 600;

    Engine engine(EngineSettings{});
    PhysicsWorld& world = PhysicsWorld::Get();
    SceneObject& floor = SceneObject::Create("Floor");
    // The box is 1 high and centred at -0.5, which puts its top at y = 0, where the drawn ground
    // begins.
    floor.GetTransform().SetPosition({0.0f, -0.5f, 0.0f});
    floor.AddComponent<BoxCollider2D>().SetSize({60.0f, 1.0f});
    (void)world;

    BackendOptions bo;
    bo.headless = o.headless;
    bo.title = "Kavo2 animation viewer";
    auto backend = Backend::Create(bo);
    SpriteFactory factory;
    auto title = Font::OpenDefault(30, true);
    auto label = Font::OpenDefault(18);
    TextCache text;

    const std::vector<std::string> names = AnimationNames(*data);
    Figure hero(data);
    hero.skeleton.x = -1.6f;
    Figure enemy(data);
    enemy.skeleton.x = 1.4f;
    // Set before Play, which reads the sign to decide on the black weapon.
    enemy.skeleton.scaleX = -1.0f;
    // The rig file is read a second time here, because the ragdoll list is taken from its JSON and
    // not from SkeletonData.
    Ragdoll ragdoll(data, ReadRagdoll(rigPath, *data));
    Figure victim(data);  // posed, then handed to the ragdoll
    victim.skeleton.x = 3.6f;
    victim.skeleton.scaleX = -1.0f;
    std::size_t current = 0;
    // sinceDrop starts above the 3 s limit, so a ragdoll falls in the very first frame and a
    // one-frame screenshot contains one too.
    float shown = 0.0f, sinceDrop = 10.0f;
    int drops = 0;
    // Needs a rig with at least one animation: the first name is read here, and the stepping below
    // divides by the number of names.
    hero.Play(names[current], true);
    enemy.Play("Run", true);

    DrawList list;
    Camera camera;
    InputState input;
    std::vector<PlatformEvent> events;
    // With --frames 90 the picture is taken at frame 90, the last one the loop runs.
    const int shotFrame = o.frames > 0 ? o.frames : 1;
    bool running = true;
    for (int frame = 1; running && (o.frames < 0 || frame <= o.frames); ++frame) {
        events.clear();
        backend->PollEvents(input, events);
        for (const PlatformEvent& e : events)
            if (e.type == PlatformEvent::Type::Quit) running = false;
        if (input.GetKeyDown(Key::Escape)) running = false;
        // A fixed step, whatever time the frame really took, so frame N shows the animations at
        // the same moment in each run.
        const float dt = 1.0f / 60.0f;
        // Each animation shows for two passes (at least 1.6 s).
        const Animation* a = data->FindAnimation(names[current]);
        shown += dt;
        int step = 0;
        if (shown >= std::max(1.6f, 2.0f * a->duration)) step = 1;
        // The keys are read after the timer and Left comes last, so Left wins over both an
        // automatic advance and Right in the same frame.
        if (input.GetKeyDown(Key::Right)) step = 1;
        if (input.GetKeyDown(Key::Left)) step = -1;
        if (step != 0) {
            // Adding names.size() before the remainder keeps the unsigned sum from wrapping below
            // zero. With 40 names, stepping back from 0 gives (0 + 40 + 39) % 40 = 39, and
            // stepping forward gives (0 + 40 + 41) % 40 = 1.
            current =
                (current + names.size() + static_cast<std::size_t>(step + static_cast<int>(names.size()))) %
                names.size();
            shown = 0.0f;
            hero.Play(names[current], true);
            const std::string category = CategoryOf(names[current]);
            enemy.Play(names[current].find("Attack") != std::string::npos ||
                               names[current].find("Idle") != std::string::npos
                           ? category + "Fatality"
                           : "Run",
                       true);
        }
        hero.Step(dt);
        enemy.Step(dt);
        sinceDrop += dt;
        if (sinceDrop > 3.0f || input.GetKeyDown(Key::Space)) {
            sinceDrop = 0.0f;
            // The drop counter picks the weapon, the moment of the pose (0.3, 0.4 or 0.5 s) and
            // the side of the push. Their cycles of 7, 3 and 2 repeat together after 42 drops.
            const std::string category = Categories[static_cast<std::size_t>(drops % 7)];
            victim.Play(category + "Fatality", false);
            // One large step takes the victim straight to its pose and updates the world
            // transforms that Drop reads. The victim's own draw list is not submitted.
            victim.Step(0.3f + 0.1f * static_cast<float>(drops % 3));
            const float side = drops % 2 ? -1.0f : 1.0f;
            ragdoll.Drop(victim.skeleton, {4.0f * side, 5.0f});
            ++drops;
        }
        // Runs after a possible Drop and before Build, so new bodies start moving in this frame
        // and the silhouette shows where they are now.
        engine.Step(dt);

        list.Clear();
        camera.pixelWidth = backend->GetWidth(), camera.pixelHeight = backend->GetHeight();
        camera.clearColor = Street;
        camera.fieldOfView = 40.0f;
        camera.position = {1.0f, 1.4f, -9.0f};
        AddFloor(list);
        SubmitSkeleton(list, hero.drawn, DrawKey::World(0, 10), &factory, Color::White());
        SubmitSkeleton(list, enemy.drawn, DrawKey::World(0, 5), &factory, Color::White());
        SkeletonDrawList fallen;
        ragdoll.Build(fallen);
        SubmitSkeleton(list, fallen, DrawKey::World(0, 4), &factory, Color(0.2f, 0.2f, 0.2f, 1.0f));

        const float w = static_cast<float>(backend->GetWidth()), h = static_cast<float>(backend->GetHeight());
        TextStyle big;
        big.color = Color::FromBytes(20, 20, 28);
        if (title) text.Draw(list, DrawKey::Screen(0, 0), *title, names[current], {24, h - 20}, big);
        char info[128];
        std::snprintf(
            info, sizeof info, "%zu / %zu   %.2f s   enemy: %s", current + 1, names.size(), a->duration,
            enemy.state.GetCurrent(0) ? enemy.state.GetCurrent(0)->GetAnimation().name.c_str() : "");
        TextStyle small = big;
        if (label) text.Draw(list, DrawKey::Screen(0, 0), *label, info, {24, h - 62}, small);
        (void)w;
        text.Trim();
        if (!o.screenshot.empty() && frame == shotFrame) backend->RequestScreenshot(o.screenshot);
        backend->Render(list, camera);
        backend->Present();
    }
    ragdoll.Clear();
    // A screenshot that was asked for but not saved makes the exit code 1, so a calling script can
    // notice.
    if (!o.screenshot.empty() && !backend->WasScreenshotSaved()) return 1;
    return 0;
}

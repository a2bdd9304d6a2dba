/*
 * Renders animations of the humanoid rig into one PNG, a row for each animation with its name,
 * length and events on the left and up to seven poses beside them. WriteAnimationSheet loads the
 * rig, keeps the animations whose names start with the given prefix, asks KeyPoseTimes for the
 * moments to show and has RenderPose draw each one. A single skeleton, animation state and
 * offscreen renderer serve all cells, so RenderPose clears the previous pose before it sets its
 * own.
 */
#include "Scenes/AnimationSheet.h"

#include "Scenes/AnimViewerScene.h"
#include "engine/Art/SpriteFactory.h"
#include "engine/Core/Log.h"
#include "engine/Render/Camera.h"
#include "engine/Render/DrawList.h"
#include "engine/Render/Renderer.h"
#include "engine/Render/SkeletonSubmit.h"
#include "engine/Skeleton/AnimationState.h"
#include "engine/Skeleton/Skeleton.h"
#include "engine/Skeleton/SkeletonLoader.h"
#include "engine/Text/Font.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace Mirefold::Kavo2::Scenes {
namespace {

using namespace Mirefold::Engine;

// The cell size is also the size of the offscreen renderer, so a rendered pose fills its cell
// without scaling.
constexpr int CellWidth = 170, CellHeight = 190, Poses = 7, LabelWidth = 200;
const Color SheetStreet = Color::FromBytes(200, 196, 188);

void AddFloor(DrawList& list) {
    const DrawKey key = DrawKey::World(0, -10);
    const std::array<Vector2, 4> ground = {Vector2{-30, -6}, Vector2{30, -6}, Vector2{30, 0},
                                           Vector2{-30, 0}};
    list.AddConvexPolygon(key, ground, Transform2D{}, Color::FromBytes(92, 88, 96));
    const std::array<Vector2, 4> kerb = {Vector2{-30, -0.06f}, Vector2{30, -0.06f}, Vector2{30, 0},
                                         Vector2{-30, 0}};
    list.AddConvexPolygon(key, kerb, Transform2D{}, Color::FromBytes(60, 56, 64));
}

/// Key times to show: the moments the busiest bone's keys land, or evenly spread times.
std::vector<float> KeyPoseTimes(const Animation& a, int count) {
    std::vector<float> times;
    // The comparison is strict, so the first bone wins a tie.
    for (const BoneTimeline& t : a.bones)
        if (t.times.size() > times.size()) times = t.times;
    // Up to seven keys are used as they are. Eight or more, or fewer than two, give way to an even
    // spread with both ends included: 1.2 s in seven poses gives 0, 0.2 and so on to 1.2. The
    // division needs a count of at least 2.
    if (static_cast<int>(times.size()) > count || times.size() < 2) {
        times.clear();
        for (int i = 0; i < count; ++i)
            times.push_back(a.duration * static_cast<float>(i) / static_cast<float>(count - 1));
    }
    return times;
}

Image RenderPose(Renderer& renderer, Skeleton& skeleton, AnimationState& state, SpriteFactory& factory,
                 const Animation& a, float time) {
    state.ClearTracks();
    skeleton.SetToSetupPose();
    // Equipped again for every pose, because the branch below can leave the hands empty for the
    // next one.
    EquipCategory(skeleton, GetAnimationCategory(a.name), false);
    state.timeScale = 1.0f;
    state.SetAnimation(0, a.name, false);
    if (TrackEntry* e = state.GetCurrent(0)) e->SetTrackTime(time);
    // A step of zero keeps the track at the time just set, so Apply poses exactly that moment.
    state.Update(0.0f);
    state.Apply(skeleton);
    if (a.name.find("GotHitPlayer") != std::string::npos && time > 0.3f)  // the hero's weapons fade out
        EquipCategory(skeleton, "", false);
    // Belongs between Apply and BuildDrawList, so that the drawn pose is the one just applied.
    skeleton.UpdateWorldTransform();
    SkeletonDrawList drawn;
    skeleton.BuildDrawList(drawn);
    DrawList list;
    AddFloor(list);
    SubmitSkeleton(list, drawn, DrawKey::World(0, 0), &factory, Color::White());
    Camera camera;
    camera.clearColor = SheetStreet;
    camera.fieldOfView = 14.5f;
    camera.position = {0.25f, 1.1f, -11.0f};
    renderer.Draw(list, camera);
    // Read back before returning, since the next pose is drawn with the same renderer.
    return renderer.ReadPixels();
}

}  // namespace

bool WriteAnimationSheet(const std::string& path, const std::string& contentDir,
                         const std::string& onlyPrefix) {
    const std::shared_ptr<const SkeletonData> data =
        SkeletonLoader::LoadFile(contentDir + "/Skeletons/Humanoid.json");
    if (!data) return false;
    std::vector<const Animation*> shown;
    // An empty prefix matches every name. The pointers refer into `data`, which is held until the
    // function returns.
    for (const Animation& a : data->animations)
        if (a.name.rfind(onlyPrefix, 0) == 0) shown.push_back(&a);
    if (shown.empty()) {
        // An empty sheet would pass for a picture of nothing: a misspelt prefix is said instead.
        Log::Error("No animation's name starts with '" + onlyPrefix + "' (the rig has " +
                   std::to_string(data->animations.size()) + " animations); no sheet written to " + path);
        return false;
    }
    auto renderer = Renderer::CreateOffscreen(CellWidth, CellHeight);
    if (!renderer) {
        Log::Error("No offscreen renderer for the animation sheet");
        return false;
    }
    // Either font may be missing; its texts are then left out and the sheet is still written.
    auto font = Font::OpenDefault(14, true);
    auto small = Font::OpenDefault(11);
    SpriteFactory factory;
    Skeleton skeleton(data);
    AnimationState state(data);
    // Three animations make a sheet of 200 + 7 * 170 = 1390 by 3 * 190 = 570 pixels.
    Image sheet(LabelWidth + Poses * CellWidth, static_cast<int>(shown.size()) * CellHeight,
                Color::FromBytes(40, 42, 52));
    for (std::size_t row = 0; row < shown.size(); ++row) {
        const Animation& a = *shown[row];
        const int y = static_cast<int>(row) * CellHeight;
        if (font) sheet.Draw(font->Render(a.name), 8, y + 12);
        char info[64];
        std::snprintf(info, sizeof info, "%.2f s", a.duration);
        if (small) sheet.Draw(small->Render(info), 8, y + 34);
        int line = 0;
        for (const AnimationEvent& e : a.events) {
            char text[96];
            std::snprintf(text, sizeof text, "%.3f %s %g", e.time, e.name.c_str(), e.floatValue);
            // Eight lines at 15 pixels start no lower than y + 157, inside the row's 190. Later
            // events are not listed.
            if (small && line < 8) sheet.Draw(small->Render(text), 8, y + 52 + 15 * line++);
        }
        const std::vector<float> times = KeyPoseTimes(a, Poses);
        // An animation with fewer key times leaves the rest of its row in the background colour.
        for (std::size_t i = 0; i < times.size() && i < static_cast<std::size_t>(Poses); ++i) {
            const int x = LabelWidth + static_cast<int>(i) * CellWidth;
            sheet.Draw(RenderPose(*renderer, skeleton, state, factory, a, times[i]), x, y);
            char t[32];
            std::snprintf(t, sizeof t, "%.3f", times[i]);
            if (small) sheet.Draw(small->Render(t), x + 4, y + 4);
        }
    }
    if (!sheet.TrySavePng(path)) return false;
    std::printf("Sheet of %zu animations written to %s\n", shown.size(), path.c_str());
    return true;
}

}  // namespace Mirefold::Kavo2::Scenes

// The shipped figure rig: it loads cleanly and carries every bone, place, animation and event the
// hero, the enemies and the ragdolls rely on, with timings the game's strikes can use.

#include "engine/Art/SpriteFactory.h"
#include "engine/Core/Log.h"
#include "engine/Render/Image.h"
#include "engine/Skeleton/AnimationState.h"
#include "engine/Skeleton/RagdollDefinition.h"
#include "engine/Skeleton/Skeleton.h"
#include "engine/Skeleton/SkeletonLoader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace Mirefold::Engine::Testing {
namespace {

// The path is fixed at build time by the macro, so the tests read the content in the source tree.
// The same file is read twice: by the skeleton loader for the whole suite, and by the ragdoll
// loader in the last test.
const std::string RigPath = std::string(KAVO2_SOURCE_CONTENT_DIR) + "/Skeletons/Humanoid.json";
// Each entry is both the prefix of its animation names and the name of its weapon attachment. No
// entry is a prefix of another, so matching an animation to its category by prefix finds one
// answer at most.
const std::vector<std::string> Categories = {"Fist",    "Dagger",  "Axe",     "Spear",
                                             "Sword1h", "Sword2h", "Revolver"};

// The rig is loaded once and shared by the tests, which only read it. A failed load does not stop
// the suite, so each test first asserts that the data is there before following the pointer.
class HumanoidRig : public ::testing::Test {
protected:
    // The capture has to exist before the load, or errors logged during it would be missed. They
    // are copied out because the capture ends with this function.
    static void SetUpTestSuite() {
        LogCapture log;
        data = SkeletonLoader::LoadFile(RigPath);
        loadErrors = log.GetErrors();
    }
    static void TearDownTestSuite() { data.reset(); }

    // For names a test cannot go on without: a missing animation throws, which GoogleTest reports
    // as a failure of the running test. The reference points into the shared rig and is good until
    // the suite is torn down.
    static const Animation& Get(const std::string& name) {
        const Animation* animation = data->FindAnimation(name);
        if (!animation) throw std::runtime_error("no animation " + name);
        return *animation;
    }
    // Returns pointers into the animation's own event list, in stored order, and an empty list
    // when nothing has that name. Callers that index the result assert its size first.
    static std::vector<const AnimationEvent*> Events(const Animation& a, const std::string& name) {
        std::vector<const AnimationEvent*> found;
        for (const AnimationEvent& e : a.events)
            if (e.name == name) found.push_back(&e);
        return found;
    }
    /// Seconds of play from the start to `until`, with "Speed" events setting the play rate as the
    /// hero does (a value above 0 becomes the time scale).
    static float PlayedSeconds(const Animation& a, float until) {
        // Speed 3 at 0 s and speed 1 at 0.3 s in a 0.6 s animation give 0.3 / 3 = 0.1 s up to the
        // second event and 0.1 + 0.3 = 0.4 s in all.
        float rate = 1.0f, at = 0.0f, seconds = 0.0f;
        for (const AnimationEvent& e : a.events) {
            // Stopping here relies on the events being stored in order of time. An event exactly
            // at the limit is still taken, but adds no time after it.
            if (e.time > until) break;
            // The stretch before an event ran at the old rate, so it is added before the event may
            // change that rate.
            seconds += (e.time - at) / rate;
            at = e.time;
            if (e.name == "Speed" && e.floatValue > 0) rate = e.floatValue;
        }
        return seconds + (until - at) / rate;
    }

    static inline std::shared_ptr<SkeletonData> data;
    static inline std::vector<std::string> loadErrors;
};

TEST_F(HumanoidRig, LoadsWithoutErrors) {
    ASSERT_NE(data, nullptr);
    // The message is only evaluated when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(loadErrors.empty()) << loadErrors.size() << " errors, first: " << loadErrors.front();
}

TEST_F(HumanoidRig, HasTheBonesAndPlacesTheFiguresLookUp) {
    ASSERT_NE(data, nullptr);
    // FindBone gives an index, so 0 is a valid answer and only a negative one means the bone is
    // missing.
    for (const char* bone : {"cape", "headCenter", "hatHolder", "leftWeaponHolder", "rightWeaponHolder",
                             "leftFistHolder", "rightFistHolder", "weapon2HHolder", "handL", "handR"})
        EXPECT_GE(data->FindBone(bone), 0) << bone;
    // Equipment is shown through region slots; each weapon slot has a picture for its categories.
    const std::vector<std::pair<std::string, std::vector<std::string>>> weaponSlots = {
        {"rightWeapon", {"Dagger", "Sword1h", "Revolver"}},
        {"leftWeapon", {"Dagger", "Revolver"}},
        {"rightFistWeapon", {"Fist"}},
        {"leftFistWeapon", {"Fist"}},
        {"weapon2H", {"Axe", "Spear", "Sword2h"}}};
    for (const auto& [slotName, categories] : weaponSlots) {
        const int slot = data->FindSlot(slotName);
        // This must stop the test on failure, because the index is used below to look into the
        // skin and the slot array.
        ASSERT_GE(slot, 0) << slotName;
        for (const std::string& category : categories) {
            const AttachmentData* a = data->skins[0].Find(slot, category);
            ASSERT_NE(a, nullptr) << slotName << " " << category;
            EXPECT_EQ(a->type, AttachmentType::Region) << slotName << " " << category;
        }
        // A weapon slot has to start empty: whatever is attached at set-up would show on a figure
        // that has equipped nothing.
        EXPECT_TRUE(data->slots[static_cast<std::size_t>(slot)].attachment.empty())
            << slotName << " shows at set-up";
    }
    // For these places one word names both the slot and the attachment in it, unlike the weapon
    // slots, whose attachments are named after categories.
    for (const char* place :
         {"hat", "tatoo", "tatoo2", "bracer", "belt", "leftBoot", "rightBoot", "pendant", "capeNeck"}) {
        const int slot = data->FindSlot(place);
        ASSERT_GE(slot, 0) << place;
        const AttachmentData* a = data->skins[0].Find(slot, place);
        ASSERT_NE(a, nullptr) << place;
        EXPECT_EQ(a->type, AttachmentType::Region) << place;
    }
}

TEST_F(HumanoidRig, HasEveryAnimationTheGamePlays) {
    ASSERT_NE(data, nullptr);
    // Five shared animations plus seven for each of the seven categories make 54 names to find.
    std::vector<std::string> required = {"Run", "Block0", "Block1", "BossSpawn", "BossSpawn2h"};
    for (const std::string& c : Categories)
        for (const char* suffix :
             {"Idle", "Attack0", "Attack1", "Attack2", "Attack3", "Fatality", "FatalityGotHitPlayer"})
            required.push_back(c + suffix);
    for (const std::string& name : required) {
        const Animation* a = data->FindAnimation(name);
        ASSERT_NE(a, nullptr) << name;
        EXPECT_GT(a->duration, 0.0f) << name;
        EXPECT_FALSE(a->bones.empty()) << name << " moves nothing";
    }
    // The four strikes of a cycle are four different movements.
    for (const std::string& c : Categories)
        for (int i = 0; i < 4; ++i)
            for (int j = i + 1; j < 4; ++j) {
                const Animation& a = Get(c + "Attack" + std::to_string(i));
                const Animation& b = Get(c + "Attack" + std::to_string(j));
                // Timelines are compared pairwise in stored order, by key values alone. Two
                // strikes with equal values but different key times therefore count as the same
                // movement.
                bool differ = a.bones.size() != b.bones.size();
                // The sizes are compared before std::equal, which would otherwise read past the
                // end of a shorter second list. The loop stops at the first difference.
                for (std::size_t t = 0; !differ && t < a.bones.size(); ++t)
                    differ = a.bones[t].values.size() != b.bones[t].values.size() ||
                             !std::equal(a.bones[t].values.begin(), a.bones[t].values.end(),
                                         b.bones[t].values.begin(),
                                         [](Vector2 u, Vector2 v) { return u.x == v.x && u.y == v.y; });
                EXPECT_TRUE(differ) << c << " strikes " << i << " and " << j << " are the same";
            }
}

TEST_F(HumanoidRig, TheHeroStruckDownSpillsBloodOnceAtTheBlow) {
    ASSERT_NE(data, nullptr);
    for (const std::string& c : Categories) {
        const Animation& a = Get(c + "FatalityGotHitPlayer");
        const auto fatality = Events(a, "Fatality");
        // Exactly one event is required: none would spill no blood, two would spill it twice. The
        // assertion also makes the index below valid.
        ASSERT_EQ(fatality.size(), 1u) << c;
        EXPECT_LE(fatality[0]->time, 0.2f) << c << ": the blood comes long after the blow";
    }
}

TEST_F(HumanoidRig, BossesLandAndThenHandBackControl) {
    ASSERT_NE(data, nullptr);
    for (const char* name : {"BossSpawn", "BossSpawn2h"}) {
        const Animation& a = Get(name);
        const auto land = Events(a, "Land");
        const auto complete = Events(a, "SpawnComplete");
        ASSERT_EQ(land.size(), 1u) << name;
        ASSERT_EQ(complete.size(), 1u) << name;
        EXPECT_GT(land[0]->time, 0.0f) << name;
        // Together with the checks around it this fixes the order: start, landing, completion, and
        // completion no later than the animation's end.
        EXPECT_LT(land[0]->time, complete[0]->time) << name;
        // The event at the very end must still fire: it is what ends the spawning state.
        EXPECT_LE(complete[0]->time, a.duration) << name;
    }
}

TEST_F(HumanoidRig, StrikesLandWithinTheDashAndLeaveThePlayRateAtOne) {
    ASSERT_NE(data, nullptr);
    constexpr float AttackDuration = 0.1f;  // the hero's dash; the blow resolves at its end
    for (const std::string& c : Categories)
        for (int i = 0; i < 4; ++i) {
            const std::string name = c + "Attack" + std::to_string(i);
            const Animation& a = Get(name);
            const auto speed = Events(a, "Speed");
            // Two events are the least that can do the job, one to speed the strike up at 0 s and
            // one to bring the rate back to 1.
            ASSERT_GE(speed.size(), 2u) << name;
            EXPECT_FLOAT_EQ(speed.front()->time, 0.0f) << name;
            EXPECT_GT(speed.front()->floatValue, 1.0f) << name << " does not run faster";
            // The blow's key is where the play rate goes back to 1: the idle that follows runs at 1.
            EXPECT_FLOAT_EQ(speed.back()->floatValue, 1.0f) << name;
            // The limit is in played seconds, not animation time: a blow keyed at 0.3 s fits the
            // 0.1 s dash if it runs at speed 3. The small margin absorbs rounding in the divisions
            // and sums.
            EXPECT_LE(PlayedSeconds(a, speed.back()->time), AttackDuration + 1e-4f) << name;
            // The total includes the recovery, which runs at rate 1 after the last speed event. A
            // blow at 0.1 s followed by 0.3 s of recovery totals 0.4 s and passes both bounds.
            const float total = PlayedSeconds(a, a.duration);
            EXPECT_GT(total, AttackDuration) << name << " has no recovery";
            EXPECT_LT(total, 0.7f) << name << " is too long for a strike";
        }
}

TEST_F(HumanoidRig, FinishingBlowsWindUpOverTheirFirstHalfSecond) {
    ASSERT_NE(data, nullptr);
    for (const std::string& c : Categories) {
        const Animation& a = Get(c + "Fatality");
        EXPECT_GE(a.duration, 0.75f) << c << ": the blow after the wind-up needs time to land";
        EXPECT_LE(a.duration, 1.5f) << c;
        EXPECT_TRUE(Events(a, "Speed").empty()) << c << ": the wind-up is scrubbed, not played";
        // The wind-up moves the weapon arm: its pose at 0.5 s is not the pose at 0.
        const BoneTimeline* arm = nullptr;
        const int upperArm = data->FindBone("upperArmR");
        // Rotation is picked out by channel because one bone may have several timelines, and
        // movement in another channel would not prove that the arm turns.
        for (const BoneTimeline& t : a.bones)
            if (t.bone == upperArm && t.channel == BoneTimeline::Channel::Rotate) arm = &t;
        ASSERT_NE(arm, nullptr) << c;
        // The absolute difference lets the arm wind up in either direction. For a rotation
        // timeline the value is read from x.
        EXPECT_GT(std::abs(arm->Sample(0.5f).x - arm->Sample(0.0f).x), 20.0f) << c;
    }
    for (const char* name : {"Block0", "Block1"}) {  // a 0.1 s reaction and 0.35 s of recovery
        EXPECT_GE(Get(name).duration, 0.3f) << name;
        EXPECT_LE(Get(name).duration, 0.6f) << name;
    }
}

TEST_F(HumanoidRig, LoopsEndOnThePoseTheyStartWith) {
    ASSERT_NE(data, nullptr);
    std::vector<std::string> loops = {"Run"};
    for (const std::string& c : Categories) loops.push_back(c + "Idle");
    for (const std::string& name : loops) {
        const Animation& a = Get(name);
        for (const BoneTimeline& t : a.bones) {
            // Playback jumps from the end back to the start, so a difference here would show as a
            // jerk on each round. Bones without a timeline are not checked, as the loop does not
            // move them.
            const Vector2 start = t.Sample(0.0f), end = t.Sample(a.duration);
            EXPECT_NEAR(start.x, end.x, 0.01f)
                << name << " bone " << data->bones[static_cast<std::size_t>(t.bone)].name;
            EXPECT_NEAR(start.y, end.y, 0.01f)
                << name << " bone " << data->bones[static_cast<std::size_t>(t.bone)].name;
        }
    }
}

TEST_F(HumanoidRig, NoPoseSinksIntoTheStreetOrFliesApart) {
    ASSERT_NE(data, nullptr);
    Skeleton skeleton(data);
    AnimationState state(data);
    SkeletonDrawList drawn;
    for (const Animation& a : data->animations) {
        // The extremes are gathered over the whole animation and checked once after it, so a
        // failure names the worst moment and slot, not each bad vertex.
        float lowest = 10.0f, farthest = 0.0f, lowestAt = 0.0f;
        std::string lowestSlot;
        // Twenty-one poses including both ends: a 0.6 s animation is sampled every 0.03 s.
        for (int step = 0; step <= 20; ++step) {
            // Tracks and pose are both reset, so nothing the previous sample or animation moved
            // can leak into this one.
            state.ClearTracks();
            skeleton.SetToSetupPose();
            // Looping is off so that the last step, at exactly the full duration, means the end
            // pose and not the start again.
            TrackEntry* entry = state.SetAnimation(0, a, false);
            ASSERT_NE(entry, nullptr);
            entry->SetTrackTime(a.duration * static_cast<float>(step) / 20.0f);
            // The order matters: the animation sets the bones' local pose, the world transforms
            // follow from it, and the draw list is built from those.
            state.Apply(skeleton);
            skeleton.UpdateWorldTransform();
            skeleton.BuildDrawList(drawn);
            // All items share one vertex array, and each owns the run that begins at its first
            // vertex.
            for (const SkeletonDrawItem& item : drawn.items)
                for (std::uint32_t i = item.firstVertex; i < item.firstVertex + item.vertexCount; ++i) {
                    const Vector2 v = drawn.vertices[i];
                    // Checked before the comparisons, because those are false for NaN and a broken
                    // vertex would pass unnoticed.
                    ASSERT_TRUE(std::isfinite(v.x) && std::isfinite(v.y)) << a.name;
                    if (v.y < lowest) {
                        lowest = v.y;
                        lowestAt = entry->GetTrackTime();
                        lowestSlot = data->slots[static_cast<std::size_t>(item.slot)].name;
                    }
                    farthest = std::max(farthest, std::abs(v.x));
                }
        }
        // Street level is y = 0, with a small allowance below it. Weapon slots are empty at
        // set-up, so weapons are left to the next test.
        EXPECT_GT(lowest, -0.08f) << a.name << " pushes " << lowestSlot << " through the street at "
                                  << lowestAt << " s";
        EXPECT_LT(farthest, 2.5f) << a.name;
    }
}

TEST_F(HumanoidRig, NoStrikeNorFinishingBlowSinksItsWeaponIntoTheStreet) {
    ASSERT_NE(data, nullptr);
    Skeleton skeleton(data);
    AnimationState state(data);
    SkeletonDrawList drawn;
    SpriteFactory pictures;
    // Has to agree with the weapon slots tested above. Only the right hand's slot is filled for
    // categories that also have a left one.
    auto slotOf = [](const std::string& category) {
        if (category == "Fist") return "rightFistWeapon";
        if (category == "Axe" || category == "Spear" || category == "Sword2h") return "weapon2H";
        return "rightWeapon";
    };
    for (const Animation& a : data->animations) {
        // AxeAttack2 and AxeFatality count as blows; AxeFatalityGotHitPlayer does not, since it
        // shows the one being struck.
        const bool blow = a.name.find("Attack") != std::string::npos ||
                          (a.name.ends_with("Fatality") && a.name.find("GotHit") == std::string::npos);
        const auto category = std::find_if(Categories.begin(), Categories.end(),
                                           [&](const std::string& c) { return a.name.starts_with(c); });
        // Skipping here also guards the iterator, which is dereferenced further down.
        if (!blow || category == Categories.end()) continue;
        // The poses the blow holds: its keys (the swings between them pass in a frame or two).
        std::vector<float> keys;
        // Bones often share key times, so the list may hold repeats and is not sorted. Neither
        // matters, because each pose is built afresh.
        for (const BoneTimeline& t : a.bones) keys.insert(keys.end(), t.times.begin(), t.times.end());
        float lowest = 10.0f, lowestAt = 0.0f;
        for (const float time : keys) {
            state.ClearTracks();
            skeleton.SetToSetupPose();
            // Must follow the return to the set-up pose, which leaves the weapon slots empty.
            ASSERT_TRUE(skeleton.SetAttachment(slotOf(*category), *category)) << a.name;
            TrackEntry* entry = state.SetAnimation(0, a, false);
            ASSERT_NE(entry, nullptr);
            entry->SetTrackTime(time);
            state.Apply(skeleton);
            skeleton.UpdateWorldTransform();
            skeleton.BuildDrawList(drawn);
            for (const SkeletonDrawItem& item : drawn.items) {
                if (!item.isRegion) continue;
                // Every solid pixel of the picture the figure shows, where it is drawn.
                const Image& picture = pictures.Get(item.picture).texture.GetImage();
                const float w = static_cast<float>(picture.GetWidth()),
                            h = static_cast<float>(picture.GetHeight());
                for (int py = 0; py < picture.GetHeight(); py += 2)  // a pixel in four is close enough
                    for (int px = 0; px < picture.GetWidth(); px += 2) {
                        // Mostly transparent pixels are skipped, or the clear margin of a picture
                        // would count as part of the weapon.
                        if (picture.GetPixel(px, py).a < 0.5f) continue;
                        // Maps a pixel's centre to the region's own space, with the origin in the
                        // middle and y turned upwards. In a picture 64 pixels high drawn 2 units
                        // high, row 0 gives (0.5 - 0.5 / 64) * 2, about 0.98, near the top edge.
                        const Vector2 local{((static_cast<float>(px) + 0.5f) / w - 0.5f) * item.size.x,
                                            (0.5f - (static_cast<float>(py) + 0.5f) / h) * item.size.y};
                        const float y = item.transform.Apply(local).y;
                        if (y < lowest) lowest = y, lowestAt = time;
                    }
            }
        }
        EXPECT_GT(lowest, -0.02f) << a.name << " puts its weapon " << -lowest << " through the street at "
                                  << lowestAt << " s";
    }
}

TEST_F(HumanoidRig, TheRagdollListNamesRigBonesThatHangTogether) {
    ASSERT_NE(data, nullptr);
    LogCapture log;
    // The ragdoll list comes from the same file as the rig and is loaded against the skeleton
    // already read.
    const RagdollDefinition ragdoll = RagdollDefinition::LoadFile(RigPath, *data);
    EXPECT_TRUE(log.GetErrors().empty()) << log.GetErrors().front();
    // The assertion guards the fixed indices used next. The order of the parts is part of the
    // contract, not just their names.
    ASSERT_GE(ragdoll.parts.size(), 3u);  // bone 2 takes the blow
    EXPECT_EQ(ragdoll.parts[2].bone, "torso");
    EXPECT_EQ(ragdoll.parts[0].bone, "hip");
    // Every part but the first hangs from a listed ancestor, so the bodies form one chain, and
    // every joint but the first's is limited.
    for (std::size_t i = 1; i < ragdoll.parts.size(); ++i) {
        // A negative parent marks a part with no listed ancestor, which is allowed for the first
        // part only.
        EXPECT_GE(ragdoll.parts[i].parent, 0) << ragdoll.parts[i].bone << " hangs from nothing";
        EXPECT_TRUE(ragdoll.parts[i].HasLimits()) << ragdoll.parts[i].bone;
    }
}

}  // namespace
}  // namespace Mirefold::Engine::Testing

/*
 * Loads skeleton files from a temporary content folder and checks how parsed data is shared
 * between engine contexts while faults are logged in each of them. A helper creates a fresh
 * engine, loads the rig and its ragdoll and hands back both with the errors. Comparing the results
 * of several such calls shows what was shared and what was read again. Further tests cover
 * preloading on another thread, a changed file, and files that are missing or broken.
 */
#include "engine/Core/Engine.h"
#include "engine/Core/Log.h"
#include "engine/Core/TemporaryFolder.h"
#include "engine/Scene/SkeletonCache.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

using namespace Mirefold::Engine;

namespace {

/// A content folder of one's own with one skeleton file in it.
class SkeletonFolder {
public:
    // Opening the stream empties an existing file, so a second call replaces the rig. The
    // temporary stream is closed at the end of the statement, so the text is on disk before a load
    // follows.
    void Write(const std::string& json) const {
        std::filesystem::create_directories(folder.GetPath() / "Skeletons");
        std::ofstream(folder.GetPath() / "Skeletons" / "Rig.json") << json;
    }
    std::string GetPath() const { return folder.GetPath().string(); }

private:
    TemporaryFolder folder{"kavo2_skeletons_"};
};

// One faulty timeline (an unknown bone) and a ragdoll entry on a bone the rig lacks.
constexpr const char* Rig = R"({
  "bones": [{"name": "root"}, {"name": "arm", "parent": "root", "length": 1}],
  "ragdoll": [{"bone": "root", "length": 1, "radius": 0.2}, {"bone": "leg", "length": 1, "radius": 0.2}],
  "animations": {"Wave": {"bones": {
    "arm": {"rotate": [{"time": 0, "value": 0, "curve": [0.25, 0, 0.75, 1]}, {"time": 1, "value": 90}]},
    "tail": {"rotate": [{"time": 0, "value": 0}]}}}}})";

// The shared pointers keep the data alive after its engine is gone. That makes comparing addresses
// sound: a new object cannot reuse the address of one still held.
struct Loaded {
    std::shared_ptr<const SkeletonData> skeleton;
    std::shared_ptr<const RagdollDefinition> ragdoll;
    std::vector<std::string> errors;
};

/// Loads the rig and its ragdoll list in a context of its own, as each test's game does.
Loaded LoadInNewContext(const SkeletonFolder& content) {
    Mirefold::Engine::Engine engine;
    LogCapture log;
    SkeletonCache& cache = SkeletonCache::Get();
    cache.SetContentDirectory(content.GetPath());
    // Braced initialisers run from left to right, so the skeleton is loaded before the ragdoll.
    // The tests rely on this when they look for the skeleton's fault first in the errors.
    Loaded loaded{cache.Load("Rig"), cache.LoadRagdoll("Rig"), {}};
    // Repeated loads must return the same objects and add no errors. The callers check the latter
    // through the number of errors.
    EXPECT_EQ(cache.Load("Rig"), loaded.skeleton);
    EXPECT_EQ(cache.LoadRagdoll("Rig"), loaded.ragdoll);
    loaded.errors = log.GetErrors();
    return loaded;
}

}  // namespace

TEST(SkeletonCache, ContextsShareAFileReadOnceAndEachLogsItsFaultsOnce) {
    SkeletonFolder content;
    content.Write(Rig);
    const Loaded first = LoadInNewContext(content);
    ASSERT_NE(first.skeleton, nullptr);
    ASSERT_NE(first.ragdoll, nullptr);
    EXPECT_EQ(first.skeleton->name, "Rig");
    // Two entries are listed, but the one for the absent 'leg' bone is dropped and the rest is
    // kept.
    ASSERT_EQ(first.ragdoll->parts.size(), 1u);
    ASSERT_EQ(first.errors.size(), 2u);
    EXPECT_NE(first.errors[0].find("unknown bone 'tail'"), std::string::npos) << first.errors[0];
    EXPECT_NE(first.errors[1].find("Ragdoll bone 'leg'"), std::string::npos) << first.errors[1];

    const Loaded second = LoadInNewContext(content);
    EXPECT_EQ(second.skeleton, first.skeleton) << "the same bytes are not parsed again";
    EXPECT_EQ(second.ragdoll, first.ragdoll);
    EXPECT_EQ(second.errors, first.errors) << "each context hears of the faults";
}

TEST(SkeletonCache, APreloadedFileIsTheOneAContextLoadsAndItsFaultsAreStillLoggedThere) {
    SkeletonFolder content;
    content.Write(Rig);
    std::vector<std::string> preloadErrors;
    {
        LogCapture log;
        // Joining inside the capture's scope makes sure that the preload has finished before its
        // errors are read. No engine exists at this point.
        SkeletonCache::Preload(content.GetPath()).join();
        preloadErrors = log.GetErrors();
    }
    EXPECT_TRUE(preloadErrors.empty()) << "the faults are the context's to report";

    // Loading while another preload of the same bytes runs waits for it or finds it done.
    std::jthread again = SkeletonCache::Preload(content.GetPath());
    const Loaded loaded = LoadInNewContext(content);
    again.join();
    ASSERT_NE(loaded.skeleton, nullptr);
    // Both faults are reported in the context although the parsing may have happened on the
    // preload's thread.
    EXPECT_EQ(loaded.errors.size(), 2u);
    EXPECT_EQ(LoadInNewContext(content).skeleton, loaded.skeleton) << "read once for every context";
}

TEST(SkeletonCache, AFileWhoseBytesChangedIsReadAgain) {
    SkeletonFolder content;
    content.Write(Rig);
    // `before` is held until the end of the test, so the later inequality of addresses cannot fail
    // through reuse of freed memory.
    const Loaded before = LoadInNewContext(content);
    // The new rig has a third bone but no ragdoll list, so both the skeleton and the ragdoll
    // result must change.
    content.Write(
        R"({"bones": [{"name": "root"}, {"name": "arm", "parent": "root"}, {"name": "hand", "parent": "arm"}]})");
    const Loaded after = LoadInNewContext(content);
    ASSERT_NE(after.skeleton, nullptr);
    EXPECT_NE(after.skeleton, before.skeleton);
    EXPECT_EQ(after.skeleton->bones.size(), 3u);
    // A rig without a ragdoll list gives an empty definition and one logged error, not a null
    // pointer.
    EXPECT_TRUE(after.ragdoll->parts.empty());
    ASSERT_EQ(after.errors.size(), 1u);
    EXPECT_NE(after.errors[0].find("has no ragdoll list"), std::string::npos) << after.errors[0];
}

TEST(SkeletonCache, AMissingOrBrokenFileIsLoggedOnceAndAnswersNull) {
    SkeletonFolder content;
    Mirefold::Engine::Engine engine;
    LogCapture log;
    SkeletonCache& cache = SkeletonCache::Get();
    cache.SetContentDirectory(content.GetPath());
    // Nothing has been written yet, so the file does not exist.
    EXPECT_EQ(cache.Load("Rig"), nullptr);
    EXPECT_EQ(cache.LoadRagdoll("Rig"), nullptr);
    // Both requests fail on the same file, yet one error is logged for the two.
    ASSERT_EQ(log.GetErrors().size(), 1u);
    EXPECT_NE(log.GetErrors()[0].find("cannot read"), std::string::npos);

    content.Write("{ not json");
    // The path is the same as before; setting it again is what makes the cache forget the failure.
    cache.SetContentDirectory(content.GetPath());  // failed names are tried again
    EXPECT_EQ(cache.Load("Rig"), nullptr);
    EXPECT_EQ(cache.Load("Rig"), nullptr);
    // One error from the missing file and one from the broken one. The second load of the broken
    // file adds none.
    ASSERT_EQ(log.GetErrors().size(), 2u);
    EXPECT_NE(log.GetErrors()[1].find("not a JSON object"), std::string::npos);
}

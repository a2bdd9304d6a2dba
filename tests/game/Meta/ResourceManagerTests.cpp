/*
 * Checks how ResourceManager locates the content folder, turns its JSON files into shared records
 * and reports the files it cannot load. A typical test creates an Engine, then either the fixture
 * content or a temporary folder it writes files into, and looks records up by path without the
 * file extension. Load remembers its result, even a miss, while LoadDirect looks again after a
 * miss; for a loaded record both hand out the same object. The last tests cover resolvers, which
 * are registered per kind of path and asked whether a path exists.
 */
#include "Meta/ResourceManager.h"
#include "RemoteSettings/CapeSettings.h"
#include "RemoteSettings/EnemySettings.h"
#include "RemoteSettings/StatSettings.h"
#include "RemoteSettings/SubStageSettings.h"
#include "TestNames.h"
#include "engine/Core/Log.h"
#include "game/Meta/ContentFolder.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace Mirefold::Kavo2::Meta {
namespace {

using RemoteSettings::CapeSettings;
using RemoteSettings::EnemySettings;
using RemoteSettings::StatSettings;
using Testing::FixtureContent;
using Testing::TemporaryContent;

// Its basePower of 4 differs from the 12.5 in the fixture content, so a test can tell which file
// was read.
const char* const MinimalStats = R"({"$type": "StatSettings", "basePower": 4})";

TEST(ResourceManager, LoadsARecordByPathAndCachesIt) {
    Engine::Engine engine;
    FixtureContent content;
    const auto stats = ResourceManager::Load<StatSettings>("RemoteConfigSettings/StatSettings");
    ASSERT_NE(stats, nullptr);
    EXPECT_DOUBLE_EQ(stats->basePower, 12.5);
    // Compares pointers, so the second lookup must return the same object and not an equal copy.
    EXPECT_EQ(ResourceManager::Load<StatSettings>("RemoteConfigSettings/StatSettings"), stats);
    EXPECT_EQ(ResourceManager::LoadDirect<StatSettings>("RemoteConfigSettings/StatSettings"), stats)
        << "cached and direct lookups share one in-memory record";
}

TEST(ResourceManager, AMissIsCachedWhileADirectLookupLooksAgain) {
    Engine::Engine engine;
    TemporaryContent content;
    EXPECT_EQ(ResourceManager::Load<StatSettings>("RemoteConfigSettings/StatSettings"), nullptr);
    // The file appears only after the first lookup failed. Load keeps answering with the
    // remembered miss, while LoadDirect finds the new file.
    content.Write("RemoteConfigSettings/StatSettings", MinimalStats);
    EXPECT_EQ(ResourceManager::Load<StatSettings>("RemoteConfigSettings/StatSettings"), nullptr)
        << "a cached miss stays a miss for the launch";
    const auto direct = ResourceManager::LoadDirect<StatSettings>("RemoteConfigSettings/StatSettings");
    ASSERT_NE(direct, nullptr);
    EXPECT_DOUBLE_EQ(direct->basePower, 4.0);
}

TEST(ResourceManager, ARecordAskedForAsAnotherTypeIsAnError) {
    Engine::Engine engine;
    FixtureContent content;
    // Asking for the wrong type throws, whereas a missing or broken file gives null. Nothing is
    // cached yet, so the type has to come from the file.
    EXPECT_THROW(ResourceManager::Load<EnemySettings>("RemoteConfigSettings/StatSettings"), std::logic_error)
        << "even before it is cached";
    ASSERT_NE(ResourceManager::Load<StatSettings>("RemoteConfigSettings/StatSettings"), nullptr);
    try {
        // Now the record is cached, which must not change the outcome. The message has to name the
        // path, the type found and the type asked for.
        ResourceManager::Load<EnemySettings>("RemoteConfigSettings/StatSettings");
        FAIL() << "no error";
    } catch (const std::logic_error& e) {
        const std::string message = e.what();
        EXPECT_NE(message.find("RemoteConfigSettings/StatSettings"), std::string::npos) << message;
        EXPECT_NE(message.find("StatSettings record"), std::string::npos) << message;
        EXPECT_NE(message.find("EnemySettings"), std::string::npos) << message;
    }
    EXPECT_THROW(ResourceManager::LoadDirect<EnemySettings>("RemoteConfigSettings/StatSettings"),
                 std::logic_error);
}

TEST(ResourceManager, ReferencesResolveToTheSharedRecords) {
    Engine::Engine engine;
    FixtureContent content;
    const auto stage = ResourceManager::LoadDirect<SubStageSettings>("RemoteConfigSettings/Stages/Stage_0_1");
    ASSERT_NE(stage, nullptr);
    const auto jumper = ResourceManager::Load<EnemySettings>("RemoteConfigSettings/Enemies/Jumper");
    ASSERT_NE(stage->spawnPreset, nullptr);
    // The paths written in the stage file have become pointers to the same objects a lookup by
    // path gives, so an override of an enemy reaches every record that refers to it.
    EXPECT_EQ(stage->spawnPreset->Enemies.at(0).Enemy, jumper);
    EXPECT_EQ(stage->leftEnemyOverrides.at(0), jumper);
    EXPECT_EQ(stage->boss, ResourceManager::Load<EnemySettings>("RemoteConfigSettings/Enemies/Boss"));
    // Works backwards from the record's address to its path, so it needs the shared object itself
    // and not a copy.
    EXPECT_EQ(ResourceManager::GetPathOf(jumper.get()), "RemoteConfigSettings/Enemies/Jumper");
}

TEST(ResourceManager, LoadAllGivesEveryRecordOfTheTypeUnderAFolderInPathOrder) {
    Engine::Engine engine;
    FixtureContent content;
    const auto enemies = ResourceManager::LoadAll<EnemySettings>("RemoteConfigSettings/Enemies");
    // Records of other types under the folder are left out without an error, and the three enemies
    // come in the order Boss, Jumper, Plain.
    ASSERT_EQ(enemies.size(), 3u) << "the preset in the sub-folder is another type";
    EXPECT_EQ(ResourceManager::GetPathOf(enemies[0].get()), "RemoteConfigSettings/Enemies/Boss");
    EXPECT_EQ(ResourceManager::GetPathOf(enemies[1].get()), "RemoteConfigSettings/Enemies/Jumper");
    EXPECT_EQ(ResourceManager::GetPathOf(enemies[2].get()), "RemoteConfigSettings/Enemies/Plain");
    EXPECT_EQ(enemies[1], ResourceManager::Load<EnemySettings>("RemoteConfigSettings/Enemies/Jumper"));
    EXPECT_EQ(ResourceManager::LoadAll<CapeSettings>("RemoteConfigSettings/Items/Capes").size(), 2u);
    // A folder that does not exist gives an empty list.
    EXPECT_TRUE(ResourceManager::LoadAll<CapeSettings>("RemoteConfigSettings/Nowhere").empty());
    // This search takes no record type, so it counts the two capes and one more file below Items.
    EXPECT_EQ(ResourceManager::FindAssetPaths("RemoteConfigSettings/Items").size(), 3u)
        << "sub-folders are searched";
}

TEST(ResourceManager, AMistypedFileIsLoggedNamingTheFileAndTheField) {
    Engine::Engine engine;
    TemporaryContent content;
    content.Write("RemoteConfigSettings/StatSettings",
                  R"({"$type": "StatSettings", "basePower": "lots", "baseStats": {"pairs": []}})");
    Engine::LogCapture log;
    EXPECT_EQ(ResourceManager::LoadDirect<StatSettings>("RemoteConfigSettings/StatSettings"), nullptr);
    ASSERT_EQ(log.GetErrors().size(), 1u);
    const std::string error = log.GetErrors()[0];
    EXPECT_NE(error.find("StatSettings.json"), std::string::npos) << error;
    EXPECT_NE(error.find("field 'basePower'"), std::string::npos) << error;
    // The second direct lookup fails again but adds no log line, so a caller that keeps asking
    // does not fill the log.
    EXPECT_EQ(ResourceManager::LoadDirect<StatSettings>("RemoteConfigSettings/StatSettings"), nullptr);
    EXPECT_EQ(log.GetErrors().size(), 1u) << "a broken file is reported once";
}

struct BrokenFile {
    std::string text;
    // Must occur in the logged error, and also names the test case.
    const char* expected;
};

class ResourceManagerBrokenFile : public ::testing::TestWithParam<BrokenFile> {};

TEST_P(ResourceManagerBrokenFile, IsLoggedAndLoadsNothing) {
    Engine::Engine engine;
    TemporaryContent content;
    content.Write("RemoteConfigSettings/Broken", GetParam().text);
    Engine::LogCapture log;
    EXPECT_EQ(ResourceManager::LoadDirect<StatSettings>("RemoteConfigSettings/Broken"), nullptr);
    ASSERT_EQ(log.GetErrors().size(), 1u);
    EXPECT_NE(log.GetErrors()[0].find(GetParam().expected), std::string::npos) << log.GetErrors()[0];
    // The lookup path has no extension, but the message must name the actual file on disk.
    EXPECT_NE(log.GetErrors()[0].find("Broken.json"), std::string::npos) << log.GetErrors()[0];
}

// Cases cover broken JSON, a missing or unknown $type, wrong field types and values a field
// refuses, such as a speedCapEnemyCount of 0. The two with other known types fail on a field
// first, so the lookup as StatSettings returns null and does not throw. Four nested lists stay
// within the limit of 64 levels and fail for their type, while 100000 levels fail for their depth.
// 1e400 does not fit in a double.
INSTANTIATE_TEST_SUITE_P(
    Cases, ResourceManagerBrokenFile,
    ::testing::Values(
        BrokenFile{"{\"$type\": \"StatSettings\", ", "not valid JSON"},
        BrokenFile{"[]", "expected a JSON object"}, BrokenFile{R"({"basePower": 1})", "\"$type\""},
        BrokenFile{R"({"$type": "PotatoSettings"})", "unknown record type"},
        BrokenFile{R"({"$type": "StatSettings", "baseStats": {"pairs": [{"key": "Hp", "value": "x"}]}})",
                   "field 'baseStats.pairs[0].value'"},
        BrokenFile{R"({"$type": "StatSettings", "basePower": 1e400})", "number overflow"},
        BrokenFile{"{\"$type\": \"StatSettings\", \"basePower\": " + std::string(100000, '[') +
                       std::string(100000, ']') + "}",
                   "nested deeper than 64 levels"},
        BrokenFile{R"({"$type": "StatSettings", "basePower": [[[[1]]]]})",
                   "field 'basePower': expected a number, got a list of 1 entries"},
        BrokenFile{R"({"$type": "ItemSettings", "itemUpgradeCosts": [1, 3, 3]})", "field 'itemUpgradeCosts'"},
        BrokenFile{R"({"$type": "SubStageSettings", "speedCapEnemyCount": 0})",
                   "field 'speedCapEnemyCount'"}),
    TestNames::Field<&BrokenFile::expected>);

TEST(ResourceManager, ARecordWhoseReferenceDoesNotResolveDoesNotLoad) {
    Engine::Engine engine;
    TemporaryContent content;
    // Nothing exists at the Missing path. The cape is refused as a whole, so code holding a loaded
    // record does not meet a reference that silently failed.
    content.Write("RemoteConfigSettings/Items/Capes/Cape",
                  R"({"$type": "CapeSettings", "skillSettings": "RemoteConfigSettings/Skills/Missing"})");
    Engine::LogCapture log;
    EXPECT_EQ(ResourceManager::LoadDirect<CapeSettings>("RemoteConfigSettings/Items/Capes/Cape"), nullptr);
    ASSERT_EQ(log.GetErrors().size(), 1u);
    EXPECT_NE(log.GetErrors()[0].find("field 'skillSettings'"), std::string::npos) << log.GetErrors()[0];
}

TEST(ResourceManager, AReferenceToARecordOfAnotherTypeIsAFieldError) {
    Engine::Engine engine;
    TemporaryContent content;
    content.Write("RemoteConfigSettings/StatSettings", MinimalStats);
    content.Write("RemoteConfigSettings/Items/Capes/Cape",
                  R"({"$type": "CapeSettings", "skillSettings": "RemoteConfigSettings/StatSettings"})");
    Engine::LogCapture log;
    // The same mismatch that throws when a caller asks for the wrong type is only logged here,
    // because the mistake lies in the content file and not in the code.
    EXPECT_EQ(ResourceManager::LoadDirect<CapeSettings>("RemoteConfigSettings/Items/Capes/Cape"), nullptr);
    ASSERT_EQ(log.GetErrors().size(), 1u);
    EXPECT_NE(log.GetErrors()[0].find("field 'skillSettings'"), std::string::npos) << log.GetErrors()[0];
}

TEST(ResourceManager, RecordsThatReferenceEachOtherInACircleDoNotLoad) {
    Engine::Engine engine;
    TemporaryContent content;
    content.Write("RemoteConfigSettings/Stages/A",
                  R"({"$type": "SubStageSettings", "spawnPreset": "RemoteConfigSettings/P"})");
    // Stage A needs P, and P needs itself before it can be complete. Loading has to notice this
    // and give up, or it would recurse without end.
    content.Write("RemoteConfigSettings/P",
                  R"({"$type": "EnemySpawnPresetSettings", "DefaultEnemy": "RemoteConfigSettings/P"})");
    Engine::LogCapture log;
    EXPECT_EQ(ResourceManager::LoadDirect<SubStageSettings>("RemoteConfigSettings/Stages/A"), nullptr);
    // Only a lower bound, since the test does not fix how many records along the chain report the
    // failure.
    EXPECT_GE(log.GetErrors().size(), 1u);
}

TEST(ResourceManager, PathsOutsideTheContentFolderAreRefused) {
    Engine::Engine engine;
    TemporaryContent content;
    // Written at the root so that RemoteConfigSettings/../StatSettings would lead to a real file;
    // a null result then means the path was refused and not merely missing.
    content.Write("StatSettings", MinimalStats);
    Engine::LogCapture log;
    for (const char* path :
         {"../StatSettings", "/etc/passwd", "RemoteConfigSettings/../StatSettings", "a//b", ""}) {
        EXPECT_EQ(ResourceManager::LoadDirect<StatSettings>(path), nullptr) << path;
    }
    // One error for each of the five paths, the empty one included.
    EXPECT_EQ(log.GetErrors().size(), 5u);
    // The folder search refuses to climb out of the content folder too, and gives an empty list.
    EXPECT_TRUE(ResourceManager::FindAssetPaths("../").empty());
}

TEST(ResourceManager, TheContentFolderIsFoundNextToTheExecutableOrAbove) {
    Engine::Engine engine;
    TemporaryContent content;
    const auto base = content.GetRoot();
    std::filesystem::create_directories(base / "install" / "bin");
    std::filesystem::create_directories(base / "install" / "content");
    // The program's own folder, bin, has no content folder yet, so the search goes up to install.
    EXPECT_EQ(ResourceManager::LocateContentRoot(base / "install" / "bin" / "kavo2"),
              base / "install" / "content");
    std::filesystem::create_directories(base / "install" / "bin" / "content");
    // Once bin has its own content folder, the nearer one wins over the one above.
    EXPECT_EQ(ResourceManager::LocateContentRoot(base / "install" / "bin" / "kavo2"),
              base / "install" / "bin" / "content");
    // Nothing is found on the way up from the root directory, so the path fixed at build time is
    // used.
    EXPECT_EQ(ResourceManager::LocateContentRoot("/kavo2"), std::filesystem::path(KAVO2_SOURCE_CONTENT_DIR))
        << "the source tree's content folder is the last resort";
}

TEST(ResourceManager, AnInstalledGameFindsItsContentFromItsOwnFolderWhereverThatIsMoved) {
    TemporaryContent content;
    // Gives the place where an installed game keeps its content, seen from bin. The path is
    // normalized so that it compares equal to the one LocateContentRoot returns.
    const auto installed = [](const std::filesystem::path& prefix) {
        return (prefix / "bin" / ResourceManager::GetInstalledContentPath()).lexically_normal();
    };
    const auto prefix = content.GetRoot() / "prefix";
    std::filesystem::create_directories(prefix / "bin");
    // Created without a RemoteConfigSettings folder at first, so it must be passed over in favour
    // of the content folder above the program.
    std::filesystem::create_directories(installed(prefix));
    std::filesystem::create_directories(prefix / "content");
    EXPECT_EQ(ResourceManager::LocateContentRoot(prefix / "bin" / "kavo2"), prefix / "content")
        << "a folder without settings is not the game's content";

    // This one folder is what makes the installed path count as content, and it then takes
    // precedence.
    std::filesystem::create_directories(installed(prefix) / "RemoteConfigSettings");
    EXPECT_EQ(ResourceManager::LocateContentRoot(prefix / "bin" / "kavo2"), installed(prefix))
        << "the installed content comes before a content folder above the program";

    const auto moved = content.GetRoot() / "elsewhere" / "games";
    // Only the parent is created: the rename needs it to exist and brings the last folder itself.
    std::filesystem::create_directories(moved.parent_path());
    std::filesystem::rename(prefix, moved);
    // Moves the whole tree and expects the new place, which works only because the installed path
    // is relative to the program's folder.
    EXPECT_EQ(ResourceManager::LocateContentRoot(moved / "bin" / "kavo2"), installed(moved));
    EXPECT_TRUE(ResourceManager::GetInstalledContentPath().is_relative())
        << "a moved installation still works";
}

// A plain function, so it is registered by address, next to a lambda for the other pack.
bool IsPackA(std::string_view path) {
    return path == "Packs/A";
}

TEST(ResourceManager, ResolversAnswerForTheirKindOfPath) {
    Engine::Engine engine;
    TemporaryContent content;
    // With no resolver registered for a kind, CanResolve answers false and does not fail;
    // HasResolver tells this apart from a resolver that said no.
    EXPECT_FALSE(ResourceManager::HasResolver(ResourceManager::Picture));
    EXPECT_FALSE(ResourceManager::CanResolve(ResourceManager::Picture, "Packs/A"));
    ResourceManager::RegisterResolver(ResourceManager::Picture, &IsPackA);
    ResourceManager::RegisterResolver(ResourceManager::Picture,
                                      [](std::string_view p) { return p == "Packs/B"; });
    EXPECT_TRUE(ResourceManager::HasResolver(ResourceManager::Picture));
    EXPECT_TRUE(ResourceManager::CanResolve(ResourceManager::Picture, "Packs/A"));
    EXPECT_TRUE(ResourceManager::CanResolve(ResourceManager::Picture, "Packs/B"))
        << "any resolver of the kind may answer";
    // Resolvers exist for the kind, but neither of them knows this path.
    EXPECT_FALSE(ResourceManager::CanResolve(ResourceManager::Picture, "Packs/C"));
    EXPECT_FALSE(ResourceManager::CanResolve(ResourceManager::Sound, "Packs/A")) << "kinds are separate";
    EXPECT_FALSE(ResourceManager::HasResolver(ResourceManager::Sound));
}

TEST(ResourceManager, ARepeatedPlainFunctionResolverIsRegisteredOnce) {
    Engine::Engine engine;
    TemporaryContent content;
    // Static so that the lambda below can count without capturing, as only a lambda without
    // captures converts to a function pointer. It is reset because it outlives a single run of the
    // test.
    static int calls = 0;
    calls = 0;
    bool (*counting)(std::string_view) = [](std::string_view) {
        ++calls;
        return false;
    };
    ResourceManager::RegisterResolver(ResourceManager::Sound, counting);
    // Registers the same address again, which has to be recognized and ignored.
    ResourceManager::RegisterResolver(ResourceManager::Sound, counting);
    EXPECT_FALSE(ResourceManager::CanResolve(ResourceManager::Sound, "SFX/Hit"));
    // The resolver answers false, so the search does not stop early and the number of calls equals
    // the number of registered resolvers.
    EXPECT_EQ(calls, 1);
    ResourceManager::RegisterResolver(ResourceManager::Sound, [](std::string_view) {
        ++calls;
        return false;
    });
    ResourceManager::RegisterResolver(ResourceManager::Sound, [](std::string_view) {
        ++calls;
        return false;
    });
    // Starts the count afresh: one call from the plain function and one from each of the two
    // closures make 3.
    calls = 0;
    EXPECT_FALSE(ResourceManager::CanResolve(ResourceManager::Sound, "SFX/Hit"));
    EXPECT_EQ(calls, 3) << "closures cannot be compared and are always added";
}

}  // namespace
}  // namespace Mirefold::Kavo2::Meta

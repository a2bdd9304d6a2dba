/*
 * Runs the save store against real files in a temporary folder and checks what is on disk after
 * writes, interrupted writes and damage. A write goes to a temporary file that is then renamed
 * into place, while the previous save becomes the backup. Loading falls back from the save file to
 * the backup and then to an empty save, moving unreadable files aside. Values are set on a loaded
 * cache and reach the disk with WriteCache, so the tests load, set, write and discard in that
 * order.
 */
#include "engine/Core/Log.h"
#include "engine/Save/SaveStore.h"
#include "engine/Serialization/Json.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace Mirefold::Engine::Save {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

// Reads in binary mode so that damaged contents can be compared byte for byte. A file that cannot
// be opened gives an empty string, so existence is tested separately.
std::string ReadText(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

void WriteText(const fs::path& path, const std::string& text) {
    // Replaces the whole file. The stream is a temporary that closes at the end of the statement,
    // so the text is on disk before the next line reads it.
    std::ofstream(path, std::ios::binary) << text;
}

class SaveStoreTest : public ::testing::Test {
protected:
    SaveStoreTest() {
        Log::SetConsoleEnabled(false);
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        // Each test gets a folder named after itself, so tests do not see each other's files. It
        // is emptied first because a run that was cut short may have left files behind.
        folder = fs::temp_directory_path() / ("kavo2_store_" + std::string(test->name()));
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    ~SaveStoreTest() override {
        fs::remove_all(folder);
        Log::SetConsoleEnabled(true);
    }

    SaveStoreSettings Settings() const {
        SaveStoreSettings settings;
        settings.folder = folder;
        settings.fileName = "save.json";
        return settings;
    }
    SaveStore MakeStore() { return SaveStore(Settings()); }

    // One complete round through the disk. Loading first keeps the keys saved earlier, and
    // discarding afterwards makes the next load read the file again. A failed ASSERT leaves only
    // this helper, not the calling test.
    void Save(SaveStore& store, const std::string& key, Json value) {
        store.LoadCache();
        store.SetValue(key, std::move(value));
        ASSERT_TRUE(store.WriteCache());
        store.DiscardCache();
    }

    std::vector<fs::path> DamagedFiles() const {
        // Comes in the order the directory gives, which is unspecified, so callers that compare
        // several files sort what they find.
        std::vector<fs::path> found;
        for (const auto& entry : fs::directory_iterator(folder)) {
            if (entry.path().extension() == ".damaged") found.push_back(entry.path());
        }
        return found;
    }

    fs::path folder;
    LogCapture log;
};

TEST_F(SaveStoreTest, AMissingFileIsAnEmptyCopyAndNoError) {
    SaveStore store = MakeStore();
    EXPECT_EQ(store.LoadCache(), SaveLoadOutcome::Missing);
    EXPECT_FALSE(store.HasKey("a"));
    EXPECT_TRUE(log.GetErrors().empty());
}

TEST_F(SaveStoreTest, WritesAPrettyPrintedObjectAndKeepsThePreviousGenerationAsBackup) {
    SaveStore store = MakeStore();
    Save(store, "a", 1);
    Save(store, "b", 2);

    const std::string text = ReadText(store.GetFilePath());
    EXPECT_EQ(Json::parse(text), (Json{{"a", 1}, {"b", 2}}));
    EXPECT_NE(text.find("\n  \"a\": 1"), std::string::npos) << text;
    // The second write turned the first save into the backup, which therefore knows only "a".
    EXPECT_EQ(Json::parse(ReadText(store.GetBackupPath())), (Json{{"a", 1}}));
    EXPECT_FALSE(fs::exists(store.GetTempPath()));
}

TEST_F(SaveStoreTest, AWriteInterruptedBeforeTheRenameLeavesThePreviousSaveIntact) {
    SaveStore store = MakeStore();
    Save(store, "gold", 100);
    const std::string before = ReadText(store.GetFilePath());

    SaveStoreSettings dyingSettings = Settings();
    // Throwing at this step leaves WriteCache after the temporary file is complete but before it
    // replaces the save, the moment at which a crash would be most awkward.
    dyingSettings.faultHook = [](std::string_view step) {
        if (step == "temp-written") throw std::runtime_error("the process dies");
    };
    SaveStore dying(dyingSettings);
    dying.LoadCache();
    dying.SetValue("gold", 5);
    EXPECT_THROW(dying.WriteCache(), std::runtime_error);

    EXPECT_EQ(ReadText(store.GetFilePath()), before);
    EXPECT_TRUE(fs::exists(store.GetTempPath())) << "the stray temporary file is what a dead process leaves";
    // The first store discarded its cache in Save, so this load reads the disk and finds 100, not
    // the 5 in the stray file.
    EXPECT_EQ(store.LoadCache(), SaveLoadOutcome::Loaded);
    EXPECT_EQ(*store.FindValue("gold"), 100) << "a stray temporary file is never read";

    Save(store, "gold", 150);
    EXPECT_EQ(Json::parse(ReadText(store.GetFilePath()))["gold"], 150)
        << "the next write replaces the stray file";
}

TEST_F(SaveStoreTest, AFileThatCannotBeReadIsMovedAsideAndTheBackupIsRestored) {
    const std::string damaged[] = {
        "",                                             // empty
        "{\"a\": 1, \"b\": [1, 2",                      // truncated
        "\x89PNG\r\n\x1a\n garbage \xff\xfe",           // not text at all
        "[1, 2, 3]",                                    // JSON, but no object
        std::string(100, '[') + std::string(100, ']'),  // nested beyond the limit
    };
    for (const std::string& text : damaged) {
        fs::remove_all(folder);
        fs::create_directories(folder);
        // Each case starts with an empty folder and log, so that one damaged file and one message
        // of each kind can be expected every time.
        log.Clear();
        SaveStore store = MakeStore();
        // It takes two saves to get a backup: the first has no earlier file to keep. The damage
        // then costs only the last generation, and loading gives 1 instead of 2.
        Save(store, "a", 1);
        Save(store, "a", 2);  // the backup now holds a = 1
        WriteText(store.GetFilePath(), text);

        EXPECT_EQ(store.LoadCache(), SaveLoadOutcome::RestoredFromBackup);
        EXPECT_EQ(*store.FindValue("a"), 1);
        ASSERT_EQ(DamagedFiles().size(), 1u);
        EXPECT_EQ(ReadText(DamagedFiles()[0]), text) << "the damaged file is kept as it was";
        EXPECT_EQ(log.Count("cannot be read"), 1);
        EXPECT_EQ(log.Count("restored from the backup"), 1);
        EXPECT_EQ(Json::parse(ReadText(store.GetFilePath()))["a"], 1) << "the backup is the save file again";
    }
}

TEST_F(SaveStoreTest, WithTheBackupDamagedTooBothAreKeptAsideAndTheGameStartsFresh) {
    SaveStore store = MakeStore();
    WriteText(store.GetFilePath(), "{ not json");
    WriteText(store.GetBackupPath(), "{ neither");

    EXPECT_EQ(store.LoadCache(), SaveLoadOutcome::StartedFresh);
    EXPECT_FALSE(store.HasKey("a"));
    EXPECT_EQ(DamagedFiles().size(), 2u);
    // Both files were moved aside and nothing was written in their place; starting fresh creates
    // no file by itself.
    EXPECT_FALSE(fs::exists(store.GetFilePath()));
    EXPECT_EQ(log.Count("starts with a new save"), 1);
}

TEST_F(SaveStoreTest, ADamagedFileWithoutBackupStartsFreshAndIsNeverOverwritten) {
    SaveStore store = MakeStore();
    WriteText(store.GetFilePath(), "{\"gold\": 12");
    EXPECT_EQ(store.LoadCache(), SaveLoadOutcome::StartedFresh);
    store.SetValue("gold", 0);
    // The damaged file was already moved aside by the load, so this write finds no previous save
    // to turn into a backup.
    ASSERT_TRUE(store.WriteCache());
    ASSERT_EQ(DamagedFiles().size(), 1u);
    EXPECT_EQ(ReadText(DamagedFiles()[0]), "{\"gold\": 12");
    EXPECT_FALSE(fs::exists(store.GetBackupPath())) << "the damaged file does not become the backup";
}

TEST_F(SaveStoreTest, AMissingFileWithABackupIsRestoredFromIt) {
    SaveStore store = MakeStore();
    WriteText(store.GetBackupPath(), R"({"a": 7})");
    EXPECT_EQ(store.LoadCache(), SaveLoadOutcome::RestoredFromBackup);
    EXPECT_EQ(*store.FindValue("a"), 7);
    EXPECT_TRUE(fs::exists(store.GetFilePath()));
}

TEST_F(SaveStoreTest, DamagedNamesNeverReplaceAnEarlierOne) {
    SaveStore store = MakeStore();
    // Three damaged files in quick succession, with no backup to restore. Each load has to find a
    // free name, or an earlier file would be lost. The cache is still loaded from the round
    // before, so this also needs LoadCache to look at the disk again.
    for (int i = 0; i < 3; ++i) {
        WriteText(store.GetFilePath(), "broken " + std::to_string(i));
        store.LoadCache();
    }
    const auto files = DamagedFiles();
    ASSERT_EQ(files.size(), 3u);
    std::vector<std::string> texts;
    for (const auto& file : files) texts.push_back(ReadText(file));
    std::sort(texts.begin(), texts.end());
    EXPECT_EQ(texts, (std::vector<std::string>{"broken 0", "broken 1", "broken 2"}));
}

TEST_F(SaveStoreTest, WritingAValueStraightToTheFileKeepsTheOthers) {
    SaveStore store = MakeStore();
    Save(store, "a", 1);
    ASSERT_TRUE(store.WriteValueToFile("b", "two"));
    EXPECT_EQ(Json::parse(ReadText(store.GetFilePath())), (Json{{"a", 1}, {"b", "two"}}));
    // The value went to the file without a cache being left open, so a later load starts from what
    // is on disk.
    EXPECT_FALSE(store.HasCache());
}

TEST_F(SaveStoreTest, ALinkPlantedAtTheTemporaryNameIsReplacedNotWrittenThrough) {
    const fs::path victim = folder / "victim.txt";
    WriteText(victim, "keep me");
    SaveStore store = MakeStore();
    // Opening the temporary name for writing would follow the link and overwrite the victim. The
    // link itself has to be removed first, so that the save goes to a new file.
    fs::create_symlink(victim, store.GetTempPath());
    Save(store, "a", 1);
    EXPECT_EQ(ReadText(victim), "keep me");
    EXPECT_EQ(Json::parse(ReadText(store.GetFilePath()))["a"], 1);
    // This check follows links, and the victim still exists, so a link left at the temporary name
    // would make it fail.
    EXPECT_FALSE(fs::exists(store.GetTempPath()));
}

TEST_F(SaveStoreTest, ATemporaryFileLeftByAWriteCutShortIsReplaced) {
    SaveStore store = MakeStore();
    // Here the remains are there before any save exists, so the very first write has to cope with
    // them and report no error.
    WriteText(store.GetTempPath(), "{\"half\": ");
    Save(store, "a", 2);
    EXPECT_EQ(Json::parse(ReadText(store.GetFilePath()))["a"], 2);
    EXPECT_EQ(store.GetLastWriteError(), 0);
}

}  // namespace
}  // namespace Mirefold::Engine::Save

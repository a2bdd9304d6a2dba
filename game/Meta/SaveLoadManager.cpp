#include "Meta/SaveLoadManager.h"

#include "Meta/Savables/AdData.h"
#include "Meta/Savables/DailyLoginData.h"
#include "Meta/Savables/EconomyData.h"
#include "Meta/Savables/EnergyData.h"
#include "Meta/Savables/ItemData.h"
#include "Meta/Savables/JourneyData.h"
#include "Meta/Savables/SettingsData.h"
#include "Meta/Savables/StageData.h"
#include "Meta/Savables/SummonData.h"
#include "Meta/Savables/TalentData.h"
#include "Meta/Savables/TutorialData.h"
#include "ObserverSystem/TypeName.h"
#include "RemoteSettings/RecordJson.h"
#include "engine/Core/DataFolder.h"
#include "engine/Core/Log.h"
#include "engine/Save/SaveStore.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace Mirefold::Kavo2::Meta {

using Savables::Savable;

namespace {

struct Entry {
    std::string key;
    std::unique_ptr<Savable> record;
};

// The record table, in loading order.
std::vector<Entry> savables;
std::unique_ptr<Engine::Save::SaveStore> store;
// The file existed at some load: a later save that finds it gone or damaged writes every record.
bool fileSeen = false;
bool syncToDisk = true;
// A copy of the file was kept aside during the current load (one is enough per load).
bool copyKeptThisLoad = false;

// Why progress is not kept, as the player is told; empty while saves succeed.
std::string saveProblem;
int failedSaveCount = 0;

std::string DescribeWriteError(int error, const std::filesystem::path& folder) {
    switch (error) {
        case ENOSPC:
        case EDQUOT:
            return "Progress is not being saved: the disk is full";
        case EACCES:
        case EPERM:
        case EROFS:
            return "Progress is not being saved: the data folder " + folder.string() + " cannot be written";
        default:
            return std::string("Progress is not being saved: ") + std::strerror(error != 0 ? error : EIO);
    }
}

// Stored text in a log line: enough to recover a value by hand, not a whole file.
std::string Excerpt(const nlohmann::json& value) {
    std::string text = value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    constexpr std::size_t Limit = 4000;
    if (text.size() > Limit) text = text.substr(0, Limit) + "...";
    return text;
}

}  // namespace

std::string SaveLoadManager::MakePrefix(const std::type_info& type) {
    std::string name = ObserverSystem::ReadableTypeName(type);
    std::string dotted;
    dotted.reserve(name.size());
    for (std::size_t i = 0; i < name.size(); ++i) {
        if (name[i] == ':' && i + 1 < name.size() && name[i + 1] == ':') {
            dotted += '.';
            ++i;
        } else {
            dotted += name[i];
        }
    }
    return std::string(SaveVersion) + "_" + dotted;
}

Savable* SaveLoadManager::Find(std::string_view key) {
    for (auto& entry : savables) {
        if (entry.key == key) return entry.record.get();
    }
    return nullptr;
}

void SaveLoadManager::Remove(std::string_view key) {
    std::erase_if(savables, [&](const Entry& entry) { return entry.key == key; });
}

void SaveLoadManager::Put(std::string key, std::unique_ptr<Savable> record) {
    for (auto& entry : savables) {
        if (entry.key == key) {
            entry.record = std::move(record);
            return;
        }
    }
    savables.push_back(Entry{std::move(key), std::move(record)});
}

std::vector<std::string> SaveLoadManager::GetKeys() {
    std::vector<std::string> keys;
    for (const auto& entry : savables) keys.push_back(entry.key);
    return keys;
}

std::filesystem::path SaveLoadManager::GetFilePath() {
    return store ? store->GetFilePath() : Engine::DataFolder::Get() / SavePath;
}

void SaveLoadManager::SetSyncToDisk(bool sync) {
    syncToDisk = sync;
    if (store) store->SetSyncToDisk(sync);
}

void SaveLoadManager::ResetForTests() {
    savables.clear();
    store.reset();
    fileSeen = false;
    saveProblem.clear();
    failedSaveCount = 0;
    _initialized = false;
}

void SaveLoadManager::Initialize(const std::filesystem::path& dataFolder) {
    Engine::Save::SaveStoreSettings settings;
    settings.folder = dataFolder.empty() ? Engine::DataFolder::Get() : dataFolder;
    settings.fileName = std::string(SavePath);
    settings.syncToDisk = syncToDisk;
    store = std::make_unique<Engine::Save::SaveStore>(std::move(settings));

    const auto outcome = store->LoadCache();
    fileSeen = outcome != Engine::Save::SaveLoadOutcome::Missing;
    copyKeptThisLoad = false;
    LoadSavables();
    store->DiscardCache();
    _initialized = true;
}

void SaveLoadManager::LoadSavables() {
    using namespace Savables;
    LoadSavable<EconomyData>(false);
    LoadSavable<ItemData>(false);
    LoadSavable<SummonData>(false);
    LoadSavable<AdData>(false);
    LoadSavable<TalentData>(false);
    LoadSavable<DailyLoginData>(false);
    LoadSavable<SettingsData>(false);
    LoadSavable<StageData>(false);
    LoadSavable<EnergyData>(false);
    LoadSavable<TutorialData>(false);
    LoadSavable<JourneyData>(false);
}

template <class T>
void SaveLoadManager::LoadSavable(bool forceNew) {
    const std::string& key = GetPrefix<T>();
    auto record = std::make_unique<T>();

    bool laterLoad = false;
    const nlohmann::json* stored = store->FindValue(key);
    if (stored != nullptr && record->PreLoadCheck() && !forceNew) {
        // Read into a fresh object so that a value that does not fit leaves nothing half-read.
        auto loaded = std::make_unique<T>();
        try {
            Engine::Serialization::ReadContext context;
            Engine::Serialization::ReadRecord(*stored, *loaded, context);
            record = std::move(loaded);
            laterLoad = true;
        } catch (const std::exception& error) {
            std::string aside;
            if (!copyKeptThisLoad) {
                aside = store->KeepCopyAside().string();
                copyKeptThisLoad = !aside.empty();
            }
            Engine::Log::Error("Save: the stored " + key + " cannot be read (" + error.what() +
                               "); it starts as new" +
                               (aside.empty() ? "" : "; the file was copied to " + aside) +
                               "; stored value: " + Excerpt(*stored));
        }
    }

    T* object = record.get();
    object->_prefix = key;
    object->_saveAction = [object, key] {
        object->OnPreSave();
        if (store) store->WriteValueToFile(key, Engine::Serialization::WriteRecord(*object));
        object->OnSave();
    };
    object->_saveToCacheAction = [object, key] {
        object->OnPreSave();
        if (store) store->SetValue(key, Engine::Serialization::WriteRecord(*object));
        object->OnSave();
    };
    object->_loadAction = [object, laterLoad] {
        if (laterLoad) {
            object->OnNonFirstLoad();
        } else {
            object->OnFirstLoad();
        }
        object->OnEveryLoad();
    };
    Put(key, std::move(record));
    object->CallLoadAction();
}

void SaveLoadManager::SaveAllDirty() {
    if (savables.empty() || !store) return;
    const auto outcome = store->LoadCache();
    // The file vanished or was damaged since it was read: what it held is only in memory now.
    const bool writeEverything = fileSeen && outcome != Engine::Save::SaveLoadOutcome::Loaded;
    if (outcome != Engine::Save::SaveLoadOutcome::Missing) fileSeen = true;
    if (writeEverything) {
        Engine::Log::Error(
            "Save: the save file was missing or damaged at save time; every record is written again");
    }

    std::vector<Savable*> written;
    for (auto& entry : savables) {
        if (entry.record->IsDirty() || writeEverything) {
            entry.record->Save(true);
            written.push_back(entry.record.get());
        }
    }
    if (!written.empty()) {
        if (store->WriteCache()) {
            if (!saveProblem.empty()) Engine::Log::Info("Save: progress is being saved again");
            saveProblem.clear();
        } else {
            // Not kept: the records stay dirty, so the next save moment (quit included) tries again.
            for (Savable* record : written) record->SetDirty();
            ++failedSaveCount;
            const bool firstFailure = saveProblem.empty();
            saveProblem = DescribeWriteError(store->GetLastWriteError(), store->GetSettings().folder);
            if (firstFailure) Engine::Log::Error("Save: " + saveProblem);
        }
    }
    store->DiscardCache();
}

const std::string& SaveLoadManager::GetSaveProblem() {
    return saveProblem;
}

int SaveLoadManager::GetFailedSaveCount() {
    return failedSaveCount;
}

void SaveLoadManager::OnApplicationPause(bool paused) {
    if (paused && _initialized) SaveAllDirty();
}

void SaveLoadManager::OnApplicationQuit() {
    if (_initialized) SaveAllDirty();
}

}  // namespace Mirefold::Kavo2::Meta

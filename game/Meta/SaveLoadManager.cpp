/*
 * Keeps the saved records in a table per engine context and moves them between memory and one JSON
 * file, using a store that holds a short-lived copy of that file. Initialize empties the table,
 * fills the copy, builds and loads the records in list order and drops the copy. SaveAllDirty
 * fills the copy again, has the records write themselves into it and then writes the file once.
 * The lookups work without a table and do not create one.
 */
#include "Meta/SaveLoadManager.h"

#include "Meta/Savables/SavedRecords.h"
#include "RemoteSettings/RecordJson.h"
#include "engine/Core/DataFolder.h"
#include "engine/Core/Engine.h"
#include "engine/Core/Log.h"
#include "engine/Save/SaveStore.h"
#include "engine/Serialization/Json.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace Mirefold::Kavo2::Meta {

using Savables::Savable;

namespace {

// The entry owns its record on the heap, so growing the vector moves entries but leaves pointers
// to the records valid. Erasing or replacing the entry destroys the record.
struct Entry {
    std::string key;
    std::unique_ptr<Savable> record;
};

/// The record table of one engine context.
struct Table {
    /// In loading order.
    std::vector<Entry> savables;
    // Null until the first Initialize. The records' save callbacks refer to this member itself, so
    // the table must stay where it is while records exist.
    std::unique_ptr<Engine::Save::SaveStore> store;
    // The file existed at some load: a later save that finds it gone or damaged writes every record.
    bool fileSeen = false;
    // Held here as well as in the store, so a choice made before Initialize reaches the store
    // created later and survives a reload.
    bool syncToDisk = true;
    // A copy of the file was kept aside during the current load (one is enough per load).
    bool copyKeptThisLoad = false;
    // False while records are loading, which keeps the pause and quit hooks from saving a
    // half-filled table.
    bool initialized = false;
    // Why progress is not kept, as the player is told; empty while saves succeed.
    std::string saveProblem;
    // Only grows: neither a successful save nor a reload resets it.
    int failedSaveCount = 0;
};

/// The current engine context's table, made on first use.
Table& GetTable() {
    return Engine::Engine::Current().GetSystem<Table>();
}

/// The current context's table when it has one (a lookup makes none).
Table* FindTable() {
    // Without a current engine there is no table either, and callers treat both cases as having no
    // records.
    Engine::Engine* engine = Engine::Engine::TryCurrent();
    return engine ? engine->FindSystem<Table>() : nullptr;
}

// Checked at compile time because Put replaces an entry with an equal key, so two types sharing
// one would drop the earlier record. With the version "v1", a key needs more than three characters
// and '_' at index 2; a bare "v1_" fails.
constexpr bool AreKeysVersionedAndDistinct() {
    const auto& keys = Savables::SavedRecords::Keys;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const std::string_view key = keys[i];
        if (key.size() <= SaveLoadManager::SaveVersion.size() + 1 ||
            key.substr(0, SaveLoadManager::SaveVersion.size()) != SaveLoadManager::SaveVersion ||
            key[SaveLoadManager::SaveVersion.size()] != '_')
            return false;
        for (std::size_t j = 0; j < i; ++j) {
            if (keys[j] == key) return false;
        }
    }
    return true;
}
static_assert(AreKeysVersionedAndDistinct(), "every save key is the save version, '_' and a name of its own");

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
            // An error number of 0 would be described as success, so it is reported as a general
            // I/O error.
            return std::string("Progress is not being saved: ") + std::strerror(error != 0 ? error : EIO);
    }
}

// Stored text in a log line: enough to recover a value by hand, not a whole file.
std::string Excerpt(const nlohmann::json& value) {
    // The replace handler matters: by default dump throws on invalid UTF-8, and this runs while a
    // read failure is already being handled.
    std::string text = value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    constexpr std::size_t Limit = 4000;
    if (text.size() > Limit) text = text.substr(0, Limit) + "...";
    return text;
}

}  // namespace

Savable* SaveLoadManager::Find(std::string_view key) {
    Table* table = FindTable();
    if (!table) return nullptr;
    for (auto& entry : table->savables) {
        if (entry.key == key) return entry.record.get();
    }
    return nullptr;
}

// Destroys the record, so pointers handed out for it become invalid and its unsaved changes are
// gone.
void SaveLoadManager::Remove(std::string_view key) {
    Table* table = FindTable();
    if (!table) return;
    std::erase_if(table->savables, [&](const Entry& entry) { return entry.key == key; });
}

// An existing key keeps its position, so the table order, which is also the save order, does not
// change.
void SaveLoadManager::Put(std::string key, std::unique_ptr<Savable> record) {
    auto& savables = GetTable().savables;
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
    if (const Table* table = FindTable()) {
        for (const auto& entry : table->savables) keys.push_back(entry.key);
    }
    return keys;
}

std::filesystem::path SaveLoadManager::GetFilePath() {
    const Table* table = FindTable();
    // Before Initialize this assumes the default data folder, which a folder passed to Initialize
    // later may replace.
    return table && table->store ? table->store->GetFilePath() : Engine::DataFolder::Get() / SavePath;
}

void SaveLoadManager::SetSyncToDisk(bool sync) {
    Table& table = GetTable();
    table.syncToDisk = sync;
    if (table.store) table.store->SetSyncToDisk(sync);
}

bool SaveLoadManager::IsInitialized() {
    const Table* table = FindTable();
    return table && table->initialized;
}

void SaveLoadManager::Initialize(const std::filesystem::path& dataFolder) {
    Table& table = GetTable();
    auto& store = table.store;
    // A reload starts from no records, as a new launch does: the old ones go (and leave what they
    // registered) before the new ones load.
    table.savables.clear();
    table.initialized = false;
    Engine::Save::SaveStoreSettings settings;
    settings.folder = dataFolder.empty() ? Engine::DataFolder::Get() : dataFolder;
    settings.fileName = std::string(SavePath);
    settings.syncToDisk = table.syncToDisk;
    store = std::make_unique<Engine::Save::SaveStore>(std::move(settings));

    const auto outcome = store->LoadCache();
    // A damaged file counts as seen too. Only a missing one leaves the flag false, so a first
    // launch is not mistaken for a lost file.
    table.fileSeen = outcome != Engine::Save::SaveLoadOutcome::Missing;
    table.copyKeptThisLoad = false;
    // Must run between LoadCache and DiscardCache, because each record looks up its stored value
    // in the copy.
    LoadSavables();
    store->DiscardCache();
    table.initialized = true;
}

void SaveLoadManager::LoadSavables() {
    Savables::SavedRecords::ForEach([](auto record) { LoadSavable<typename decltype(record)::type>(false); });
}

template <class T>
void SaveLoadManager::LoadSavable(bool forceNew) {
    Table& table = GetTable();
    auto& store = table.store;
    bool& copyKeptThisLoad = table.copyKeptThisLoad;
    const std::string key(GetPrefix<T>());
    auto record = std::make_unique<T>();

    bool laterLoad = false;
    const nlohmann::json* stored = store->FindValue(key);
    // With no stored value, a refused check or forceNew, the stored text is not read and the
    // record takes its first-load path.
    if (stored != nullptr && record->PreLoadCheck() && !forceNew) {
        // Read into a fresh object so that a value that does not fit leaves nothing half-read.
        auto loaded = std::make_unique<T>();
        try {
            Engine::Serialization::ReadContext context;
            Engine::Serialization::ReadRecord(*stored, *loaded, context);
            record = std::move(loaded);
            // Reached only when the whole read succeeded; an exception leaves the fresh record in
            // place and this false.
            laterLoad = true;
        } catch (const std::exception& error) {
            std::string aside;
            // A copy that fails gives an empty path and leaves the flag down, so the next
            // unreadable record tries again.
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
    // Writes this one record straight to the file. The captured reference is bound to the table's
    // store, not to the local name, so it stays valid after this function returns.
    object->_saveAction = [object, key, &store] {
        object->OnPreSave();
        if (store) store->WriteValueToFile(key, Engine::Serialization::WriteRecord(*object));
        object->OnSave();
    };
    object->_saveToCacheAction = [object, key, &store] {
        // Runs before serialization so that whatever the hook changes is part of the stored value.
        object->OnPreSave();
        if (store) store->SetValue(key, Engine::Serialization::WriteRecord(*object));
        // Runs once the value is in the copy, before it is known whether the file write succeeds.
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
    // The record enters the table before its load hooks run, so they can find it and the records
    // loaded earlier by type. The object pointer stays valid because only ownership moves.
    Put(key, std::move(record));
    object->CallLoadAction();
}

void SaveLoadManager::SaveAllDirty() {
    Table* table = FindTable();
    if (!table) return;
    auto& savables = table->savables;
    auto& store = table->store;
    bool& fileSeen = table->fileSeen;
    std::string& saveProblem = table->saveProblem;
    int& failedSaveCount = table->failedSaveCount;
    if (savables.empty() || !store) return;
    const auto outcome = store->LoadCache();
    // The file vanished or was damaged since it was read: what it held is only in memory now.
    const bool writeEverything = fileSeen && outcome != Engine::Save::SaveLoadOutcome::Loaded;
    // Updated after writeEverything is decided. On a first launch the file is missing, the flag
    // stays false and only dirty records are written; the next save finds the file and sets it, so
    // a loss after that brings a full write.
    if (outcome != Engine::Save::SaveLoadOutcome::Missing) fileSeen = true;
    if (writeEverything) {
        Engine::Log::Error(
            "Save: the save file was missing or damaged at save time; every record is written again");
    }

    std::vector<Savable*> written;
    for (auto& entry : savables) {
        if (entry.record->IsDirty() || writeEverything) {
            entry.record->Save(true);
            // Remembered because saving clears the dirty flag, which has to be set again if the
            // file write fails.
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
            // Read before the text is replaced. A later failure with another cause updates the
            // message without logging again.
            const bool firstFailure = saveProblem.empty();
            saveProblem = DescribeWriteError(store->GetLastWriteError(), store->GetSettings().folder);
            if (firstFailure) Engine::Log::Error("Save: " + saveProblem);
        }
    }
    // Reached whether or not anything was written, so the copy does not outlive the save; the
    // early returns above come before it is loaded.
    store->DiscardCache();
}

const std::string& SaveLoadManager::GetSaveProblem() {
    // The function returns a reference, so the empty answer needs an object that outlives the
    // call.
    static const std::string none;
    const Table* table = FindTable();
    return table ? table->saveProblem : none;
}

int SaveLoadManager::GetFailedSaveCount() {
    const Table* table = FindTable();
    return table ? table->failedSaveCount : 0;
}

void SaveLoadManager::OnApplicationPause(bool paused) {
    // Only entering the pause saves; resuming does nothing.
    if (paused && IsInitialized()) SaveAllDirty();
}

void SaveLoadManager::OnApplicationQuit() {
    if (IsInitialized()) SaveAllDirty();
}

}  // namespace Mirefold::Kavo2::Meta

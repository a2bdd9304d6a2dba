#pragma once

#include "Extensions/Singleton.h"
#include "Meta/Savables/Savable.h"

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Mirefold::Kavo2::Meta {

/// Owns every saved record, loads them all once at start-up, hands them out by type and writes the
/// dirty ones back at the save moments: entering the menu or a run (called by the application
/// state machine), application pause and quit (this component's own hooks, once loaded), and after
/// a shop pack is granted. A single-instance service; the record table itself belongs to the
/// engine context, not to the service's scene, so records are reached without that scene, and a
/// new context starts with no records.
///
/// The records load in the order of `Savables::SavedRecords`, each may read those before
/// it: EconomyData, ItemData, SummonData, AdData, TalentData, DailyLoginData, SettingsData,
/// StageData, EnergyData, TutorialData, JourneyData, StatisticsData.
///
/// The file is the save layer's JSON document "kavo2_save_v1.json" in the data folder (see
/// `Engine::Save::SaveStore` for atomic writes and damaged files). A record whose stored value
/// cannot be read takes its first-load path while the others load; its stored text is logged and
/// a copy of the file is kept aside before anything can replace it.
class SaveLoadManager final : public Extensions::Singleton<SaveLoadManager> {
public:
    static constexpr std::string_view SaveVersion = "v1";
    /// The save file's name in the data folder.
    static constexpr std::string_view SavePath = "kavo2_save_v1.json";

    /// The load at start-up: loads the file into the in-memory copy, loads every record in
    /// order (running their load hooks), discards the copy. `dataFolder` empty: the engine's data
    /// folder. Called once, by the application state machine when it leaves `Preload`; a second
    /// call drops every record and loads them again, as a new launch would (tools and tests).
    static void Initialize(const std::filesystem::path& dataFolder = {});

    /// The loaded record of class `T`; null when none of `T`'s key is loaded or the one loaded is
    /// not a `T`. The record lives as long as the engine context (or until a later `Initialize`
    /// replaces it), so callers may keep the pointer.
    template <class T>
    static T* GetSavable() {
        Savables::Savable* record = Find(GetPrefix<T>());
        return dynamic_cast<T*>(record);
    }

    /// Removes `T`'s record from the table (the file is not touched).
    template <class T>
    static void RemoveSavable() {
        Remove(GetPrefix<T>());
    }

    /// Writes every dirty record: loads the file into the in-memory copy (so that the other
    /// records keep their stored values), writes the dirty records into it in table order
    /// clearing their flags, and writes the file only when at least one record was written.
    /// Nothing happens before a load. If the file vanished or was damaged since the start-up
    /// load, every record is written, so what the player owns is not lost with it.
    ///
    /// A write that fails (a read-only data folder, a full disk) leaves the file as it was and the
    /// records dirty, so every later save moment tries again; the failure is logged once and kept
    /// in `GetSaveProblem` until a save succeeds.
    static void SaveAllDirty();

    /// Why the player's progress is not being kept, as the player should be told it ("Progress is
    /// not being saved: the disk is full"); empty while saves succeed. Cleared by the next save
    /// that writes. Screens show it (the run's read-out today, a toast later).
    static const std::string& GetSaveProblem();
    /// Save moments whose write failed since start-up; a toast shows once each time it grows.
    static int GetFailedSaveCount();

    /// Whether the load at start-up has finished.
    static bool IsInitialized();

    /// The save key of `T`, as `T` declares it (`SaveKey`): "v1_" followed by its full class name
    /// with dots, for example "v1_Mirefold.Kavo2.Meta.Savables.EconomyData". Declared rather than
    /// built from the type's name, so that renaming code never orphans a stored record.
    template <class T>
    static constexpr std::string_view GetPrefix() {
        return T::SaveKey;
    }

    /// Keys of the loaded records, in table order.
    static std::vector<std::string> GetKeys();
    /// The save file's path (valid after `Initialize`).
    static std::filesystem::path GetFilePath();
    /// Flush every write to the disk (the default). Benchmarks switch it off to measure the work.
    static void SetSyncToDisk(bool sync);

protected:
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

private:
    static Savables::Savable* Find(std::string_view key);
    static void Remove(std::string_view key);
    static void LoadSavables();
    template <class T>
    static void LoadSavable(bool forceNew);
    static void Put(std::string key, std::unique_ptr<Savables::Savable> record);
};

}  // namespace Mirefold::Kavo2::Meta

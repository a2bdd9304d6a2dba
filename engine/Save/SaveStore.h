#pragma once

#include <nlohmann/json_fwd.hpp>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace Mirefold::Engine::Save {

/// Where and how a `SaveStore` keeps its file.
struct SaveStoreSettings {
    /// Folder of the file (the data folder); created when missing.
    std::filesystem::path folder;
    /// The file's name, e.g. "kavo2_save_v1.json".
    std::string fileName;
    /// Flush the file and its folder to the disk on every write. Off only for benchmarks and tools
    /// that measure the work without the disk.
    bool syncToDisk = true;
    /// Deepest nesting of arrays and objects accepted when reading; deeper text is damaged.
    int maxDepth = 64;
    /// Test seam: called at named steps of a write ("temp-written" after the temporary file is
    /// complete, before the rename). Throwing from it stands for the process dying at that step.
    std::function<void(std::string_view step)> faultHook;
};

/// What loading the file into the in-memory copy found.
enum class SaveLoadOutcome {
    /// No file and no backup: an empty copy (a first start).
    Missing,
    /// The file was read.
    Loaded,
    /// The file was missing or damaged and the backup was read instead; the backup was written
    /// back as the file.
    RestoredFromBackup,
    /// The file (and the backup, if any) could not be read; each was moved aside and the copy is
    /// empty.
    StartedFresh,
};

/// The key-value save layer: one pretty-printed UTF-8 JSON object in one file, one member per key.
/// Values are read and written through an in-memory copy of the whole file.
///
/// Writes are atomic: the text goes to "<file>.tmp" (created afresh, never through a link), is
/// flushed and synced, the current file
/// becomes "<file>.bak" (the previous generation), the temporary file is renamed over the file
/// and the folder is synced. A reader therefore sees either the old or the new file, never a mix.
/// A file that cannot be read (damaged, truncated, not a JSON object, nested too deep) is renamed
/// to "<file>.<yyyyMMdd-HHmmss>.damaged" (a number is added rather than replacing an earlier one)
/// and the backup is tried; every such step is logged as an error. Nothing is ever deleted.
/// The document last read or written is kept while the file on disk is unchanged (same inode,
/// size and modification time), so a save does not parse again the file it wrote itself.
/// Single-threaded.
class SaveStore {
public:
    explicit SaveStore(SaveStoreSettings settings);
    ~SaveStore();
    SaveStore(const SaveStore&) = delete;
    SaveStore& operator=(const SaveStore&) = delete;

    /// Loads the file into the in-memory copy (see `SaveLoadOutcome`), replacing any copy held.
    SaveLoadOutcome LoadCache();
    /// Whether an in-memory copy is held (loaded and not discarded).
    bool HasCache() const;
    /// Whether the in-memory copy has `key`; false without a copy.
    bool HasKey(std::string_view key) const;
    /// The stored value of `key` in the in-memory copy, valid until the copy changes; null when
    /// absent or without a copy.
    const nlohmann::json* FindValue(std::string_view key) const;
    /// Sets `key` in the in-memory copy (an empty copy is started if none is held).
    void SetValue(std::string_view key, nlohmann::json value);
    /// Writes the in-memory copy to the file atomically. False, with a logged error, when it
    /// could not be written; the file then keeps its previous content.
    bool WriteCache();
    /// Forgets the in-memory copy.
    void DiscardCache();
    /// Sets `key` in the file itself: loads the file, sets the key, writes it, and discards the
    /// copy. False when the write failed.
    bool WriteValueToFile(std::string_view key, nlohmann::json value);

    /// Copies the file as it is now to a new ".damaged" name beside it (for a value that could
    /// not be used and is about to be replaced); returns the copy's path, empty when there was no
    /// file or the copy failed.
    std::filesystem::path KeepCopyAside();

    /// The errno of the last write that failed (EACCES, EROFS, ENOSPC, ...); 0 after a write that
    /// succeeded or before any.
    int GetLastWriteError() const { return _lastWriteError; }

    const SaveStoreSettings& GetSettings() const { return _settings; }
    void SetSyncToDisk(bool sync) { _settings.syncToDisk = sync; }
    std::filesystem::path GetFilePath() const;
    std::filesystem::path GetBackupPath() const;
    std::filesystem::path GetTempPath() const;

private:
    struct Cache;
    struct FileIdentity {
        unsigned long long inode = 0;
        long long size = -1;
        long long modifiedNanoseconds = 0;
        bool operator==(const FileIdentity&) const = default;
    };

    static bool TryIdentify(const std::filesystem::path& path, FileIdentity& identity);

    // The parsed object in `path`, or the reason it cannot be used.
    bool TryRead(const std::filesystem::path& path, nlohmann::json& out, std::string& reason) const;
    std::filesystem::path MoveAside(const std::filesystem::path& path) const;
    std::filesystem::path DamagedName(const std::filesystem::path& path) const;
    bool WriteText(const std::string& text);
    // Logs `what` with the reason of errno and keeps errno as the write's error.
    void Fail(const std::string& what);

    SaveStoreSettings _settings;
    std::unique_ptr<Cache> _cache;
    // The held copy is still exactly the file's content (nothing set since it was loaded).
    bool _cacheIsFile = false;
    // The file's content as last read or written, while `_knownIdentity` still describes the file.
    std::unique_ptr<Cache> _known;
    FileIdentity _knownIdentity;
    int _lastWriteError = 0;
};

}  // namespace Mirefold::Engine::Save

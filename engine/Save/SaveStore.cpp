/*
 * Stores one JSON object in a file and edits it through an in-memory document. A load reuses the
 * last known document if the file's identity is unchanged, else parses the file, then falls back
 * to the backup, then to an empty object. A write goes to a temporary file that is renamed over
 * the real one after the previous file has been linked or copied as the backup. `_cacheIsFile`
 * ties the two together: a load or write sets it, an edit clears it, and discarding the document
 * keeps it for reuse only while the flag is set.
 */
#include "engine/Save/SaveStore.h"

#include "engine/Core/Log.h"
#include "engine/Serialization/Json.h"
#include "engine/Serialization/JsonText.h"

#include <cerrno>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace Mirefold::Engine::Save {

namespace fs = std::filesystem;
using Json = nlohmann::json;

// Defined here so that the header needs only the forward declaration of the JSON type. It starts
// as an object, not null, so an untouched copy is written as `{}`.
struct SaveStore::Cache {
    Json document = Json::object();
};

namespace {

std::string ErrnoText() {
    return std::strerror(errno);
}

// A rename is an entry in the folder, so making it survive a power loss takes an fsync of the
// folder itself, not only of the file.
bool SyncFolder(const fs::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return false;
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    return synced;
}

}  // namespace

SaveStore::SaveStore(SaveStoreSettings settings) : _settings(std::move(settings)) {}

// Must stay in this file: destroying the `unique_ptr<Cache>` members needs the complete `Cache`
// type.
SaveStore::~SaveStore() = default;

fs::path SaveStore::GetFilePath() const {
    return _settings.folder / _settings.fileName;
}
fs::path SaveStore::GetBackupPath() const {
    return _settings.folder / (_settings.fileName + ".bak");
}
fs::path SaveStore::GetTempPath() const {
    return _settings.folder / (_settings.fileName + ".tmp");
}

// Sets `reason` only on failure and `out` only on success, so after a damaged file the caller's
// document is still the empty object it passed in.
bool SaveStore::TryRead(const fs::path& path, Json& out, std::string& reason) const {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        reason = "it cannot be opened";
        return false;
    }
    std::ostringstream buffer;
    buffer << file.rdbuf();
    if (file.bad()) {
        reason = "it cannot be read";
        return false;
    }
    const std::string text = buffer.str();
    if (text.find_first_not_of(" \t\r\n") == std::string::npos) {
        reason = "it is empty";
        return false;
    }
    // Measured on the raw text, so that text nested too deep is turned away before a document is
    // built from it.
    if (Serialization::JsonNestingDepth(text, _settings.maxDepth) > _settings.maxDepth) {
        reason = "it is nested deeper than " + std::to_string(_settings.maxDepth) + " levels";
        return false;
    }
    // With exceptions switched off, a syntax error comes back as a discarded value, which is
    // tested next.
    Json parsed = Json::parse(text, nullptr, false);
    if (parsed.is_discarded()) {
        reason = "it is not valid JSON (damaged or cut short)";
        return false;
    }
    if (!parsed.is_object()) {
        reason = std::string("it holds a JSON ") + parsed.type_name() + " instead of an object";
        return false;
    }
    out = std::move(parsed);
    return true;
}

fs::path SaveStore::DamagedName(const fs::path& path) const {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    const std::string base = path.filename().string() + "." + stamp;
    fs::path candidate = path.parent_path() / (base + ".damaged");
    std::error_code error;
    // If `name.<stamp>.damaged` is taken, the next tries are `name.<stamp>-1.damaged`, then `-2`.
    // An error from `exists` counts as not taken and ends the loop.
    for (int n = 1; fs::exists(candidate, error); ++n) {
        candidate = path.parent_path() / (base + "-" + std::to_string(n) + ".damaged");
    }
    return candidate;
}

// Returns an empty path when the rename fails; LoadCache then logs "(nowhere)" and carries on.
fs::path SaveStore::MoveAside(const fs::path& path) const {
    const fs::path target = DamagedName(path);
    std::error_code error;
    fs::rename(path, target, error);
    if (error) {
        Log::Error("Save: could not move " + path.string() + " aside to " + target.string() + ": " +
                   error.message());
        return {};
    }
    return target;
}

bool SaveStore::TryIdentify(const fs::path& path, FileIdentity& identity) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return false;
    identity.inode = static_cast<unsigned long long>(info.st_ino);
    identity.size = static_cast<long long>(info.st_size);
    // Whole seconds and the remainder join into one number: 2 s and 5 ns become 2000000005. Two
    // writes within the same second can thus still be told apart.
    identity.modifiedNanoseconds = static_cast<long long>(info.st_mtim.tv_sec) * 1000000000LL +
                                   static_cast<long long>(info.st_mtim.tv_nsec);
    return true;
}

SaveLoadOutcome SaveStore::LoadCache() {
    const fs::path file = GetFilePath();
    FileIdentity identity;
    // The kept document is moved, not copied, into `_cache`, so `_known` is empty until
    // DiscardCache hands it back.
    if (_known && TryIdentify(file, identity) && identity == _knownIdentity) {
        _cache = std::move(_known);
        _cacheIsFile = true;
        return SaveLoadOutcome::Loaded;
    }
    _known.reset();
    _cacheIsFile = false;
    _cache = std::make_unique<Cache>();
    const fs::path backup = GetBackupPath();
    std::error_code error;
    const bool hasFile = fs::exists(file, error);
    const bool hasBackup = fs::exists(backup, error);

    std::string reason;
    if (hasFile) {
        if (TryRead(file, _cache->document, reason)) {
            // If the identity cannot be taken, the load still succeeds, but the flag stays false
            // and the document will not be reused later.
            if (TryIdentify(file, _knownIdentity)) _cacheIsFile = true;
            return SaveLoadOutcome::Loaded;
        }
        const fs::path aside = MoveAside(file);
        Log::Error("Save: the save file " + file.string() + " cannot be read because " + reason +
                   "; it was moved aside to " + (aside.empty() ? std::string("(nowhere)") : aside.string()));
    }
    // Without a backup the copy stays empty either way; the outcome only tells a first start from
    // a save that was lost.
    if (!hasBackup) {
        if (!hasFile) return SaveLoadOutcome::Missing;
        Log::Error("Save: no backup to restore; the game starts with a new save");
        return SaveLoadOutcome::StartedFresh;
    }
    if (TryRead(backup, _cache->document, reason)) {
        // Normally no file exists at this point, so WriteText has nothing to turn into a backup
        // and leaves the good one alone. A failed write back is only logged, since the restored
        // values are already in memory. `_cacheIsFile` stays false, so the next load reads from
        // disk again.
        Log::Error("Save: the save was restored from the backup " + backup.string());
        // Make the backup the file again, so that later saves build on it.
        if (!WriteText(_cache->document.dump(2, ' ', false, Json::error_handler_t::replace) + "\n")) {
            Log::Error("Save: the restored backup could not be written back as the save file");
        }
        return SaveLoadOutcome::RestoredFromBackup;
    }
    _cache->document = Json::object();
    const fs::path aside = MoveAside(backup);
    Log::Error("Save: the backup " + backup.string() + " cannot be read either because " + reason +
               "; it was moved aside to " + (aside.empty() ? std::string("(nowhere)") : aside.string()) +
               "; the game starts with a new save");
    return SaveLoadOutcome::StartedFresh;
}

bool SaveStore::HasCache() const {
    return _cache != nullptr;
}

bool SaveStore::HasKey(std::string_view key) const {
    return FindValue(key) != nullptr;
}

// A key stored with a JSON null still yields a non-null pointer, so HasKey reports it as present.
const Json* SaveStore::FindValue(std::string_view key) const {
    if (!_cache) return nullptr;
    const auto found = _cache->document.find(key);
    return found == _cache->document.end() ? nullptr : &*found;
}

void SaveStore::SetValue(std::string_view key, Json value) {
    if (!_cache) _cache = std::make_unique<Cache>();
    _cacheIsFile = false;
    _cache->document[std::string(key)] = std::move(value);
}

bool SaveStore::WriteCache() {
    if (!_cache) _cache = std::make_unique<Cache>();
    // The `replace` handler swaps invalid UTF-8 for the replacement character; the default handler
    // would throw and abort the save.
    if (!WriteText(_cache->document.dump(2, ' ', false, Json::error_handler_t::replace) + "\n")) return false;
    _cacheIsFile = TryIdentify(GetFilePath(), _knownIdentity);
    return true;
}

void SaveStore::DiscardCache() {
    // A copy that is still the file's content is kept to spare the next load a parse.
    if (_cache && _cacheIsFile) {
        _known = std::move(_cache);
    }
    _cache.reset();
    _cacheIsFile = false;
}

// LoadCache replaces any held copy first, so earlier SetValue changes that were not written do not
// reach the file. If the write fails, `_cacheIsFile` is still false and DiscardCache drops the
// edited copy.
bool SaveStore::WriteValueToFile(std::string_view key, Json value) {
    LoadCache();
    SetValue(key, std::move(value));
    const bool written = WriteCache();
    DiscardCache();
    return written;
}

void SaveStore::Fail(const std::string& what) {
    // EIO stands in when errno is 0, because a stored 0 would read as success. Call this before
    // any cleanup such as `close`, which may change errno.
    _lastWriteError = errno != 0 ? errno : EIO;
    Log::Error(what + ": " + ErrnoText());
}

bool SaveStore::WriteText(const std::string& text) {
    std::error_code error;
    // The error is not checked here: without a usable folder, the unlink or open below fails and
    // reports it.
    fs::create_directories(_settings.folder, error);
    const fs::path file = GetFilePath();
    const fs::path temp = GetTempPath();
    const fs::path backup = GetBackupPath();

    _lastWriteError = 0;
    // A fresh file of our own: whatever lies at the temporary name (a leftover of a write that was
    // cut short, or a planted link) is removed, never followed, and a file that appears in between
    // makes the write fail rather than be written through.
    if (::unlink(temp.c_str()) != 0 && errno != ENOENT) {
        Fail("Save: cannot remove the old " + temp.string());
        return false;
    }
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) {
        Fail("Save: cannot create " + temp.string());
        return false;
    }
    std::size_t written = 0;
    // A write may take only part of the text: if 60 of 100 bytes go out, the next call starts at
    // byte 60 and asks for 40. An interrupted call is simply repeated.
    while (written < text.size()) {
        const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
        if (n < 0) {
            if (errno == EINTR) continue;
            Fail("Save: cannot write " + temp.string());
            ::close(fd);
            fs::remove(temp, error);
            return false;
        }
        written += static_cast<std::size_t>(n);
    }
    // Must come before the rename; otherwise a crash could leave the final name pointing at
    // content that never reached the disk.
    if (_settings.syncToDisk && ::fsync(fd) != 0) {
        Fail("Save: cannot flush " + temp.string() + " to the disk");
        ::close(fd);
        fs::remove(temp, error);
        return false;
    }
    if (::close(fd) != 0) {
        Fail("Save: cannot close " + temp.string());
        fs::remove(temp, error);
        return false;
    }
    // The old file is still in place here, so a throw leaves it untouched; the leftover temporary
    // file is unlinked by the next write.
    if (_settings.faultHook) _settings.faultHook("temp-written");

    // The current file becomes the backup by a second link, so a file exists at every moment.
    if (fs::exists(file, error)) {
        // Creating a hard link fails if the name exists, so the old backup has to go first. Where
        // links are not supported, a copy is made instead. Failing at both is logged but does not
        // stop the save.
        fs::remove(backup, error);
        fs::create_hard_link(file, backup, error);
        if (error) {
            fs::copy_file(file, backup, fs::copy_options::overwrite_existing, error);
            if (error)
                Log::Error("Save: cannot keep the previous save as " + backup.string() + ": " +
                           error.message());
        }
    }
    // The rename changes only which file the name points at, so a linked backup keeps the previous
    // content.
    fs::rename(temp, file, error);
    if (error) {
        _lastWriteError = error.value() != 0 ? error.value() : EIO;
        Log::Error("Save: cannot replace " + file.string() + ": " + error.message());
        fs::remove(temp, error);
        return false;
    }
    // The new file is already in place, so a failed folder flush is logged but the write still
    // counts as done.
    if (_settings.syncToDisk && !SyncFolder(_settings.folder)) {
        Log::Error("Save: cannot flush the folder " + _settings.folder.string() +
                   " to the disk: " + ErrnoText());
    }
    return true;
}

fs::path SaveStore::KeepCopyAside() {
    const fs::path file = GetFilePath();
    std::error_code error;
    if (!fs::exists(file, error)) return {};
    const fs::path target = DamagedName(file);
    // Copies rather than renames, so the file stays loadable. Without an overwrite option, the
    // copy fails if the target has appeared meanwhile.
    fs::copy_file(file, target, error);
    if (error) {
        Log::Error("Save: could not keep a copy of " + file.string() + ": " + error.message());
        return {};
    }
    return target;
}

}  // namespace Mirefold::Engine::Save

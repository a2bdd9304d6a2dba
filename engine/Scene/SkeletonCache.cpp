#include "engine/Scene/SkeletonCache.h"

#include "engine/Core/Engine.h"
#include "engine/Core/Log.h"
#include "engine/Serialization/Json.h"
#include "engine/Serialization/JsonText.h"
#include "engine/Skeleton/SkeletonLoader.h"

#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <set>
#include <sstream>
#include <vector>

namespace Mirefold::Engine {

struct SkeletonCache::File {
    std::string text;                              // the bytes everything below was made from
    std::shared_ptr<const SkeletonData> skeleton;  // null: not a usable skeleton
    std::vector<std::string> skeletonErrors;
    std::shared_ptr<const RagdollDefinition> ragdoll;  // null when the skeleton is
    std::vector<std::string> ragdollErrors;
};

namespace {

void LogAll(const std::vector<std::string>& errors) {
    for (const std::string& error : errors) Log::Error(error);
}

/// The skeleton files this process has read, by path. An entry answers only for a file whose
/// bytes are still the ones it was made from, so it gives exactly what reading the file again
/// would: sharing it is invisible but for the time saved. Safe to use from several threads.
class ReadFiles {
public:
    /// The file at `path` as read now, or null when it cannot be read.
    std::shared_ptr<const SkeletonCache::File> Get(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        if (!in) return nullptr;
        std::ostringstream text;
        text << in.rdbuf();
        std::unique_lock lock(_mutex);
        // A file being read on another thread (`Preload`) is waited for rather than read twice.
        _done.wait(lock, [&] { return !_reading.contains(path); });
        auto& entry = _files[path];
        if (entry && entry->text == text.view()) return entry;
        _reading.insert(path);
        lock.unlock();
        std::shared_ptr<const SkeletonCache::File> read;
        try {
            read = Read(text.str(), path);
        } catch (...) {
            Finish(path, nullptr);
            throw;
        }
        return Finish(path, std::move(read));
    }

private:
    static std::shared_ptr<const SkeletonCache::File> Read(std::string text, const std::string& path) {
        auto file = std::make_shared<SkeletonCache::File>();
        file->text = std::move(text);
        nlohmann::json json(nlohmann::json::value_t::discarded);  // stays discarded when refused
        std::string refused;
        Serialization::TryParseJson(file->text, json, refused);
        file->skeleton =
            SkeletonLoader::Read(json, std::filesystem::path(path).stem().string(), file->skeletonErrors);
        if (file->skeleton) {
            file->ragdoll = std::make_shared<const RagdollDefinition>(
                RagdollDefinition::Read(json, *file->skeleton, path, file->ragdollErrors));
        }
        return file;
    }

    /// Stores what was read (nothing when null) and wakes the threads waiting for it.
    std::shared_ptr<const SkeletonCache::File> Finish(const std::string& path,
                                                      std::shared_ptr<const SkeletonCache::File> read) {
        {
            const std::lock_guard lock(_mutex);
            _reading.erase(path);
            if (read) _files[path] = read;
        }
        _done.notify_all();
        return read;
    }

    std::mutex _mutex;
    std::condition_variable _done;
    std::set<std::string> _reading;  // parsed on some thread right now, outside the lock
    std::map<std::string, std::shared_ptr<const SkeletonCache::File>> _files;
};

ReadFiles& GetReadFiles() {
    static ReadFiles files;
    return files;
}

}  // namespace

SkeletonCache::SkeletonCache() : _directory(KAVO2_SOURCE_CONTENT_DIR) {}

std::jthread SkeletonCache::Preload(std::string directory) {
    return std::jthread([directory = std::move(directory)] {
        std::error_code error;
        const std::filesystem::path folder = std::filesystem::path(directory) / "Skeletons";
        for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
            if (entry.path().extension() != ".json") continue;
            try {
                // The path exactly as `Load` spells it: the files are found by it.
                GetReadFiles().Get(directory + "/Skeletons/" + entry.path().filename().string());
            } catch (const std::exception&) {
                // The context's own load meets the same fault and reports it.
            }
        }
    });
}

SkeletonCache& SkeletonCache::Get() {
    return Engine::Current().GetSystem<SkeletonCache>();
}

std::string SkeletonCache::GetPath(std::string_view name) const {
    return _directory + "/Skeletons/" + std::string(name) + ".json";
}

std::shared_ptr<const SkeletonData> SkeletonCache::Load(std::string_view name) {
    if (const auto it = _loaded.find(name); it != _loaded.end()) return it->second;
    // A null entry keeps a faulty file from logging every frame.
    const std::string path = GetPath(name);
    std::shared_ptr<const File> file = GetReadFiles().Get(path);
    std::shared_ptr<const SkeletonData> data;
    if (!file) {
        Log::Error("Skeleton '" + std::string(name) + "': cannot read " + path);
    } else {
        LogAll(file->skeletonErrors);
        data = file->skeleton;
        _files.emplace(std::string(name), std::move(file));
    }
    _loaded.emplace(std::string(name), data);
    return data;
}

std::shared_ptr<const RagdollDefinition> SkeletonCache::LoadRagdoll(std::string_view name) {
    if (const auto it = _ragdolls.find(name); it != _ragdolls.end()) return it->second;
    const std::shared_ptr<const SkeletonData> data = Load(name);
    if (!data) return nullptr;
    std::shared_ptr<const RagdollDefinition> ragdoll;
    if (const auto it = _files.find(name); it != _files.end() && it->second->skeleton == data) {
        LogAll(it->second->ragdollErrors);
        ragdoll = it->second->ragdoll;
    } else if (const std::shared_ptr<const File> file = GetReadFiles().Get(GetPath(name))) {
        // A skeleton given in code takes its list from the file, checked against its own bones.
        ragdoll = std::make_shared<const RagdollDefinition>(
            RagdollDefinition::LoadText(file->text, *data, GetPath(name)));
    } else {
        Log::Error("Cannot read the ragdoll list of " + GetPath(name));
        ragdoll = std::make_shared<const RagdollDefinition>();
    }
    _ragdolls.emplace(std::string(name), ragdoll);
    return ragdoll;
}

void SkeletonCache::Add(std::string name, std::shared_ptr<const SkeletonData> data) {
    _ragdolls.erase(name);
    _files.erase(name);
    _loaded[std::move(name)] = std::move(data);
}

void SkeletonCache::SetContentDirectory(std::string directory) {
    _directory = std::move(directory);
    std::erase_if(_loaded, [](const auto& entry) { return entry.second == nullptr; });
    std::erase_if(_files, [this](const auto& entry) { return !_loaded.contains(entry.first); });
    std::erase_if(_ragdolls, [this](const auto& entry) { return !_loaded.contains(entry.first); });
}

}  // namespace Mirefold::Engine

/*
 * Turns resource paths into shared in-memory records, held in one state per engine context. The
 * typed lookups end in a single loader, which reads the file, picks the record type from its
 * "$type" member and fills a fresh record; references inside it come back to that loader through
 * the asset resolver. Record types have to be registered before records that use them are loaded,
 * because a path that failed is not tried again. An overwrite changes the loaded object in place,
 * so its holders see the new values. Snapshots copy the tables and share the records.
 */
#include "Meta/ResourceManager.h"

#include "engine/Core/Engine.h"
#include "engine/Core/Log.h"
#include "engine/Serialization/Json.h"
#include "engine/Serialization/JsonText.h"
#include "engine/Serialization/RecordType.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <stdexcept>
#include <system_error>
#include <unordered_map>
#include <utility>

namespace Mirefold::Kavo2::Meta {

namespace fs = std::filesystem;
using Engine::Log;
using Engine::Serialization::ReadContext;
using Engine::Serialization::RecordType;
using Engine::Serialization::WriteContext;

namespace {

// `type` points into the `typesByName` table of the state that holds this asset, so it is valid
// only as long as that table.
struct Asset {
    const RecordType* type = nullptr;
    std::shared_ptr<void> record;
};

// Some tables point into others, so a plain copy would still lead into its source; `CopyOf` makes
// a usable one.
struct State {
    fs::path root;
    bool hasRoot = false;
    /// Per requested type, per path: what `Load` returned, misses included.
    std::map<std::type_index, std::map<std::string, std::shared_ptr<void>>> resources;
    /// The one in-memory record of each path that loaded.
    std::map<std::string, Asset> assets;
    // The reverse of `assets`, keyed by record address. An address cannot be reused for another
    // record while `assets` keeps its record alive.
    std::unordered_map<const void*, std::string> pathOf;
    /// Paths whose file could not be read as a record: logged once, then treated as missing.
    std::set<std::string> failed;
    /// Paths being read right now, to catch records that reference themselves in a circle.
    std::set<std::string> loading;
    // Has to be a container whose entries stay in place as it grows, because `typesByType` and the
    // assets keep pointers to them.
    std::map<std::string, RecordType> typesByName;
    /// Into `typesByName`, as are the assets' types: a copy of the state points its own anew.
    std::map<std::type_index, const RecordType*> typesByType;
    std::map<std::string, std::vector<ResourceManager::Resolver>, std::less<>> resolvers;
};

/// The current engine context's cache.
State& GetState() {
    return Engine::Engine::Current().GetSystem<State>();
}

std::string TypeNameOf(std::type_index type) {
    const auto& types = GetState().typesByType;
    const auto found = types.find(type);
    return found == types.end() ? std::string("an unregistered type (") + type.name() + ")"
                                : found->second->name;
}

/// Resource paths are relative, '/'-separated and stay inside the content folder: remote texts
/// name paths too, and none of them may reach a file outside it.
bool IsSafePath(std::string_view path, bool allowEmpty) {
    if (path.empty()) {
        return allowEmpty;
    }
    if (path.front() == '/' || path.find('\\') != std::string_view::npos ||
        path.find('\0') != std::string_view::npos) {
        return false;
    }
    std::size_t start = 0;
    // The bound is `<=` so that a trailing slash is caught: for "a/" the second round starts at 2,
    // the size, finds an empty part and rejects the path.
    while (start <= path.size()) {
        const std::size_t end = std::min(path.find('/', start), path.size());
        const std::string_view part = path.substr(start, end - start);
        if (part.empty() || part == "." || part == "..") {
            return false;
        }
        start = end + 1;
    }
    return true;
}

fs::path FileOf(const std::string& path) {
    return ResourceManager::GetContentRoot() / (path + ".json");
}

std::string Describe(const std::string& path) {
    return "settings asset '" + path + "' (file " + FileOf(path).string() + ")";
}

bool ReadFile(const fs::path& file, std::string& text) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return false;
    }
    std::ostringstream buffer;
    buffer << in.rdbuf();
    text = buffer.str();
    return true;
}

// Lets the serializer follow references through this cache: a path becomes the shared record when
// reading, and a record becomes its path when writing.
class CacheResolver final : public Engine::Serialization::AssetResolver {
public:
    std::shared_ptr<void> ResolveAsset(std::type_index type, const std::string& path) override;
    std::string GetAssetPath(const void* asset) const override { return ResourceManager::GetPathOf(asset); }
};

CacheResolver& GetResolver() {
    // It has no state of its own and looks up the current context on each call, so one object
    // serves all contexts.
    static CacheResolver resolver;
    return resolver;
}

/// The in-memory record at `path`, loading its file the first time; null when there is none or it
/// cannot be read (the reason is logged once). Throws std::runtime_error for a circular reference.
const Asset* LoadAsset(const std::string& path) {
    State& state = GetState();
    if (const auto found = state.assets.find(path); found != state.assets.end()) {
        return &found->second;
    }
    if (!IsSafePath(path, false)) {
        Log::Error("Resource path '" + path + "' is not a relative path inside the content folder");
        return nullptr;
    }
    if (state.failed.contains(path)) {
        return nullptr;
    }
    // When X refers to Y and Y back to X, X is still in this set while Y is read, so Y's request
    // for X stops here instead of recursing without end.
    if (state.loading.contains(path)) {
        throw std::runtime_error("'" + path + "' references itself through its own references");
    }
    std::string text;
    std::error_code error;
    // A missing or unopenable file is not put in `failed`, so `LoadDirect` can still find a file
    // that appears later.
    if (!fs::is_regular_file(FileOf(path), error) || !ReadFile(FileOf(path), text)) {
        return nullptr;
    }
    // For files that exist but cannot be used: marking the path makes later requests return null
    // before the file is read again, which also keeps the log to one entry.
    auto fail = [&](const std::string& reason) -> const Asset* {
        Log::Error("Cannot load " + Describe(path) + ": " + reason);
        state.failed.insert(path);
        return nullptr;
    };
    nlohmann::json json;
    if (std::string error; !Engine::Serialization::TryParseJson(text, json, error)) {
        return fail(error);
    }
    if (!json.is_object()) {
        return fail("expected a JSON object");
    }
    const auto typeMember = json.find("$type");
    if (typeMember == json.end() || !typeMember->is_string()) {
        return fail("no \"$type\" member naming its record type");
    }
    const auto type = state.typesByName.find(typeMember->get<std::string>());
    if (type == state.typesByName.end()) {
        return fail("unknown record type \"" + typeMember->get<std::string>() + "\"");
    }
    std::shared_ptr<void> record = type->second.create();
    std::vector<std::string> unknownMembers;
    ReadContext context{&GetResolver(), &unknownMembers};
    // The record enters `assets` only after its read succeeds; until then this entry is the sign
    // that the path is under way.
    state.loading.insert(path);
    try {
        type->second.read(record.get(), json, context);
    } catch (const std::exception& e) {
        state.loading.erase(path);
        return fail(e.what());
    }
    state.loading.erase(path);
    for (const auto& member : unknownMembers) {
        Log::Warning("In " + Describe(path) + ": member '" + member + "' matches no field of " +
                     type->second.name);
    }
    state.pathOf[record.get()] = path;
    if (type->second.setLoadedPath) type->second.setLoadedPath(record.get(), path);
    // The address stays valid while further records load, since map entries do not move. It ends
    // when `StartFrom` replaces the state.
    return &(state.assets[path] = Asset{&type->second, std::move(record)});
}

/// The record at `path` when it has type `type`; null when there is none.
std::shared_ptr<void> LoadOfType(std::type_index type, const std::string& path) {
    const Asset* asset = LoadAsset(path);
    if (asset == nullptr) {
        return nullptr;
    }
    // The match must be exact, a base class is not accepted: the record leaves as an untyped
    // pointer that the callers cast without a check.
    if (asset->type->type != type) {
        throw std::logic_error("Resource '" + path + "' is a " + asset->type->name +
                               " record but was asked for as " + TypeNameOf(type));
    }
    return asset->record;
}

std::shared_ptr<void> CacheResolver::ResolveAsset(std::type_index type, const std::string& path) {
    // Seen from a reference inside a JSON text, a record of the wrong type is bad data, not a
    // programming error, so it is reported as the std::runtime_error that `Deserialize` promises.
    try {
        return LoadOfType(type, path);
    } catch (const std::logic_error& e) {
        throw std::runtime_error(e.what());
    }
}

}  // namespace

std::shared_ptr<void> ResourceManager::LoadCached(std::type_index type, const std::string& resourceName) {
    auto& cache = GetState().resources[type];
    if (const auto found = cache.find(resourceName); found != cache.end()) {
        return found->second;
    }
    std::shared_ptr<void> record = LoadOfType(type, resourceName);
    // A null is stored like a record. A type mismatch throws before this line, so it is not
    // remembered and throws again next time.
    cache.emplace(resourceName, record);
    return record;
}

std::shared_ptr<void> ResourceManager::LoadTyped(std::type_index type, const std::string& resourceName) {
    // Passes by the per-type table and its remembered misses, but still shares `assets` and
    // `failed` with `Load`.
    return LoadOfType(type, resourceName);
}

std::vector<std::shared_ptr<void>> ResourceManager::LoadAllOfType(std::type_index type,
                                                                  const std::string& folder) {
    std::vector<std::shared_ptr<void>> records;
    for (const auto& path : FindAssetPaths(folder)) {
        // A record's type is known only once it is loaded, so this loads every record file in the
        // folder, those of other types included. Files that cannot be loaded are left out.
        const Asset* asset = LoadAsset(path);
        if (asset != nullptr && asset->type->type == type) {
            records.push_back(asset->record);
        }
    }
    return records;
}

std::vector<std::string> ResourceManager::FindAssetPaths(const std::string& folder) {
    return FindAssetPaths(GetContentRoot(), folder);
}

std::vector<std::string> ResourceManager::FindAssetPaths(const fs::path& root, const std::string& folder) {
    std::vector<std::string> paths;
    if (!IsSafePath(folder, true)) {
        Log::Error("Resource folder '" + folder + "' is not a relative path inside the content folder");
        return paths;
    }
    const fs::path directory = folder.empty() ? root : root / folder;
    std::error_code error;
    if (!fs::is_directory(directory, error)) {
        return paths;
    }
    // The error-code forms keep the walk from throwing; an error while stepping ends it with the
    // paths found so far.
    for (auto it = fs::recursive_directory_iterator(directory, error);
         !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
        if (it->is_regular_file(error) && it->path().extension() == ".json") {
            // Under the root "c", the file "c/Packs/Small.json" becomes "Packs/Small", the form
            // that the loader takes.
            fs::path relative = it->path().lexically_relative(root);
            relative.replace_extension();
            paths.push_back(relative.generic_string());
        }
    }
    // The file system gives entries in no fixed order; sorting makes the result, and so the order
    // of `LoadAll`, repeatable.
    std::sort(paths.begin(), paths.end());
    return paths;
}

std::string ResourceManager::GetAssetName(std::string_view resourcePath) {
    const std::size_t slash = resourcePath.rfind('/');
    return std::string(slash == std::string_view::npos ? resourcePath : resourcePath.substr(slash + 1));
}

std::string ResourceManager::GetPathOf(const void* record) {
    const auto& pathOf = GetState().pathOf;
    const auto found = pathOf.find(record);
    return found == pathOf.end() ? std::string() : found->second;
}

std::string ResourceManager::GetTypeNameAt(const std::string& resourcePath) {
    // Loads the whole record to learn its type, so it stays in the cache afterwards.
    const Asset* asset = LoadAsset(resourcePath);
    return asset == nullptr ? std::string() : asset->type->name;
}

ResourceManager::OverwriteResult ResourceManager::Overwrite(const std::string& resourcePath,
                                                            std::string_view jsonText) {
    OverwriteResult result;
    const Asset* asset = nullptr;
    // A circular reference comes out of the loader as an exception; here it becomes an ordinary
    // refusal in the result.
    try {
        asset = LoadAsset(resourcePath);
    } catch (const std::exception& e) {
        result.error = e.what();
        return result;
    }
    if (asset == nullptr) {
        result.error = "there is no loadable record at '" + resourcePath + "'";
        return result;
    }
    nlohmann::json json;
    if (std::string error; !Engine::Serialization::TryParseJson(jsonText, json, error)) {
        result.error = error;
        return result;
    }
    if (!json.is_object()) {
        result.error = std::string("expected a JSON object, got ") + json.type_name();
        return result;
    }
    // Reading can throw after some fields are already set, so it works on a clone. With x = 1 and
    // y = 2, the text {"y": 5} gives a clone of 1 and 5; if the read fails, the clone is dropped
    // and the record still holds 1 and 2.
    std::shared_ptr<void> copy = asset->type->clone(asset->record.get());
    ReadContext context{&GetResolver(), &result.unknownMembers};
    try {
        asset->type->read(copy.get(), json, context);
    } catch (const std::exception& e) {
        result.error = e.what();
        // The list may be half filled by the read that failed, and the members it names were not
        // what stopped the overwrite.
        result.unknownMembers.clear();
        return result;
    }
    // Assigns into the existing object instead of replacing the pointer: readers hold that object,
    // and `pathOf` finds it by its address.
    asset->type->assign(asset->record.get(), copy.get());
    result.applied = true;
    return result;
}

std::string ResourceManager::SerializeErased(std::type_index type, const void* record) {
    const auto found = GetState().typesByType.find(type);
    if (found == GetState().typesByType.end()) {
        throw std::logic_error("Cannot serialize " + TypeNameOf(type));
    }
    nlohmann::json json = found->second->write(record, WriteContext{&GetResolver()});
    // Adds the member that the loader needs to choose a record type, so the text can serve as a
    // settings file.
    nlohmann::json tagged = {{"$type", found->second->name}};
    tagged.update(json);
    return tagged.dump(2);
}

std::shared_ptr<void> ResourceManager::DeserializeErased(std::type_index type, std::string_view jsonText) {
    const auto found = GetState().typesByType.find(type);
    if (found == GetState().typesByType.end()) {
        throw std::logic_error("Cannot deserialize " + TypeNameOf(type));
    }
    nlohmann::json json;
    if (std::string error; !Engine::Serialization::TryParseJson(jsonText, json, error)) {
        throw std::runtime_error(error);
    }
    std::shared_ptr<void> record = found->second->create();
    // The caller names the type, so no "$type" member is required, and unknown members are not
    // collected. The new record enters no table, which is why `GetPathOf` gives an empty path for
    // it.
    ReadContext context{&GetResolver(), nullptr};
    found->second->read(record.get(), json, context);
    return record;
}

void ResourceManager::SetContentRoot(fs::path root) {
    State& state = GetState();
    // Records already loaded, failed paths and misses remembered by `Load` stay as they are under
    // the new root.
    state.root = std::move(root);
    state.hasRoot = true;
}

fs::path ResourceManager::GetContentRoot() {
    State& state = GetState();
    // A separate flag, because an empty path may have been set on purpose and must not start the
    // search.
    if (!state.hasRoot) {
        std::error_code error;
        // On Linux this link leads to the running program. If it cannot be read, a program name is
        // appended to the working directory, because `LocateContentRoot` drops the last part and
        // then starts from that directory.
        const fs::path executable = fs::read_symlink("/proc/self/exe", error);
        SetContentRoot(LocateContentRoot(error ? fs::current_path(error) / "kavo2" : executable));
    }
    return state.root;
}

fs::path ResourceManager::GetInstalledContentPath() {
    // The build defines it from its install folders (cmake/Install.cmake).
    return fs::path(KAVO2_INSTALLED_CONTENT_PATH);
}

fs::path ResourceManager::LocateContentRoot(const fs::path& executablePath) {
    std::error_code error;
    fs::path directory = executablePath.parent_path();
    // Normalising folds the "..": "/opt/bin" with "../share/games/kavo2" gives
    // "/opt/share/games/kavo2". A settings folder must be inside, so an unrelated folder at that
    // place is not taken for the content.
    if (const fs::path installed = (directory / GetInstalledContentPath()).lexically_normal();
        !directory.empty() && fs::is_directory(installed / "RemoteConfigSettings", error)) {
        return installed;
    }
    // Looks in the program's folder and up to three above it: for "/w/build/bin/kavo2" that is
    // "/w/build/bin", "/w/build", "/w" and "/".
    for (int level = 0; level < 4 && !directory.empty(); ++level) {
        if (fs::is_directory(directory / "content", error)) {
            return directory / "content";
        }
        // The file system's root is its own parent, so climbing further would repeat the same
        // check.
        if (directory == directory.parent_path()) {
            break;
        }
        directory = directory.parent_path();
    }
    // Returned without checking that it exists; a wrong folder shows up later as records that are
    // not found.
    return fs::path(KAVO2_SOURCE_CONTENT_DIR);
}

void ResourceManager::RegisterRecordType(RecordType type) {
    State& state = GetState();
    // Both tables are checked before either changes, so a refused type leaves no half
    // registration.
    if (state.typesByName.contains(type.name) || state.typesByType.contains(type.type)) {
        throw std::logic_error("Record type '" + type.name + "' is registered twice");
    }
    // Taken before the next line moves `type` into the table.
    const std::type_index index = type.type;
    auto [entry, inserted] = state.typesByName.emplace(type.name, std::move(type));
    state.typesByType.emplace(index, &entry->second);
}

bool ResourceManager::IsRecordTypeRegistered(std::string_view name) {
    const auto& types = GetState().typesByName;
    return types.find(std::string(name)) != types.end();
}

void ResourceManager::RegisterResolver(std::string_view kind, Resolver resolver) {
    auto& resolvers = GetState().resolvers;
    auto found = resolvers.find(kind);
    if (found == resolvers.end()) {
        found = resolvers.emplace(std::string(kind), std::vector<Resolver>{}).first;
    }
    using Function = bool (*)(std::string_view);
    // Function objects cannot be compared, but a plain function's address can be taken out and
    // matched. A lambda gives null here and is added each time.
    if (const Function* function = resolver.target<Function>()) {
        const bool known = std::any_of(found->second.begin(), found->second.end(), [&](const Resolver& r) {
            const Function* other = r.target<Function>();
            return other != nullptr && *other == *function;
        });
        if (known) return;
    }
    found->second.push_back(std::move(resolver));
}

bool ResourceManager::CanResolve(std::string_view kind, std::string_view path) {
    const auto& resolvers = GetState().resolvers;
    const auto found = resolvers.find(kind);
    if (found == resolvers.end()) {
        // An unknown kind counts as not resolvable, not as an error.
        return false;
    }
    return std::any_of(found->second.begin(), found->second.end(),
                       [&](const Resolver& r) { return r(path); });
}

bool ResourceManager::HasResolver(std::string_view kind) {
    // An entry for a kind is made only while a resolver is being added, so finding the entry is
    // enough.
    return GetState().resolvers.find(kind) != GetState().resolvers.end();
}

// Owns a full state and is handed out as const, so several threads can copy its tables at once.
class ResourceManager::Snapshot {
public:
    explicit Snapshot(State copied) : state(std::move(copied)) {}
    State state;
};

namespace {
/// A copy of `source` whose type pointers lead into its own type table (a plain copy's lead into
/// the source's).
State CopyOf(const State& source) {
    State copy = source;
    // The old pointer is followed to get the type's name, and the name then finds the entry in the
    // new table. The source must therefore still be alive here.
    for (auto& [index, type] : copy.typesByType) type = &copy.typesByName.at(type->name);
    for (auto& [path, asset] : copy.assets) asset.type = &copy.typesByName.at(asset.type->name);
    return copy;
}
}  // namespace

std::shared_ptr<const ResourceManager::Snapshot> ResourceManager::TakeSnapshot() {
    return std::make_shared<const Snapshot>(CopyOf(GetState()));
}

void ResourceManager::StartFrom(const Snapshot& snapshot) {
    State state = CopyOf(snapshot.state);
    // The records stay shared (only read), but each context counts its references on a count of
    // its own, which holds one on the snapshot's: players on many threads copying references to the
    // same settings would otherwise contend for one counter's cache line at every lookup.
    std::unordered_map<const void*, std::shared_ptr<void>> local;
    // One record can stand in both `resources` and `assets`. Going through `local` gives all its
    // places in this context the same new count instead of one count each.
    auto rehome = [&local](std::shared_ptr<void>& record) {
        // Nulls are the misses that `Load` remembered, and they stay misses in the new context.
        if (!record) return;
        auto& own = local[record.get()];
        // The new pointer keeps the same address, so `pathOf` remains right. Its deleter frees
        // nothing itself; it only holds `shared`, which is released with this context's last
        // reference, so the record lives on even if the snapshot goes first.
        if (!own) own = std::shared_ptr<void>(record.get(), [shared = record](void*) {});
        record = own;
    };
    for (auto& [type, records] : state.resources) {
        for (auto& [path, record] : records) rehome(record);
    }
    for (auto& [path, asset] : state.assets) rehome(asset.record);
    // Moving keeps the map's nodes, and the pointers into them.
    GetState() = std::move(state);
}

}  // namespace Mirefold::Kavo2::Meta

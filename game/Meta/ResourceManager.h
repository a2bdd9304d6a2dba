#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

namespace Mirefold::Engine::Serialization {
struct RecordType;
}

namespace Mirefold::Kavo2::Meta {

/// The resource cache over the content folder. Settings records are JSON files
/// `<content root>/<path>.json` holding a "$type" member and the record's fields; each is loaded
/// once per launch into one in-memory record that every reader shares (`Load`, `LoadDirect` and
/// `LoadAll` all hand out the same object, and a remote overwrite changes it for all of them).
/// Pictures, sounds, templates and materials are answered by resolvers (the game's are registered
/// by `GameResources`). The record types it can load are registered by the program that starts it
/// (`App::SettingsCatalogue`). The cache belongs to the current engine context: each context
/// starts with an empty one, nothing is removed from it, and it goes with its context.
class ResourceManager {
public:
    /// A copy of a context's cache for contexts on other threads to start from (`StartFrom`).
    class Snapshot;

    /// The kinds of non-record resources that resolvers can be registered for.
    static constexpr std::string_view Picture = "Picture";
    static constexpr std::string_view Sound = "Sound";
    static constexpr std::string_view Template = "Template";
    static constexpr std::string_view Material = "Material";

    /// Answers whether a resource path of one kind exists.
    using Resolver = std::function<bool(std::string_view path)>;

    /// What a remote overwrite did.
    struct OverwriteResult {
        bool applied = false;
        /// Why the record was left as it was (empty when applied).
        std::string error;
        /// Members of the text that match no field; ignored.
        std::vector<std::string> unknownMembers;
    };

    /// The record of type T at `resourceName` ("RemoteConfigSettings/StatSettings"), or null when
    /// there is none. The result is cached per type and path, a miss too: a path that found nothing
    /// stays null for the rest of the launch. Throws std::logic_error when the resource is a record
    /// of another type.
    template <class T>
    static std::shared_ptr<T> Load(const std::string& resourceName) {
        return std::static_pointer_cast<T>(LoadCached(typeid(T), resourceName));
    }

    /// The same record looked up afresh each time: a miss is not remembered. Throws
    /// std::logic_error when the resource is a record of another type.
    template <class T>
    static std::shared_ptr<T> LoadDirect(const std::string& resourceName) {
        return std::static_pointer_cast<T>(LoadTyped(typeid(T), resourceName));
    }

    /// Every record of type T in `folder` and its sub-folders, in order of path. Records of other
    /// types in the folder are skipped.
    template <class T>
    static std::vector<std::shared_ptr<T>> LoadAll(const std::string& folder) {
        std::vector<std::shared_ptr<T>> records;
        for (auto& record : LoadAllOfType(typeid(T), folder)) {
            records.push_back(std::static_pointer_cast<T>(record));
        }
        return records;
    }

    /// The resource paths of every record file in `folder` and its sub-folders, sorted.
    static std::vector<std::string> FindAssetPaths(const std::string& folder);
    /// The same under the content folder `root`, with no engine context needed (a program checks
    /// its content folder before it starts).
    static std::vector<std::string> FindAssetPaths(const std::filesystem::path& root,
                                                   const std::string& folder);
    /// The asset name of a path: its last part ("StatSettings" for "RemoteConfigSettings/StatSettings").
    static std::string GetAssetName(std::string_view resourcePath);
    /// The path an in-memory record was loaded from; empty when it was not loaded by path.
    static std::string GetPathOf(const void* record);
    /// The stored type name of the record at `resourcePath` ("StatSettings"); empty when there is
    /// no loadable record there.
    static std::string GetTypeNameAt(const std::string& resourcePath);

    /// Overwrites the fields that `jsonText` (a JSON object) names on the in-memory record at
    /// `resourcePath`. The text is applied to a copy that replaces the record's values only when
    /// all of it fits, so a bad text leaves the record exactly as it was.
    static OverwriteResult Overwrite(const std::string& resourcePath, std::string_view jsonText);

    /// `record` as JSON text with every serialized field; references as their paths.
    template <class T>
    static std::string Serialize(const T& record) {
        return SerializeErased(typeid(T), &record);
    }
    /// A fresh record of type T read from `jsonText` over its defaults, references resolved here.
    /// Throws std::runtime_error naming the field when the text does not fit.
    template <class T>
    static std::shared_ptr<T> Deserialize(std::string_view jsonText) {
        return std::static_pointer_cast<T>(DeserializeErased(typeid(T), jsonText));
    }

    /// Sets the content folder explicitly (`--content-dir`); later loads read from it.
    static void SetContentRoot(std::filesystem::path root);
    /// The content folder; found with `LocateContentRoot` from the running executable on first use.
    static std::filesystem::path GetContentRoot();
    /// The content folder of the program at `executablePath`: the installed one, at
    /// `GetInstalledContentPath()` from the program's folder (so a moved installation still finds
    /// it); else the first "content" folder next to the program or in one of its parent folders (a
    /// build tree); else the source tree's content folder that the build names.
    static std::filesystem::path LocateContentRoot(const std::filesystem::path& executablePath);
    /// Where an installation puts the content, relative to the programs' folder (for example
    /// "../share/games/kavo2"), as the build was configured.
    static std::filesystem::path GetInstalledContentPath();

    /// Makes records of this type loadable under its stored name; throws std::logic_error for a
    /// name or type registered twice.
    static void RegisterRecordType(Engine::Serialization::RecordType type);
    /// Whether a record type is registered under `name`.
    static bool IsRecordTypeRegistered(std::string_view name);

    /// Adds a resolver for a kind of resource; a path of that kind resolves when any accepts it.
    /// A plain function already registered for `kind` is not added again, so registering a
    /// system's resolvers twice changes nothing.
    static void RegisterResolver(std::string_view kind, Resolver resolver);
    /// Whether a registered resolver of `kind` accepts `path`.
    static bool CanResolve(std::string_view kind, std::string_view path);
    /// Whether any resolver is registered for `kind`.
    static bool HasResolver(std::string_view kind);

    /// What the current context's cache holds now: the content folder, the record types, the
    /// resolvers and every record loaded so far, all of it after the remote overrides that were
    /// applied. The records themselves are shared, not copied: the contexts that start from a
    /// snapshot, and this one, must only read them from then on (the balancing tool's players only
    /// read settings).
    static std::shared_ptr<const Snapshot> TakeSnapshot();
    /// Makes the current context's cache what `snapshot` holds (see `TakeSnapshot`). Safe to call
    /// from several threads at once with the same snapshot.
    static void StartFrom(const Snapshot& snapshot);

private:
    static std::shared_ptr<void> LoadCached(std::type_index type, const std::string& resourceName);
    static std::shared_ptr<void> LoadTyped(std::type_index type, const std::string& resourceName);
    static std::vector<std::shared_ptr<void>> LoadAllOfType(std::type_index type, const std::string& folder);
    static std::string SerializeErased(std::type_index type, const void* record);
    static std::shared_ptr<void> DeserializeErased(std::type_index type, std::string_view jsonText);
};

}  // namespace Mirefold::Kavo2::Meta

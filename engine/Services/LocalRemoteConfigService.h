#pragma once

#include "engine/Services/RemoteConfigService.h"

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Mirefold::Engine {

/// The remote configuration read from a local JSON file (`--remote-config FILE`, else
/// `remote_config.json` in the data folder): an object whose members are the keys; a string member
/// is its text value, any other member is served as its JSON text. No file means no source; a
/// file that is not such an object is logged and also means no source. Offline, the file is a
/// source that never arrives, as a fetch would never finish.
class LocalRemoteConfigService final : public RemoteConfigService {
public:
    /// The file this launch reads: `commandLineFile` when given, else `<dataDir>/remote_config.json`.
    static std::filesystem::path ChooseFile(const std::optional<std::filesystem::path>& commandLineFile,
                                            const std::filesystem::path& dataDir);

    /// Nothing is read until `Start`.
    explicit LocalRemoteConfigService(std::filesystem::path file, bool offline = false);

    /// Reads the file; when it holds a configuration, becomes ready and notifies the listeners.
    void Start();

    bool IsRemoteConfigReady() const override { return _ready; }
    bool HasRemoteConfigSource() const override { return _hasSource; }
    int AddUpdateListener(UpdateListener listener) override;
    void RemoveUpdateListener(int id) override;
    std::string GetString(std::string_view key, std::string_view defaultValue) const override;

private:
    std::filesystem::path _file;
    bool _offline;
    /// Until `Start` has looked, the file counts as a source that has not arrived yet.
    bool _hasSource = true;
    bool _ready = false;
    std::map<std::string, std::string, std::less<>> _values;
    std::vector<std::pair<int, UpdateListener>> _listeners;
    int _nextListenerId = 1;
};

}  // namespace Mirefold::Engine

#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace Mirefold::Engine {

/// The analytics service's remote configuration: text values by key that arrive once the service
/// has fetched them. Callbacks run on the frame thread.
class RemoteConfigService {
public:
    using UpdateListener = std::function<void()>;

    virtual ~RemoteConfigService() = default;

    /// Whether the remote configuration has arrived and `GetString` serves it.
    virtual bool IsRemoteConfigReady() const = 0;
    /// Whether a remote configuration can arrive at all in this launch; false when there is
    /// nothing to fetch from, so nobody needs to wait for it.
    virtual bool HasRemoteConfigSource() const = 0;
    /// Calls `listener` each time the remote configuration arrives or changes. Returns an id for
    /// `RemoveUpdateListener`; the listener must be removed before what it refers to dies.
    virtual int AddUpdateListener(UpdateListener listener) = 0;
    virtual void RemoveUpdateListener(int id) = 0;
    /// The text value of `key`, or `defaultValue` when the key is absent or nothing has arrived.
    virtual std::string GetString(std::string_view key, std::string_view defaultValue) const = 0;
};

}  // namespace Mirefold::Engine

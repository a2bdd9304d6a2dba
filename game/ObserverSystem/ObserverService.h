#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "ObserverSystem/IEventTracer.h"
#include "ObserverSystem/IObserverService.h"

namespace Mirefold::ObserverSystem {

/// The game's event bus (see `IObserverService`). It lives for the whole application, so
/// components subscribe and unsubscribe without asking whether it exists. A notification
/// allocates nothing once its identifier is subscribed: it shares the identifier's list and a
/// change made meanwhile copies the list instead of changing it under the running loop.
class ObserverService final : public IObserverService {
public:
    ObserverService() = default;
    ObserverService(const ObserverService&) = delete;
    ObserverService& operator=(const ObserverService&) = delete;
    ~ObserverService() override = default;

    void ClearHandlers(std::string_view identifier) override;
    void ClearAllHandlers() override;
    void UnsubscribeAll(const void* receiver) override;

    /// Whether the identifier has an entry (at least one handler, hence a signature).
    bool HasHandlers(std::string_view identifier) const;
    /// Number of subscriptions of the identifier; 0 without entry.
    std::size_t GetHandlerCount(std::string_view identifier) const;

    /// Installs the observer of every notification (null removes it); the bus shares its ownership.
    void SetTracer(std::shared_ptr<IEventTracer> tracer) { _tracer = std::move(tracer); }
    const std::shared_ptr<IEventTracer>& GetTracer() const { return _tracer; }

protected:
    void SubscribeHandler(std::string_view identifier, const Signature& signature, const void* handler) override;
    void UnsubscribeHandler(std::string_view identifier, const Signature& signature, const void* handler) override;
    HandlerListRef BeginNotify(std::string_view identifier, const Signature& signature,
                               const TraceArguments& arguments) override;

private:
    // Lets the map be searched with a string_view without building a std::string.
    struct IdentifierHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view identifier) const noexcept {
            return std::hash<std::string_view>{}(identifier);
        }
    };
    using Map = std::unordered_map<std::string, HandlerListRef, IdentifierHash, std::equal_to<>>;

    // The list of `entry`, first copied if a notification is running over it.
    static HandlerListBase& Writable(HandlerListRef& entry);
    void Trace(std::string_view identifier, const TraceArguments& arguments);

    Map _observers;
    std::shared_ptr<IEventTracer> _tracer;
};

}  // namespace Mirefold::ObserverSystem

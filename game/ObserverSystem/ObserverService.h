#pragma once

#include "Extensions/Singleton.h"
#include "ObserverSystem/IEventTracer.h"
#include "ObserverSystem/IObserverService.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

namespace Mirefold::ObserverSystem {

/// The game's event bus (see `IObserverService`). It lives for the whole application, so
/// components subscribe and unsubscribe without asking whether it exists. A notification
/// allocates nothing once its identifier is subscribed: it shares the identifier's list and a
/// change made meanwhile copies the list instead of changing it under the running loop.
/// A single-instance service (`ObserverService::instance`) that also works stand-alone.
class ObserverService final : public Extensions::Singleton<ObserverService>, public IObserverService {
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
    void SubscribeHandler(std::string_view identifier, const Signature& signature,
                          const void* handler) override;
    void UnsubscribeHandler(std::string_view identifier, const Signature& signature,
                            const void* handler) override;
    HandlerListRef BeginNotify(std::string_view identifier, const Signature& signature,
                               const TraceArguments& arguments) override;

private:
    // A key that keeps its hash: the map then never hashes a stored identifier again, and it is
    // searched with a string_view without building a std::string.
    struct Identifier {
        std::string text;
        std::size_t hash;
    };
    struct IdentifierHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const noexcept;
        std::size_t operator()(const Identifier& identifier) const noexcept { return identifier.hash; }
    };
    struct IdentifierEqual {
        using is_transparent = void;
        bool operator()(const Identifier& a, const Identifier& b) const noexcept { return a.text == b.text; }
        bool operator()(const Identifier& a, std::string_view b) const noexcept { return a.text == b; }
        bool operator()(std::string_view a, const Identifier& b) const noexcept { return a == b.text; }
    };
    using Map = std::unordered_map<Identifier, HandlerListRef, IdentifierHash, IdentifierEqual>;

    // The list of `entry`, first copied if a notification is running over it.
    static HandlerListBase& Writable(HandlerListRef& entry);
    void Trace(std::string_view identifier, const TraceArguments& arguments);

    Map _observers;
    std::shared_ptr<IEventTracer> _tracer;
};

}  // namespace Mirefold::ObserverSystem

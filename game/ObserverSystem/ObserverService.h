#pragma once

#include "Extensions/Singleton.h"
#include "ObserverSystem/EventId.h"
#include "ObserverSystem/IEventTracer.h"
#include "ObserverSystem/IObserverService.h"
#include "ObserverSystem/InvalidCastException.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <unordered_map>
#include <vector>

namespace Mirefold::ObserverSystem {

namespace Detail {

template <typename Payload, typename Offered>
inline constexpr bool SamePayload = std::is_same_v<Payload, Offered>;

}  // namespace Detail

/// The game's event bus (see `IObserverService`). It lives for the whole application, so
/// components subscribe and unsubscribe without asking whether it exists. A notification
/// allocates nothing once its identifier is subscribed: it shares the identifier's list and a
/// change made meanwhile copies the list instead of changing it under the running loop.
/// A single-instance service (`ObserverService::instance`) that also works stand-alone.
///
/// Besides the text identifiers of the interface (kept for composed identifiers such as an
/// economy id followed by "OnEconomy_BalanceChanged"), it takes the catalogue's typed ids
/// (`EventId<Ts...>`, see `ObserverEvent`): a handler or values of other types than the id's
/// payload do not compile, and the id finds its entry through a table by slot instead of hashing
/// its text. Both forms reach the same entries: "Input" and `ObserverEvent::Input` are one event.
class ObserverService final : public Extensions::Singleton<ObserverService>, public IObserverService {
public:
    ObserverService() = default;
    ObserverService(const ObserverService&) = delete;
    ObserverService& operator=(const ObserverService&) = delete;
    ~ObserverService() override = default;

    using IObserverService::Notify;
    using IObserverService::Subscribe;
    using IObserverService::Unsubscribe;

    /// Subscribes the member function `Candidate` of `receiver` to `event`; its parameters must
    /// be the event's payload types (values or const references).
    template <auto Candidate, typename Receiver, typename... Ts>
    Engine::Connection Subscribe(const EventId<Ts...>& event, Receiver* receiver) {
        static_assert(Detail::SamePayload<Handler<Ts...>, HandlerFor<Candidate>>,
                      "Subscribe: the handler's parameters are not the payload types of the event");
        if constexpr (Detail::SamePayload<Handler<Ts...>, HandlerFor<Candidate>>) {
            return Subscribe(event, Handler<Ts...>::template Create<Candidate>(receiver));
        } else {
            return {};
        }
    }

    /// Subscribes the free or static function `Candidate` to `event`.
    template <auto Candidate, typename... Ts>
    Engine::Connection Subscribe(const EventId<Ts...>& event) {
        static_assert(Detail::SamePayload<Handler<Ts...>, HandlerFor<Candidate>>,
                      "Subscribe: the handler's parameters are not the payload types of the event");
        if constexpr (Detail::SamePayload<Handler<Ts...>, HandlerFor<Candidate>>) {
            return Subscribe(event, Handler<Ts...>::template Create<Candidate>());
        } else {
            return {};
        }
    }

    /// Subscribes a handler built beforehand; it must be a `Handler` of the event's payload.
    template <typename... Ts, typename... Hs>
    Engine::Connection Subscribe(const EventId<Ts...>& event, const Handler<Hs...>& handler) {
        static_assert(Detail::SamePayload<Handler<Ts...>, Handler<Hs...>>,
                      "Subscribe: the handler's parameters are not the payload types of the event");
        return SubscribeOn(ChannelOf(event), event.GetText(), signatureOf<Hs...>, &handler);
    }

    /// Unsubscribes the member function `Candidate` of `receiver` from `event`.
    template <auto Candidate, typename Receiver, typename... Ts>
    void Unsubscribe(const EventId<Ts...>& event, Receiver* receiver) {
        static_assert(Detail::SamePayload<Handler<Ts...>, HandlerFor<Candidate>>,
                      "Unsubscribe: the handler's parameters are not the payload types of the event");
        if constexpr (Detail::SamePayload<Handler<Ts...>, HandlerFor<Candidate>>)
            Unsubscribe(event, Handler<Ts...>::template Create<Candidate>(receiver));
    }

    /// Unsubscribes the free or static function `Candidate` from `event`.
    template <auto Candidate, typename... Ts>
    void Unsubscribe(const EventId<Ts...>& event) {
        static_assert(Detail::SamePayload<Handler<Ts...>, HandlerFor<Candidate>>,
                      "Unsubscribe: the handler's parameters are not the payload types of the event");
        if constexpr (Detail::SamePayload<Handler<Ts...>, HandlerFor<Candidate>>)
            Unsubscribe(event, Handler<Ts...>::template Create<Candidate>());
    }

    /// Unsubscribes a handler equal to `handler` from `event`.
    template <typename... Ts, typename... Hs>
    void Unsubscribe(const EventId<Ts...>& event, const Handler<Hs...>& handler) {
        static_assert(Detail::SamePayload<Handler<Ts...>, Handler<Hs...>>,
                      "Unsubscribe: the handler's parameters are not the payload types of the event");
        UnsubscribeFrom(ChannelOf(event), event.GetText(), signatureOf<Hs...>, &handler);
    }

    /// Calls every handler of `event` with `values`, which must be of the event's payload types
    /// (as `SignatureType` sees them: a literal is a `std::string`, an `int` no enumeration).
    /// Otherwise as the interface's `Notify`, with the entry found by the id's slot.
    template <typename... Ts, typename... Args>
    void Notify(const EventId<Ts...>& event, Args&&... values) {
        static_assert(Detail::SamePayload<std::tuple<Ts...>, std::tuple<SignatureType<Args>...>>,
                      "Notify: the values are not the payload types of the event");
        if constexpr (Detail::SamePayload<std::tuple<Ts...>, std::tuple<SignatureType<Args>...>>)
            Dispatch<Ts...>(event, AsArgument<Ts>(std::forward<Args>(values))...);
    }

    /// Whether notifying `event` now would reach anyone (a handler or the tracer): a sender may
    /// skip making values nobody receives.
    template <typename... Ts>
    bool IsHeard(const EventId<Ts...>& event) {
        return _tracer != nullptr || static_cast<bool>(ChannelOf(event).list);
    }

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
    Engine::Connection SubscribeHandler(std::string_view identifier, const Signature& signature,
                                        const void* handler) override;
    void UnsubscribeHandler(std::string_view identifier, const Signature& signature,
                            const void* handler) override;
    HandlerListRef BeginNotify(std::string_view identifier, const Signature& signature,
                               const TraceArguments& arguments) override;

private:
    // What an identifier has once it was subscribed or notified by a typed id: its handlers (no
    // list: no entry, no signature). Channels are never removed, so a slot's pointer stays valid.
    struct Channel {
        HandlerListRef list;
    };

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
    // Node-based: a channel keeps its address while the map grows.
    using Map = std::unordered_map<Identifier, Channel, IdentifierHash, IdentifierEqual>;

    template <typename... Ts>
    Channel& ChannelOf(const EventId<Ts...>& event) {
        const std::uint32_t slot = event.GetSlot();
        if (slot < _slots.size() && _slots[slot] != nullptr) [[likely]]
            return *_slots[slot];
        return ResolveSlot(slot, event.GetText());
    }

    template <typename... Ts>
    void Dispatch(const EventId<Ts...>& event, const Ts&... values) {
        Channel& channel = ChannelOf(event);
        if (!channel.list) {
            if (_tracer) [[unlikely]]
                TraceValues<Ts...>(event.GetText(), values...);
            return;
        }
        if (&channel.list->signature != &signatureOf<Ts...>) [[unlikely]]
            throw InvalidCastException();
        // Shared with the channel: while this reference lives nobody changes the list in place.
        const HandlerListRef list = channel.list;
        if (_tracer) [[unlikely]]
            TraceValues<Ts...>(event.GetText(), values...);
        for (const auto& handler : static_cast<const HandlerList<Ts...>&>(*list).handlers) handler(values...);
    }

    template <typename... Ts>
    void TraceValues(std::string_view identifier, const Ts&... values) {
        const std::tuple<const Ts&...> tuple(values...);
        Trace(identifier, TraceArguments{&AppendArguments<Ts...>, &tuple});
    }

    Channel& ResolveSlot(std::uint32_t slot, std::string_view identifier);
    Channel& FindOrAddChannel(std::string_view identifier);
    Channel* FindChannel(std::string_view identifier);
    const Channel* FindChannel(std::string_view identifier) const;
    Engine::Connection SubscribeOn(Channel& channel, std::string_view identifier, const Signature& signature,
                                   const void* handler);
    void UnsubscribeFrom(Channel& channel, std::string_view identifier, const Signature& signature,
                         const void* handler);
    static void EndConnection(void* bus, void* channel, std::uint64_t id);
    // The list of `channel`, first copied if a notification is running over it.
    static HandlerListBase& Writable(HandlerListRef& list);
    void Trace(std::string_view identifier, const TraceArguments& arguments);

    Map _observers;
    std::vector<Channel*> _slots;  // by `EventId` slot; null until the id is first used here
    std::uint64_t _lastSubscriptionId = 0;
    std::shared_ptr<IEventTracer> _tracer;
    // Connections hold it weakly: released after the bus is gone, they do nothing. Last, so it
    // is the first member to go.
    std::shared_ptr<char> _life = std::make_shared<char>();
};

}  // namespace Mirefold::ObserverSystem

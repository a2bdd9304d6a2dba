#pragma once

#include "ObserverSystem/Handler.h"

#include <atomic>
#include <cstdint>
#include <string_view>

namespace Mirefold::ObserverSystem {

namespace Detail {
/// The next slot to give, shared by every payload type.
inline std::atomic<std::uint32_t> nextEventSlot{1};
}  // namespace Detail

/// A catalogued event: its identifier and, in its type, the payload it carries. The bus's
/// operations taking one check at compile time that a handler's parameters, or a notification's
/// values, are exactly these types (as `SignatureType` sees them): a wrong payload does not
/// compile. It reads as its identifier wherever a text is wanted (traces, composed identifiers);
/// the bus resolves its entry by the id's slot once, not by its text on every notification.
/// Declared once, in `ObserverEvent`, for the program's whole run:
///     static inline constinit EventId<int> Input{"Input"};
template <typename... Ts>
requires ValidSignature<Ts...>
class EventId {
public:
    constexpr explicit EventId(std::string_view text) : _text(text) {}
    /// A copy names the same event (and keeps the slot already given).
    EventId(const EventId& other) : _text(other._text), _slot(other._slot.load(std::memory_order_relaxed)) {}
    EventId& operator=(const EventId&) = delete;

    constexpr std::string_view GetText() const { return _text; }
    constexpr operator std::string_view() const { return _text; }
    friend bool operator==(const EventId& event, std::string_view text) { return event._text == text; }

    /// A small number naming this id in every bus (from 1), given on first use; a bus keeps its
    /// entries in a table by slot.
    std::uint32_t GetSlot() const {
        const std::uint32_t slot = _slot.load(std::memory_order_relaxed);
        return slot != 0 ? slot : TakeSlot();
    }

private:
    std::uint32_t TakeSlot() const {
        const std::uint32_t offered = Detail::nextEventSlot.fetch_add(1, std::memory_order_relaxed);
        std::uint32_t expected = 0;
        // Two threads may ask at once: the first offer taken stands, the other number is unused.
        return _slot.compare_exchange_strong(expected, offered, std::memory_order_relaxed) ? offered
                                                                                           : expected;
    }

    std::string_view _text;
    mutable std::atomic<std::uint32_t> _slot{0};
};

namespace Detail {

template <typename T>
struct IsEventId : std::false_type {};
template <typename... Ts>
struct IsEventId<EventId<Ts...>> : std::true_type {};

}  // namespace Detail

/// `T` (without cv and reference) is an `EventId`.
template <typename T>
concept TypedEvent = Detail::IsEventId<std::remove_cvref_t<T>>::value;

}  // namespace Mirefold::ObserverSystem

/*
 * Keeps one channel per text identifier, each holding a reference-counted handler list, and adds,
 * removes and hands out handlers through it. The first subscription fixes the signature that later
 * ones must match, and a list that becomes empty is dropped together with that signature. Removals
 * and additions to an existing list go through `Writable`, so a notification still holding the
 * list keeps running over an unchanged one. Text and typed ids meet in the same map; typed ids
 * merely remember the channel's address in `_slots`.
 */
#include "ObserverSystem/ObserverService.h"

#include "ObserverSystem/IncompatibleDelegateException.h"
#include "ObserverSystem/InvalidCastException.h"

#include <cstdint>
#include <cstring>

namespace Mirefold::ObserverSystem {
namespace {

constexpr std::string_view SubscribingWord = "subscribing for";
constexpr std::string_view UnsubscribingWord = "unsubscribing from";

// Signatures are compared by address, not by content, so a handler type must be represented by one
// single `Signature` object. The names serve only the exception's message.
void CheckSignature(std::string_view operation, std::string_view identifier, const Signature& existing,
                    const Signature& offered) {
    if (&existing == &offered) return;
    throw IncompatibleDelegateException(operation, identifier, existing.GetName(), offered.GetName());
}

}  // namespace

// Identifiers are short ASCII names: eight bytes per multiply is plenty, and several times
// cheaper than the library's byte-wise hash.
std::size_t ObserverService::IdentifierHash::operator()(std::string_view text) const noexcept {
    constexpr std::uint64_t Multiplier = 0x9E3779B97F4A7C15ull;
    // Seeding with the length separates texts whose tail words are equal: "a" and "aa" both give
    // three equal bytes below.
    std::uint64_t hash = text.size() * Multiplier;
    const char* at = text.data();
    std::size_t left = text.size();
    for (; left >= 8; at += 8, left -= 8) {
        std::uint64_t word;
        // Copying with memcpy avoids an unaligned read, since the text may start at any address.
        std::memcpy(&word, at, 8);
        hash = (hash ^ word) * Multiplier;
        hash ^= hash >> 29;
    }
    if (left > 0) {
        // The last bytes are read in whole words, overlapping what was hashed already.
        std::uint64_t word = 0;
        // With 19 bytes the loop takes 0 to 15 and leaves 3; this reads bytes 11 to 18, so 11 to
        // 15 are hashed twice.
        if (text.size() >= 8) {
            std::memcpy(&word, text.data() + text.size() - 8, 8);
        } else if (left >= 4) {
            // For 4 to 7 bytes two halves cover the text: with 6 bytes they are 0 to 3 and 2 to 5.
            std::uint32_t low = 0;
            std::uint32_t high = 0;
            std::memcpy(&low, at, 4);
            std::memcpy(&high, at + left - 4, 4);
            word = low | (std::uint64_t{high} << 32);
        } else {
            const auto byte = [at](std::size_t i) {
                return std::uint64_t{static_cast<unsigned char>(at[i])};
            };
            // For 1 to 3 bytes the first, middle and last are taken: length 2 reads bytes 0, 1, 1.
            // No read goes past the text.
            word = byte(0) | (byte(left / 2) << 8) | (byte(left - 1) << 16);
        }
        hash = (hash ^ word) * Multiplier;
    }
    hash ^= hash >> 32;
    hash *= 0xC4CEB9FE1A85EC53ull;
    hash ^= hash >> 29;
    return static_cast<std::size_t>(hash);
}

HandlerListBase& ObserverService::Writable(HandlerListRef& list) {
    // The replaced list lives on through the other holders' references. References or pointers
    // into the old list must not be used for the change.
    if (list.IsShared()) list = HandlerListRef(list->Clone());
    return *list;
}

ObserverService::Channel& ObserverService::FindOrAddChannel(std::string_view identifier) {
    auto found = _observers.find(identifier);
    if (found != _observers.end()) return found->second;
    // Only a miss builds a string; the hash is stored in the key for later use by the map.
    return _observers.emplace(Identifier{std::string(identifier), IdentifierHash{}(identifier)}, Channel{})
        .first->second;
}

ObserverService::Channel* ObserverService::FindChannel(std::string_view identifier) {
    auto found = _observers.find(identifier);
    return found == _observers.end() ? nullptr : &found->second;
}

const ObserverService::Channel* ObserverService::FindChannel(std::string_view identifier) const {
    auto found = _observers.find(identifier);
    return found == _observers.end() ? nullptr : &found->second;
}

ObserverService::Channel& ObserverService::ResolveSlot(std::uint32_t slot, std::string_view identifier) {
    Channel& channel = FindOrAddChannel(identifier);
    // Skipped slots stay null until their own ids are resolved: slot 5 with two entries grows the
    // table to six.
    if (slot >= _slots.size()) _slots.resize(slot + 1, nullptr);
    _slots[slot] = &channel;
    return channel;
}

Engine::Connection ObserverService::SubscribeOn(Channel& channel, std::string_view identifier,
                                                const Signature& signature, const void* handler) {
    // Ids start at 1 and are not reused, so a connection can name exactly its own subscription
    // even if the same handler was added twice.
    const std::uint64_t id = ++_lastSubscriptionId;
    if (!channel.list) {
        // No entry: no type check, the handler's signature becomes the identifier's.
        HandlerListRef list(signature.CreateList());
        // Filled before it is stored: if appending throws, the channel still has no list and no
        // signature.
        list->Append(handler, id);
        channel.list = std::move(list);
    } else {
        // Checked before anything is copied or appended, because `handler` is an untyped pointer
        // and the signature alone tells its type.
        CheckSignature(SubscribingWord, identifier, channel.list->signature, signature);
        Writable(channel.list).Append(handler, id);
    }
    return Engine::Connection(_life, this, &EndConnection, &channel, id);
}

void ObserverService::UnsubscribeFrom(Channel& channel, std::string_view identifier,
                                      const Signature& signature, const void* handler) {
    if (!channel.list) return;
    CheckSignature(UnsubscribingWord, identifier, channel.list->signature, signature);
    // Removes at most one entry per call. The index is found before a possible copy, so `Clone`
    // must keep the order of the entries.
    const std::ptrdiff_t index = channel.list->FindLast(handler);
    if (index < 0) return;
    HandlerListBase& list = Writable(channel.list);
    list.EraseAt(static_cast<std::size_t>(index));
    // Dropping the list frees the identifier for another signature; `list` must not be used
    // afterwards.
    if (list.GetCount() == 0) channel.list = {};
}

// Receives the channel that `SubscribeOn` put into the connection. Searching by id protects newer
// subscriptions: if id 3 was cleared and the same handler returned as id 4, ending 3 leaves 4
// alone.
void ObserverService::EndConnection(void* bus, void* entry, std::uint64_t id) {
    (void)bus;
    Channel& channel = *static_cast<Channel*>(entry);
    if (!channel.list) return;
    const std::ptrdiff_t index = channel.list->FindId(id);
    if (index < 0) return;  // unsubscribed or cleared meanwhile
    HandlerListBase& list = Writable(channel.list);
    list.EraseAt(static_cast<std::size_t>(index));
    if (list.GetCount() == 0) channel.list = {};
}

Engine::Connection ObserverService::SubscribeHandler(std::string_view identifier, const Signature& signature,
                                                     const void* handler) {
    return SubscribeOn(FindOrAddChannel(identifier), identifier, signature, handler);
}

void ObserverService::UnsubscribeHandler(std::string_view identifier, const Signature& signature,
                                         const void* handler) {
    if (Channel* channel = FindChannel(identifier)) UnsubscribeFrom(*channel, identifier, signature, handler);
}

HandlerListRef ObserverService::BeginNotify(std::string_view identifier, const Signature& signature,
                                            const TraceArguments& arguments) {
    const Channel* channel = FindChannel(identifier);
    // Without a list there is no signature to check, yet the tracer still hears of the
    // notification.
    if (!channel || !channel->list) {
        if (_tracer) [[unlikely]]
            Trace(identifier, arguments);
        return {};
    }
    if (&channel->list->signature != &signature) throw InvalidCastException();
    // Taken before tracing, so a tracer that subscribes or clears handlers does not alter the list
    // this notification runs over.
    HandlerListRef list = channel->list;
    if (_tracer) [[unlikely]]
        Trace(identifier, arguments);
    return list;
}

// Callers test `_tracer` first; it is dereferenced here without a check.
void ObserverService::Trace(std::string_view identifier, const TraceArguments& arguments) {
    std::string json;
    arguments.Append(json, arguments.values);
    // The tracer may replace itself; keep it alive for its own call.
    const std::shared_ptr<IEventTracer> tracer = _tracer;
    tracer->OnNotify(identifier, json);
}

void ObserverService::ClearHandlers(std::string_view identifier) {
    // Only the list goes. The channel must stay, since `_slots` and connections hold its address.
    if (Channel* channel = FindChannel(identifier)) channel->list = {};
}

void ObserverService::ClearAllHandlers() {
    for (auto& [identifier, channel] : _observers) channel.list = {};
}

void ObserverService::UnsubscribeAll(const void* receiver) {
    if (receiver == nullptr) return;
    for (auto& [identifier, channel] : _observers) {
        // Testing first avoids copying a shared list in which nothing would be erased.
        if (!channel.list || !channel.list->HasReceiver(receiver)) continue;
        HandlerListBase& list = Writable(channel.list);
        list.EraseReceiver(receiver);
        if (list.GetCount() == 0) channel.list = {};
    }
}

bool ObserverService::HasHandlers(std::string_view identifier) const {
    const Channel* channel = FindChannel(identifier);
    // A channel may outlast its handlers, so finding one is not enough.
    return channel && channel->list;
}

std::size_t ObserverService::GetHandlerCount(std::string_view identifier) const {
    const Channel* channel = FindChannel(identifier);
    return channel && channel->list ? channel->list->GetCount() : 0;
}

}  // namespace Mirefold::ObserverSystem

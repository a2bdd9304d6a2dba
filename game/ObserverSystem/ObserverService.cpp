#include "ObserverSystem/ObserverService.h"

#include "ObserverSystem/IncompatibleDelegateException.h"
#include "ObserverSystem/InvalidCastException.h"

#include <cstdint>
#include <cstring>

namespace Mirefold::ObserverSystem {
namespace {

constexpr std::string_view SubscribingWord = "subscribing for";
constexpr std::string_view UnsubscribingWord = "unsubscribing from";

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
    std::uint64_t hash = text.size() * Multiplier;
    const char* at = text.data();
    std::size_t left = text.size();
    for (; left >= 8; at += 8, left -= 8) {
        std::uint64_t word;
        std::memcpy(&word, at, 8);
        hash = (hash ^ word) * Multiplier;
        hash ^= hash >> 29;
    }
    if (left > 0) {
        // The last bytes are read in whole words, overlapping what was hashed already.
        std::uint64_t word = 0;
        if (text.size() >= 8) {
            std::memcpy(&word, text.data() + text.size() - 8, 8);
        } else if (left >= 4) {
            std::uint32_t low = 0;
            std::uint32_t high = 0;
            std::memcpy(&low, at, 4);
            std::memcpy(&high, at + left - 4, 4);
            word = low | (std::uint64_t{high} << 32);
        } else {
            const auto byte = [at](std::size_t i) {
                return std::uint64_t{static_cast<unsigned char>(at[i])};
            };
            word = byte(0) | (byte(left / 2) << 8) | (byte(left - 1) << 16);
        }
        hash = (hash ^ word) * Multiplier;
    }
    hash ^= hash >> 32;
    hash *= 0xC4CEB9FE1A85EC53ull;
    hash ^= hash >> 29;
    return static_cast<std::size_t>(hash);
}

HandlerListBase& ObserverService::Writable(HandlerListRef& entry) {
    if (entry.IsShared()) entry = HandlerListRef(entry->Clone());
    return *entry;
}

void ObserverService::SubscribeHandler(std::string_view identifier, const Signature& signature,
                                       const void* handler) {
    auto found = _observers.find(identifier);
    if (found == _observers.end()) {
        HandlerListRef list(signature.CreateList());
        list->Append(handler);
        _observers.emplace(Identifier{std::string(identifier), IdentifierHash{}(identifier)},
                           std::move(list));
        return;
    }
    CheckSignature(SubscribingWord, identifier, found->second->signature, signature);
    Writable(found->second).Append(handler);
}

void ObserverService::UnsubscribeHandler(std::string_view identifier, const Signature& signature,
                                         const void* handler) {
    auto found = _observers.find(identifier);
    if (found == _observers.end()) return;
    CheckSignature(UnsubscribingWord, identifier, found->second->signature, signature);
    const std::ptrdiff_t index = found->second->FindLast(handler);
    if (index < 0) return;
    HandlerListBase& list = Writable(found->second);
    list.EraseAt(static_cast<std::size_t>(index));
    if (list.GetCount() == 0) _observers.erase(found);
}

HandlerListRef ObserverService::BeginNotify(std::string_view identifier, const Signature& signature,
                                            const TraceArguments& arguments) {
    auto found = _observers.find(identifier);
    if (found == _observers.end()) {
        if (_tracer) [[unlikely]]
            Trace(identifier, arguments);
        return {};
    }
    if (&found->second->signature != &signature) throw InvalidCastException();
    HandlerListRef list = found->second;
    if (_tracer) [[unlikely]]
        Trace(identifier, arguments);
    return list;
}

void ObserverService::Trace(std::string_view identifier, const TraceArguments& arguments) {
    std::string json;
    arguments.Append(json, arguments.values);
    // The tracer may replace itself; keep it alive for its own call.
    const std::shared_ptr<IEventTracer> tracer = _tracer;
    tracer->OnNotify(identifier, json);
}

void ObserverService::ClearHandlers(std::string_view identifier) {
    auto found = _observers.find(identifier);
    if (found != _observers.end()) _observers.erase(found);
}

void ObserverService::ClearAllHandlers() {
    _observers.clear();
}

void ObserverService::UnsubscribeAll(const void* receiver) {
    if (receiver == nullptr) return;
    for (auto it = _observers.begin(); it != _observers.end();) {
        if (!it->second->HasReceiver(receiver)) {
            ++it;
            continue;
        }
        HandlerListBase& list = Writable(it->second);
        list.EraseReceiver(receiver);
        it = list.GetCount() == 0 ? _observers.erase(it) : std::next(it);
    }
}

bool ObserverService::HasHandlers(std::string_view identifier) const {
    return _observers.contains(identifier);
}

std::size_t ObserverService::GetHandlerCount(std::string_view identifier) const {
    auto found = _observers.find(identifier);
    return found == _observers.end() ? 0 : found->second->GetCount();
}

}  // namespace Mirefold::ObserverSystem

#pragma once

// A recorder of the event bus for tests: install it with `ObserverService::SetTracer`.

#include "ObserverSystem/IEventTracer.h"
#include "engine/Core/Time.h"

#include <string>
#include <string_view>
#include <vector>

namespace Mirefold::Kavo2::Testing {

/// Every notification of the bus, in order, as the identifier and its arguments in JSON.
class EventLog final : public ObserverSystem::IEventTracer {
public:
    struct Entry {
        std::string identifier;
        std::string arguments;
        /// The frame it was notified in.
        int frame = 0;
    };

    void OnNotify(std::string_view identifier, std::string_view arguments) override {
        entries.push_back({std::string(identifier), std::string(arguments), Engine::Time::GetFrameCount()});
    }

    /// "identifier[arguments]" of every notification, in order.
    std::vector<std::string> Lines() const {
        std::vector<std::string> lines;
        for (const Entry& entry : entries) lines.push_back(entry.identifier + entry.arguments);
        return lines;
    }
    /// The arguments of every notification of `identifier`, in order.
    std::vector<std::string> ArgumentsOf(std::string_view identifier) const {
        std::vector<std::string> arguments;
        for (const Entry& entry : entries) {
            if (entry.identifier == identifier) arguments.push_back(entry.arguments);
        }
        return arguments;
    }
    int Count(std::string_view identifier) const { return static_cast<int>(ArgumentsOf(identifier).size()); }
    /// Every notification of `identifier`, in order.
    std::vector<Entry> EntriesOf(std::string_view identifier) const {
        std::vector<Entry> found;
        for (const Entry& entry : entries) {
            if (entry.identifier == identifier) found.push_back(entry);
        }
        return found;
    }
    void Clear() { entries.clear(); }

    std::vector<Entry> entries;
};

}  // namespace Mirefold::Kavo2::Testing

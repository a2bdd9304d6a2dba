#pragma once

// A source of registrations for the engine's connection tests: it hands out connections and
// records which registrations are live and in what order they ended.

#include "engine/Core/Connection.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Mirefold::Engine::Testing {

class FakeConnectionSource {
public:
    Connection Register(std::string name) {
        const std::uint64_t id = ++_lastId;
        live[id] = std::move(name);
        return Connection(_life, this, &End, nullptr, id);
    }
    bool IsLive(const std::string& name) const {
        for (const auto& [id, registered] : live) {
            if (registered == name) return true;
        }
        return false;
    }

    std::map<std::uint64_t, std::string> live;
    std::vector<std::string> ended;

private:
    static void End(void* source, void*, std::uint64_t id) {
        auto& self = *static_cast<FakeConnectionSource*>(source);
        const auto found = self.live.find(id);
        if (found == self.live.end()) return;
        self.ended.push_back(found->second);
        self.live.erase(found);
    }

    std::uint64_t _lastId = 0;
    std::shared_ptr<char> _life = std::make_shared<char>();
};

}  // namespace Mirefold::Engine::Testing

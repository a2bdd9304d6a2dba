#pragma once

// Stand-in until the save system lands: the table of loaded records by type.

#include "Meta/Savables/Savable.h"

#include <map>
#include <memory>
#include <typeindex>

namespace Mirefold::Kavo2::Meta {

/// The loaded records (stand-in).
class SaveLoadManager {
public:
    template <class T>
    static T* GetSavable() {
        const auto found = Table().find(typeid(T));
        return found == Table().end() ? nullptr : static_cast<T*>(found->second.get());
    }
    template <class T>
    static T& Add(std::shared_ptr<T> record) {
        T& result = *record;
        Table()[typeid(T)] = std::move(record);
        return result;
    }
    static void Clear() { Table().clear(); }

private:
    static std::map<std::type_index, std::shared_ptr<Savables::Savable>>& Table() {
        static std::map<std::type_index, std::shared_ptr<Savables::Savable>> table;
        return table;
    }
};

}  // namespace Mirefold::Kavo2::Meta

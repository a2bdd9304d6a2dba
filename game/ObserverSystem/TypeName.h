#pragma once

#include <string>
#include <typeinfo>

namespace Mirefold::ObserverSystem {

/// The readable name of a `std::type_info`: demangled, without "class "/"struct " noise and with
/// the standard strings written `std::string` and `std::string_view`.
std::string ReadableTypeName(const std::type_info& type);

/// Customisation point for the name of `T` in messages; specialise `Get` for a nicer name.
template <typename T>
struct TypeNameOf {
    static std::string Get() { return ReadableTypeName(typeid(T)); }
};

/// The name of `T` in messages: "bool", "int", "std::string", "Mirefold::Engine::Vector3".
template <typename T>
std::string TypeName() {
    return TypeNameOf<T>::Get();
}

/// The name of the handler type of a signature: "Handler<>", "Handler<int, std::string>".
template <typename... Ts>
std::string HandlerTypeName() {
    std::string name = "Handler<";
    bool first = true;
    ((name += first ? "" : ", ", name += TypeName<Ts>(), first = false), ...);
    name += '>';
    return name;
}

}  // namespace Mirefold::ObserverSystem

/*
 * Turns a `std::type_info` into a name fit for messages by demangling it where the ABI header
 * exists and then shortening the standard string types.
 */
#include "ObserverSystem/TypeName.h"

#include <cstdlib>
#include <memory>
#include <string_view>
#if __has_include(<cxxabi.h>)
#include <cxxabi.h>
#define KAVO2_HAVE_CXXABI 1
#endif

namespace Mirefold::ObserverSystem {
namespace {

std::string Demangle(const char* name) {
#ifdef KAVO2_HAVE_CXXABI
    int status = 0;
    // `__cxa_demangle` returns a malloc'ed buffer, hence `free` as the deleter. On failure the raw
    // name is returned instead.
    std::unique_ptr<char, decltype(&std::free)> demangled(
        abi::__cxa_demangle(name, nullptr, nullptr, &status), &std::free);
    if (status == 0 && demangled) return demangled.get();
#endif
    return name;
}

void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
    // The search resumes behind the inserted text, so a replacement is not scanned again. `from`
    // must not be empty.
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
}

}  // namespace

std::string ReadableTypeName(const std::type_info& type) {
    std::string name = Demangle(type.name());
    // Longest forms first: the string's own name contains the traits' name.
    ReplaceAll(name, "std::__cxx11::basic_string<char, std::char_traits<char>, std::allocator<char> >",
               "std::string");
    ReplaceAll(name, "std::basic_string<char, std::char_traits<char>, std::allocator<char> >", "std::string");
    ReplaceAll(name, "std::basic_string_view<char, std::char_traits<char> >", "std::string_view");
    // Catches other types in that inline namespace, such as `std::__cxx11::list`.
    ReplaceAll(name, "std::__cxx11::", "std::");
#ifndef KAVO2_HAVE_CXXABI
    // Compilers without a demangler name types like "class Foo".
    ReplaceAll(name, "class ", "");
    // Matches inside template arguments too: "Box<struct Foo>" becomes "Box<Foo>".
    ReplaceAll(name, "struct ", "");
    ReplaceAll(name, "enum ", "");
#endif
    return name;
}

}  // namespace Mirefold::ObserverSystem

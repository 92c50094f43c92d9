/*
 * Ends the program when an empty Ref is dereferenced: the type_info overload makes a readable type
 * name and passes it to the other, which prints it and aborts.
 */
#include "engine/core/ref.h"

#include <cxxabi.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace engine::detail {

void RefDereferenceFailed(std::string_view typeName, bool hadTarget) {
  // The precision bounds the print, as a string_view need not end in a null.
  std::fprintf(stderr, "Ref<%.*s>: %s\n", static_cast<int>(typeName.size()), typeName.data(),
               hadTarget ? "target destroyed" : "empty");
  std::fflush(stderr);
  std::abort();
}

void RefDereferenceFailed(const std::type_info& type, bool hadTarget) {
  int status = 0;
  // __cxa_demangle returns a malloc'd buffer, hence free as the deleter.
  std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                   std::free);
  std::string name = status == 0 && demangled ? demangled.get() : type.name();
  // Without namespaces, as the game's own types are named elsewhere.
  if (const size_t colon = name.rfind("::"); colon != std::string::npos && name.find('<') == std::string::npos)
    name.erase(0, colon + 2);
  RefDereferenceFailed(name, hadTarget);
}

}  // namespace engine::detail

/*
 * Turns a type's mangled name into the bare class name with which Singleton names an object it
 * creates.
 */
#include "platform/singleton.hpp"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace ff {

std::string demangledName(const std::type_info& type) {
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
  // When demangling fails, the raw name is used instead.
  std::string full = status == 0 && name ? name.get() : type.name();
  // The bare class name, without namespaces.
  const auto colon = full.rfind("::");
  return colon == std::string::npos ? full : full.substr(colon + 2);
}

}  // namespace ff

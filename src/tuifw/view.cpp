/*
 * Gives the dynamic type name of a view, demangled through the C++ ABI when that succeeds, else
 * the mangled name.
 */
#include "tuifw/view.hpp"

#include <cxxabi.h>

#include <cstdlib>
#include <typeinfo>

namespace vesk::tuifw {

std::string View::type_name() const {
  const char* mangled = typeid(*this).name();
  int status = 0;
  char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
  std::string name = status == 0 && demangled ? demangled : mangled;
  std::free(demangled);
  return name;
}

}  // namespace vesk::tuifw

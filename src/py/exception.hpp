// A Python exception held by error::Error::Py.
#pragma once

#include <string>

namespace vesk::py {
class PyException {};
void print_exception(const PyException& exception);
// The exception's text: its type's qualified name, ": " and its str().
std::string exception_text(const PyException& exception);
}  // namespace vesk::py

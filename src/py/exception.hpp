// A Python exception held by error::Error::Py.
#pragma once

namespace vesk::py {
class PyException {};
void print_exception(const PyException& exception);
}  // namespace vesk::py

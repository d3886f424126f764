#include "py/exception.hpp"

namespace vesk::py {
void print_exception(const PyException&) {}
std::string exception_text(const PyException&) { return {}; }
}  // namespace vesk::py

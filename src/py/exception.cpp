#include "py/exception.hpp"

namespace vesk::py {
void print_exception(const PyException&) {}
}  // namespace vesk::py

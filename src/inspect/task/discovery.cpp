/*
 * Holds discovery's non-template helpers: recognising a passed-over entry by its reason attribute,
 * and logging each one as a warning.
 */
#include <Python.h>

#include "inspect/task/discovery.hpp"

#include "logger/log.hpp"

namespace vesk::inspect {

constexpr std::string_view log_target = "vesk::inspect::discovery";

bool has_reason(PyObject* o) { return PyObject_HasAttrString(o, "reason"); }

void warn_skipped(const std::vector<Skipped>& skipped) {
  for (const auto& s : skipped) LOG_WARN("Skipped '{}': {}", s.name, s.reason);
}

}  // namespace vesk::inspect

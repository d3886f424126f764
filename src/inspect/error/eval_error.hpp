// The error that halted an evaluation or a sample.
#pragma once

#include <string>

#include "py/debug_text.hpp"
#include "py/record.hpp"

namespace vesk::inspect::error {

struct EvalError {
  std::string message;
  std::string traceback;
};
inline const auto& py_record(EvalError*) {
  static const auto r = py::record("EvalError", py::field("message", &EvalError::message),
                                   py::field("traceback", &EvalError::traceback));
  return r;
}

}  // namespace vesk::inspect::error

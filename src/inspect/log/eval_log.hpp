// One evaluation log: status, eval spec, plan, results, statistics, error, samples and
// reductions, read from the framework's log object.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "inspect/error/eval_error.hpp"
#include "inspect/log/results.hpp"
#include "inspect/log/sample.hpp"
#include "inspect/log/spec.hpp"
#include "inspect/model/model_output.hpp"
#include "py/debug_text.hpp"
#include "py/record.hpp"
#include "py/value.hpp"

namespace vesk::inspect::log {

// The status of a log; the declared order is the order in which statuses sort.
enum class EvalStatus { Started, Success, Cancelled, Error };
inline const auto& py_vocabulary(EvalStatus*) {
  static constexpr auto v = py::vocabulary<EvalStatus>(
      py::Exc::ValueError, "unknown eval status", py::word(EvalStatus::Started, "started", "Started"),
      py::word(EvalStatus::Success, "success", "Success"), py::word(EvalStatus::Cancelled, "cancelled", "Cancelled"),
      py::word(EvalStatus::Error, "error", "Error"));
  return v;
}
// The status's word.
inline std::string_view text(EvalStatus status) { return py::word_of(status); }

struct EvalStats {
  py::EpochMillis started_at;
  py::EpochMillis completed_at;
  py::Map<model::ModelUsage> model_usage;
};
inline const auto& py_record(EvalStats*) {
  static const auto r = py::record("EvalStats", py::field("started_at", &EvalStats::started_at),
                                   py::field("completed_at", &EvalStats::completed_at),
                                   py::field("model_usage", &EvalStats::model_usage));
  return r;
}

struct EvalLog {
  std::uint16_t version = 0;
  EvalStatus status = EvalStatus::Started;
  EvalSpec eval;
  EvalPlan plan;
  std::optional<EvalResults> results;
  EvalStats stats;
  std::optional<error::EvalError> error;
  std::optional<std::vector<EvalSample>> samples;
  std::optional<std::vector<EvalSampleReductions>> reductions;
  // Where the log was read from, byte for byte.
  std::string location;

  // Reads a log object (lock held); whole or header only, as the object holds it.
  static Result<EvalLog> extract(PyObject* o);
};
inline const auto& py_record(EvalLog*) {
  static const auto r = py::record(
      "EvalLog", py::field("version", &EvalLog::version), py::field("status", &EvalLog::status),
      py::field("eval", &EvalLog::eval), py::field("plan", &EvalLog::plan), py::field("results", &EvalLog::results),
      py::field("stats", &EvalLog::stats), py::field("error", &EvalLog::error),
      py::field("samples", &EvalLog::samples), py::field("reductions", &EvalLog::reductions),
      py::field("location", "location", &EvalLog::location, &py::to_path_text));
  return r;
}

}  // namespace vesk::inspect::log

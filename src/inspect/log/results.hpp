// The results section of an evaluation log: scores and their metrics.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "py/debug_text.hpp"
#include "py/record.hpp"
#include "py/value.hpp"

namespace vesk::inspect::log {

// A metric's number: Int, else Float.
struct MetricVal : std::variant<std::int64_t, double> {
  using variant::variant;
  // An exact Python float becomes the Float alternative directly; everything else goes through the
  // declared choice below.
  static Result<MetricVal> extract(PyObject* o);
};
// Every record and choice in this header is built once, on its first call, as a function-local
// static.
inline const auto& py_choice(MetricVal*) {
  // The alternatives follow the variant's order: Int for index 0 (int64), then Float for index 1
  // (double).
  static const auto c = py::untagged<MetricVal>("MetricVal", py::alt("Int"), py::alt("Float"));
  return c;
}
// The integer in decimal, a float in its text form (1.0 shows as 1).
std::string text(const MetricVal& value);

struct EvalMetric {
  std::string name;
  MetricVal value;
  py::Map<py::Any> params;
  std::optional<py::Map<py::Any>> metadata;
};
inline const auto& py_record(EvalMetric*) {
  static const auto r =
      py::record("EvalMetric", py::field("name", &EvalMetric::name), py::field("value", &EvalMetric::value),
                 py::field("params", &EvalMetric::params), py::field("metadata", &EvalMetric::metadata));
  return r;
}

struct EvalScore {
  std::string name;
  std::string scorer;
  std::optional<std::string> reducer;
  std::optional<std::uint64_t> scored_samples;
  std::optional<std::uint64_t> unscored_samples;
  py::Map<py::Any> params;
  // Keyed by metric name; `first_accuracy` and `first_stderr` look up "accuracy" and "stderr"
  // here.
  py::Map<EvalMetric> metrics;
  std::optional<py::Map<py::Any>> metadata;
};
inline const auto& py_record(EvalScore*) {
  static const auto r = py::record(
      "EvalScore", py::field("name", &EvalScore::name), py::field("scorer", &EvalScore::scorer),
      py::field("reducer", &EvalScore::reducer), py::field("scored_samples", &EvalScore::scored_samples),
      py::field("unscored_samples", &EvalScore::unscored_samples), py::field("params", &EvalScore::params),
      py::field("metrics", &EvalScore::metrics), py::field("metadata", &EvalScore::metadata));
  return r;
}

struct EvalResults {
  std::uint64_t total_samples = 0;
  std::uint64_t completed_samples = 0;
  // Kept in the order read; the accuracy and stderr queries consult only the front score.
  std::vector<EvalScore> scores;
  std::optional<py::Map<py::Any>> metadata;
};
inline const auto& py_record(EvalResults*) {
  static const auto r = py::record(
      "EvalResults", py::field("total_samples", &EvalResults::total_samples),
      py::field("completed_samples", &EvalResults::completed_samples), py::field("scores", &EvalResults::scores),
      py::field("metadata", &EvalResults::metadata));
  return r;
}

}  // namespace vesk::inspect::log

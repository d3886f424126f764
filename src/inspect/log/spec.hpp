// What an evaluation was set up with: task, dataset, model, revision, scorers and metrics.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "inspect/log/sample_input.hpp"
#include "py/debug_text.hpp"
#include "py/record.hpp"
#include "py/value.hpp"

namespace vesk::inspect::log {

// A task's version: a text, or an unsigned 32-bit integer.
struct TaskVersion : std::variant<std::string, std::uint32_t> {
  using variant::variant;
};
inline const auto& py_choice(TaskVersion*) {
  // The alternatives follow the variant's order: Str for std::string, then Int for std::uint32_t.
  static const auto c = py::untagged<TaskVersion>("TaskVersion", py::alt("Str"), py::alt("Int"));
  return c;
}
// The text itself, or the integer in decimal.
std::string text(const TaskVersion& version);

// Read as the spec's `dataset`; every member is optional.
struct EvalDataset {
  std::optional<std::string> name;
  std::optional<std::string> location;
  // `samples` is a count; `sample_ids`, when present, lists the IDs, each an integer or a text.
  std::optional<std::uint64_t> samples;
  std::optional<std::vector<SampleId>> sample_ids;
  std::optional<bool> shuffled;
};
// Each field pairs a name with the member it fills; the record is built once, on its first call.
inline const auto& py_record(EvalDataset*) {
  static const auto r = py::record(
      "EvalDataset", py::field("name", &EvalDataset::name), py::field("location", &EvalDataset::location),
      py::field("samples", &EvalDataset::samples), py::field("sample_ids", &EvalDataset::sample_ids),
      py::field("shuffled", &EvalDataset::shuffled));
  return r;
}

struct EvalRevision {
  // `text` renders the origin, then the commit, separated by one blank.
  std::string origin;
  std::string commit;
};
inline const auto& py_record(EvalRevision*) {
  static const auto r = py::record("EvalRevision", py::field("origin", &EvalRevision::origin),
                                   py::field("commit", &EvalRevision::commit));
  return r;
}
// The origin, a blank, and the commit.
std::string text(const EvalRevision& revision);

struct EvalMetricDefinition {
  std::string name;
  // Options are loose values keyed by name; an absent map is distinct from an empty one.
  std::optional<py::Map<py::Any>> options;
};
inline const auto& py_record(EvalMetricDefinition*) {
  static const auto r = py::record("EvalMetricDefinition", py::field("name", &EvalMetricDefinition::name),
                                   py::field("options", &EvalMetricDefinition::options));
  return r;
}

// Metric definitions by group name.
using MetricGroups = py::Map<std::vector<EvalMetricDefinition>>;

// One item of a list of metric definitions: one definition, or a map of groups.
struct MetricsOneOrMap : std::variant<EvalMetricDefinition, MetricGroups> {
  using variant::variant;
};
// A list item holds either one definition or a group map; `MetricsIter` yields a lone definition
// with no group name.
inline const auto& py_choice(MetricsOneOrMap*) {
  static const auto c = py::untagged<MetricsOneOrMap>("MetricsOneOrMap", py::alt("One"), py::alt("Map"));
  return c;
}

// Metric definitions: a list of definitions and groups, or one map of groups.
struct Metrics : std::variant<std::vector<MetricsOneOrMap>, MetricGroups> {
  using variant::variant;
};
// List is index 0 and Map is index 1; `MetricsIter` tests for the Map alternative to choose its
// walk.
inline const auto& py_choice(Metrics*) {
  static const auto c = py::untagged<Metrics>("Metrics", py::alt("List"), py::alt("Map"));
  return c;
}

// Read as the items of the spec's `scorers` list.
struct EvalScorer {
  std::string name;
  std::optional<py::Map<py::Any>> options;
  // A scorer's own metrics take the same two shapes as the spec-level `metrics`.
  std::optional<Metrics> metrics;
  std::optional<py::Map<py::Any>> metadata;
};
inline const auto& py_record(EvalScorer*) {
  static const auto r =
      py::record("EvalScorer", py::field("name", &EvalScorer::name), py::field("options", &EvalScorer::options),
                 py::field("metrics", &EvalScorer::metrics), py::field("metadata", &EvalScorer::metadata));
  return r;
}

// Read as the log object's `eval` by `EvalLog`'s record; each nested section (dataset, revision,
// scorers, metrics) is read by its own record or choice here.
struct EvalSpec {
  std::optional<std::string> eval_set_id;
  std::string eval_id;
  std::string run_id;
  py::EpochMillis created;
  std::string task;
  std::string task_id;
  // Either a text or an unsigned integer; `text` renders both for display.
  TaskVersion task_version;
  std::optional<std::string> task_file;
  std::optional<std::string> task_display_name;
  std::optional<std::string> task_registry_name;
  // `task_description` looks up the "description" key here and renders it with `text_form`.
  py::Map<py::Any> task_attribs;
  py::Map<py::Any> task_args;
  py::Map<py::Any> task_args_passed;
  std::optional<std::string> solver;
  std::optional<py::Map<py::Any>> solver_args;
  // `run_type` takes the first tag beginning with "type:"; absent tags and no matching tag both
  // give none.
  std::optional<std::vector<std::string>> tags;
  EvalDataset dataset;
  std::string model;
  std::optional<std::string> model_base_url;
  py::Map<py::Any> model_args;
  std::optional<EvalRevision> revision;
  // Values must be text, unlike the loose maps above.
  py::Map<std::string> packages;
  std::optional<py::Map<py::Any>> metadata;
  std::optional<std::vector<EvalScorer>> scorers;
  std::optional<Metrics> metrics;
};
// Field order follows the member order, and each attribute is read under its own name.
inline const auto& py_record(EvalSpec*) {
  static const auto r = py::record(
      "EvalSpec", py::field("eval_set_id", &EvalSpec::eval_set_id), py::field("eval_id", &EvalSpec::eval_id),
      py::field("run_id", &EvalSpec::run_id), py::field("created", &EvalSpec::created),
      py::field("task", &EvalSpec::task), py::field("task_id", &EvalSpec::task_id),
      py::field("task_version", &EvalSpec::task_version), py::field("task_file", &EvalSpec::task_file),
      py::field("task_display_name", &EvalSpec::task_display_name),
      py::field("task_registry_name", &EvalSpec::task_registry_name),
      py::field("task_attribs", &EvalSpec::task_attribs), py::field("task_args", &EvalSpec::task_args),
      py::field("task_args_passed", &EvalSpec::task_args_passed), py::field("solver", &EvalSpec::solver),
      py::field("solver_args", &EvalSpec::solver_args), py::field("tags", &EvalSpec::tags),
      py::field("dataset", &EvalSpec::dataset), py::field("model", &EvalSpec::model),
      py::field("model_base_url", &EvalSpec::model_base_url), py::field("model_args", &EvalSpec::model_args),
      py::field("revision", &EvalSpec::revision), py::field("packages", &EvalSpec::packages),
      py::field("metadata", &EvalSpec::metadata), py::field("scorers", &EvalSpec::scorers),
      py::field("metrics", &EvalSpec::metrics));
  return r;
}

struct EvalPlanStep {
  std::string solver;
  py::Map<py::Any> params;
};
inline const auto& py_record(EvalPlanStep*) {
  static const auto r = py::record("EvalPlanStep", py::field("solver", &EvalPlanStep::solver),
                                   py::field("params", &EvalPlanStep::params));
  return r;
}

// Read as the log's `plan`.
struct EvalPlan {
  std::string name;
  // `finish` is an optional extra step with the same shape, held apart from the `steps` list.
  std::vector<EvalPlanStep> steps;
  std::optional<EvalPlanStep> finish;
};
inline const auto& py_record(EvalPlan*) {
  static const auto r = py::record("EvalPlan", py::field("name", &EvalPlan::name),
                                   py::field("steps", &EvalPlan::steps), py::field("finish", &EvalPlan::finish));
  return r;
}

}  // namespace vesk::inspect::log

// Answers over log records: hand-built cases and the records of fixture logs.
#include "inspect/log/queries.hpp"

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "inspect/log/access.hpp"
#include "own_logs.hpp"
#include "py/py_fixture.hpp"
#include "test_support.hpp"

namespace vesk::inspect::log {
namespace {

using py::testing::chain;
using scorer::Scalar;
using scorer::Score;
using scorer::Value;

// Builds a score that holds only a value, with its other three members left empty.
Score score_of(Value v) { return Score{std::move(v), {}, {}, {}}; }
Score text_score(const char* s) { return score_of(Value(Scalar(std::string(s)))); }

// A sample with nothing set but its scores, enough for the correctness and default-score queries.
EvalSample sample_with(std::optional<py::Map<Score>> scores) {
  EvalSample s;
  s.scores = std::move(scores);
  return s;
}

// Per these cases, absent or empty scores give no answer, and the default score is the least name,
// in byte order, whose value is exactly the text "C" or "I". In the last case z, B and é qualify
// and a does not; "B" sorts before "z" and before the multibyte é, so B wins. Lowercase, padded,
// longer, bool, integer and one-item sequence values never qualify.
TEST(LogQueries, CorrectnessAndDefaultScore) {
  const struct {
    const char* what;
    std::optional<py::Map<Score>> scores;
    std::optional<bool> correct;
    std::optional<std::string> default_name;
  } cases[] = {
      {"C and I", py::Map<Score>{{"a", text_score("C")}, {"b", text_score("I")}}, false, "a"},
      {"number and C", py::Map<Score>{{"a", score_of(Value(Scalar(0.5)))}, {"b", text_score("C")}}, true, "b"},
      {"number only", py::Map<Score>{{"a", score_of(Value(Scalar(0.5)))}}, false, std::nullopt},
      {"no scores", std::nullopt, std::nullopt, std::nullopt},
      {"empty scores", py::Map<Score>{}, std::nullopt, std::nullopt},
      {"near misses", py::Map<Score>{{"a", text_score("c")}, {"b", text_score("C ")}, {"c", text_score("Correct")},
                                     {"d", score_of(Value(Scalar(true)))}, {"e", score_of(Value(Scalar(std::int64_t{1})))},
                                     {"f", score_of(Value(std::vector<Scalar>{Scalar(std::string("C"))}))}},
       false, std::nullopt},
      {"least qualifying name", py::Map<Score>{{"z", text_score("C")}, {"B", text_score("I")}, {"a", text_score("x")},
                                               {"\xC3\xA9", text_score("C")}},
       false, "B"},
  };
  for (const auto& c : cases) {
    const EvalSample s = sample_with(c.scores);
    EXPECT_EQ(is_correct(s), c.correct) << c.what;
    // The returned pointer points into the sample's own score map, so the sample must outlive the
    // result.
    auto d = default_score(s);
    ASSERT_EQ(d.has_value(), c.default_name.has_value()) << c.what;
    if (d) {
      EXPECT_EQ(d->first, *c.default_name) << c.what;
      EXPECT_EQ(d->second, &s.scores->at(*c.default_name)) << c.what;  // borrowed from the sample
    }
  }
}

// Builds a score whose metrics map each name to a metric that carries the same name and the given
// value.
EvalScore score_with(py::Map<MetricVal> values) {
  EvalScore s;
  for (auto& [name, v] : values) s.metrics[name] = EvalMetric{name, v, {}, {}};
  return s;
}

// Both queries look only at the first score's metrics and match names exactly, so "Stderr" is not
// found. An integer accuracy of 1 reads as 1.0.
TEST(LogQueries, FirstAccuracyAndStderr) {
  EvalResults results;
  // Results with no scores give no answer rather than an error.
  EXPECT_EQ(first_accuracy(results), std::nullopt);
  results.scores.push_back(score_with({{"stderr", MetricVal(0.25)}}));
  results.scores.push_back(score_with({{"accuracy", MetricVal(0.5)}}));
  EXPECT_EQ(first_accuracy(results), std::nullopt);  // later scores are not searched
  EXPECT_EQ(first_stderr(results), 0.25);
  results.scores.front() = score_with({{"accuracy", MetricVal(std::int64_t{1})}, {"Stderr", MetricVal(0.1)}});
  EXPECT_EQ(first_accuracy(results), 1.0);
  EXPECT_EQ(first_stderr(results), std::nullopt);
}

// A spec without a "description" attribute gives nothing. Otherwise the value is shown as text: a
// float with no fractional part drops it, a string comes back verbatim with newlines, and any
// other value shows its stored text.
TEST(LogQueries, TaskDescription) {
  EvalSpec spec;
  EXPECT_EQ(task_description(spec), std::nullopt);
  const struct {
    py::Any value;
    std::string text;
  } cases[] = {
      {{py::Any::Int{3}}, "3"},
      {{py::Any::Float{1.0}}, "1"},
      {{py::Any::Float{0.5}}, "0.5"},
      {{py::Any::Str{"two\nlines"}}, "two\nlines"},
      {{py::Any::Other{"None"}}, "None"},
  };
  for (const auto& c : cases) {
    spec.task_attribs["description"] = c.value;
    EXPECT_EQ(task_description(spec), c.text);
  }
}

EvalMetricDefinition def(const char* name) { return EvalMetricDefinition{name, {}}; }

// Drains the iterator into "(group name)" pairs, writing "-" for a definition outside any group.
std::string walk(const Metrics& metrics) {
  MetricsIter it(metrics);
  std::string out;
  while (auto item = it.next()) out += "(" + std::string(item->first.value_or("-")) + " " + item->second->name + ")";
  // After the end, next keeps returning empty; two further calls check that it does not restart or
  // fault.
  for (int i = 0; i < 2; ++i) EXPECT_FALSE(it.next());
  return out;
}

TEST(LogQueries, MetricsWalk) {
  const Metrics list(std::vector<MetricsOneOrMap>{
      MetricsOneOrMap(def("a")), MetricsOneOrMap(MetricGroups{{"g", {def("b"), def("c")}}}),
      MetricsOneOrMap(MetricGroups{{"empty", {}}}), MetricsOneOrMap(MetricGroups{}), MetricsOneOrMap(def("d"))});
  // Bare definitions have no group, each group member carries its group's name, empty groups and
  // empty maps yield nothing, and list order is kept.
  EXPECT_EQ(walk(list), "(- a)(g b)(g c)(- d)");
  // An empty list and an empty map both walk to an empty string.
  EXPECT_EQ(walk(Metrics(std::vector<MetricsOneOrMap>{})), "");
  EXPECT_EQ(walk(Metrics(MetricGroups{})), "");

  // Groups come in their map's order: compare as a set of pairs, each group's list in order.
  const Metrics map(MetricGroups{{"x", {def("1"), def("2")}}, {"y", {def("3")}}, {"z", {}}});
  MetricsIter it(map);
  std::vector<std::string> seen;
  while (auto item = it.next()) seen.push_back(std::string(*item->first) + item->second->name);
  EXPECT_EQ(std::multiset<std::string>(seen.begin(), seen.end()), (std::multiset<std::string>{"x1", "x2", "y3"}));
  // std::find returns iterators, so this compares the positions of x1 and x2 within the walk.
  EXPECT_LT(std::find(seen.begin(), seen.end(), "x1"), std::find(seen.begin(), seen.end(), "x2"));
}

using FixtureQueries = py::testing::PyTest;

// The own `.json` log: the mock model's answer names itself, which the first sample's target
// ("model") is in and the second's ("well") is not.
TEST_F(FixtureQueries, AnswersOverAnOwnLog) {
  test_support::TempDir dir("vesk-queries-own");
  auto own = test_support::write_own_logs(dir.path());
  ASSERT_TRUE(own.ok()) << chain(own.error());
  // Reads the second own log, the .json one, through the C++ reader.
  auto log = read_log(own->at(1));
  ASSERT_TRUE(log.ok()) << chain(log.error());
  ASSERT_TRUE(log->samples && log->samples->size() == 2);
  std::string answers;
  for (const auto& s : *log->samples) {
    // value() throws when a sample has no scores, so each sample of this log must carry scores.
    answers += is_correct(s).value() ? "C" : "I";
    auto d = default_score(s);
    ASSERT_TRUE(d);
    // The log has a single scorer named "includes", so it is always the default.
    EXPECT_EQ(d->first, "includes");
  }
  EXPECT_EQ(answers, "CI");
  ASSERT_TRUE(log->results);
  // One correct answer out of two gives an accuracy of 0.5.
  EXPECT_NEAR(first_accuracy(*log->results).value(), 0.5, 1e-12);
  EXPECT_NEAR(first_stderr(*log->results).value(), 0.5, 1e-12);
  EXPECT_EQ(task_description(log->eval), std::nullopt);
  // The metrics sit on the scorer rather than on the spec, so the spec-level field is absent while
  // the single scorer's list walks as two ungrouped definitions.
  EXPECT_FALSE(log->eval.metrics.has_value());
  ASSERT_TRUE(log->eval.scorers && log->eval.scorers->size() == 1);
  ASSERT_TRUE(log->eval.scorers->front().metrics);
  EXPECT_EQ(walk(*log->eval.scorers->front().metrics), "(- inspect_ai/accuracy)(- inspect_ai/stderr)");
}

}  // namespace
}  // namespace vesk::inspect::log

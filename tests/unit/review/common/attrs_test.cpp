// GCC 12 warns falsely about moving variants that hold containers.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

// Attribute lines, blocks and views: their texts, spans and placeholders.
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "review/screens/common/attrs.hpp"
#include "review/theme.hpp"
#include "tuifw/harness.hpp"

namespace vesk::review::screens::common {
namespace {

using tuifw::Span;
using tuifw::StyledString;

void expect_span(const Span& span, const char* text, tuifw::Style style) {
  EXPECT_EQ(span.text, text);
  EXPECT_EQ(span.style, style);
}

py::Any str(const char* s) { return py::Any{py::Any::Str{s}}; }
py::Any num(std::int64_t i) { return py::Any{py::Any::Int{i}}; }
py::Any flt(double d) { return py::Any{py::Any::Float{d}}; }

TEST(AttrLine, SpansOfPresentAbsentAndEmptyValues) {
  const StyledString present = attr_option("model", std::string("mockllm/model"));
  ASSERT_EQ(present.spans().size(), 3u);
  expect_span(present.spans()[0], "model", theme::attr_name());
  expect_span(present.spans()[1], " ", tuifw::Style::none());
  expect_span(present.spans()[2], "mockllm/model", tuifw::Style::none());

  const StyledString absent = attr_option("model", std::optional<std::string>());
  ASSERT_EQ(absent.spans().size(), 3u);
  expect_span(absent.spans()[2], "empty", theme::placeholder());
  EXPECT_EQ(absent.source(), "model empty");

  // A present empty text is not the placeholder.
  EXPECT_EQ(attr_option("setup", std::string()).source(), "setup ");
  EXPECT_EQ(attr_option("x", std::nullopt).source(), "x empty");
}

TEST(AttrLine, TextFormsOfValues) {
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    StyledString line;
    const char* text;
  };
  const Case cases[] = {
      {attr_option("a", 1.0), "a 1"},
      {attr_option("a", 0.1 + 0.2), "a 0.30000000000000004"},
      {attr_option("a", 1e21), "a 1000000000000000000000"},
      {attr_option("a", std::nan("")), "a NaN"},
      {attr_option("a", -inf), "a -inf"},
      {attr_option("a", std::int64_t{-3}), "a -3"},
      {attr_option("a", std::uint64_t{18446744073709551615u}), "a 18446744073709551615"},
      {attr_option("a", true), "a true"},
      {attr_option("a", "literal"), "a literal"},
      {attr_option("a", str("x\ny")), "a x\ny"},  // line breaks go in unchanged
      {attr_option("a", flt(2.0)), "a 2"},
      {attr_option("a", inspect::log::SampleId{std::int32_t{7}}), "a 7"},
      {attr_option("a", inspect::log::SampleId{std::string("s-1")}), "a s-1"},
      {attr_option("a", inspect::log::EvalStatus::Cancelled), "a cancelled"},
      {attr_option("a", inspect::model::StopReason::MaxTokens), "a max_tokens"},
      {attr_option("a", inspect::json::JsonValue{}), "a null"},
      {attr_option("a", inspect::scorer::Value{inspect::scorer::Scalar(std::string("C"))}), "a C"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.line.source(), c.text);
}

TEST(AttrLine, Metrics) {
  inspect::log::EvalMetric result{"accuracy", inspect::log::MetricVal{0.5}, {}, std::nullopt};
  EXPECT_EQ(text_form(result), "0.5");
  result.params = {{"k", num(1)}};
  EXPECT_EQ(text_form(result), "0.5 (k: 1)");

  inspect::log::EvalMetricDefinition def{"mean", std::nullopt};
  EXPECT_EQ(text_form(def), "");
  def.options = py::Map<py::Any>{{"n", num(3)}};
  EXPECT_EQ(text_form(def), "n=3");
}

TEST(AttrBlock, GroupsAndPlaceholders) {
  // Absent and empty groups are the same single line.
  EXPECT_EQ(nested_attrs_option("args", std::optional<py::Map<py::Any>>()).source(), "args empty");
  EXPECT_EQ(nested_attrs_option("args", py::Map<py::Any>{}).source(), "args empty");

  const StyledString block = nested_attrs_option("args", py::Map<py::Any>{{"n", num(2)}});
  EXPECT_EQ(block.source(), "args\n  n 2");
  expect_span(block.spans()[0], "args", theme::attr_name());

  const StyledString fixed = nested_attrs_option("revision", std::vector<AttrEntry>{{"origin", "o"}, {"commit", std::nullopt}});
  EXPECT_EQ(fixed.source(), "revision\n  origin o\n  commit empty");
}

TEST(AttrBlock, MetricDefinitionsNamedByGroupOrOwnName) {
  using inspect::log::EvalMetricDefinition;
  using inspect::log::MetricsOneOrMap;
  std::vector<MetricsOneOrMap> list{
      MetricsOneOrMap{EvalMetricDefinition{"accuracy", std::nullopt}},
      MetricsOneOrMap{inspect::log::MetricGroups{{"grouped", {EvalMetricDefinition{"stderr", std::nullopt}}}}},
  };
  const auto text = nested_attrs_option("metrics", std::optional<inspect::log::Metrics>(inspect::log::Metrics{list})).source();
  EXPECT_EQ(text, "metrics\n  accuracy \n  grouped ");
  EXPECT_EQ(nested_attrs_option("metrics", std::optional<inspect::log::Metrics>()).source(), "metrics empty");
}

TEST(AttrsOption, NoneOrOneLinePerEntry) {
  const StyledString none = attrs_option(std::nullopt);
  EXPECT_EQ(none.source(), "None");
  EXPECT_EQ(none.spans()[0].style, theme::placeholder());
  EXPECT_EQ(attrs_option(py::Map<py::Any>{}).source(), "None");

  const std::string two = attrs_option(py::Map<py::Any>{{"a", str("x")}, {"b", num(1)}}).source();
  EXPECT_TRUE(two == "a x\nb 1" || two == "b 1\na x") << two;
}

TEST(AttrsView, JoinsLinesOrShowsEmpty) {
  EXPECT_EQ(into_attrs_view({})->content().source(), "empty");
  EXPECT_EQ(into_attrs_view({StyledString()})->content().source(), "empty");
  EXPECT_EQ(into_attrs_view({StyledString()})->content().spans()[0].style, theme::placeholder());

  auto view = into_attrs_view({attr_option("a", "1"), attr_option("b", "2"), attr_option("c", std::nullopt)});
  EXPECT_EQ(view->content().source(), "a 1\nb 2\nc empty");
  // Long lines wrap at the view's width; a text with line breaks continues at the left edge.
  auto multi = into_attrs_view({attr_option("text", "one\ntwo")});
  EXPECT_EQ(tuifw::grid_text(tuifw::draw_view(*multi, {20, 3})), "text one\ntwo");
}

}  // namespace
}  // namespace vesk::review::screens::common

// Attribute lines, blocks and views: how the log views show the fields of a record, one line
// per field, the name in the attribute-name style, a blank, and the value's text form.
//
// An absent value shows the placeholder "empty"; a present empty text shows nothing after the
// blank. Value texts go in unchanged (no quoting, no cutting): a text with line breaks goes on
// at the left edge of the following lines. Map entries follow the map's own order. Every result
// owns copies of its texts, so the records may be dropped once a view is built.
#pragma once

#include <concepts>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "inspect/event/event.hpp"
#include "inspect/event/model_event.hpp"
#include "inspect/json/json.hpp"
#include "inspect/log/eval_log.hpp"
#include "inspect/log/results.hpp"
#include "inspect/log/sample_input.hpp"
#include "inspect/log/spec.hpp"
#include "inspect/model/model_output.hpp"
#include "inspect/scorer/score.hpp"
#include "py/value.hpp"
#include "tuifw/text.hpp"
#include "tuifw/views/text_view.hpp"

namespace vesk::review::screens::common {

// ---- text forms of values -------------------------------------------------------------------

inline std::string text_form(std::string_view text) { return std::string(text); }
inline std::string text_form(const std::string& text) { return text; }
inline std::string text_form(const char* text) { return std::string(text); }
template <std::integral I>
  requires(!std::same_as<I, bool> && !std::same_as<I, char>)
std::string text_form(I value) {
  return std::to_string(value);
}
// The shortest decimal text that reads back as the same number, never in exponent form; 1.0 is
// "1"; "NaN", "inf", "-inf".
std::string text_form(double value);
inline std::string text_form(bool value) { return value ? "true" : "false"; }
std::string text_form(const py::Any& value);
std::string text_form(const inspect::scorer::Scalar& value);
std::string text_form(const inspect::scorer::Value& value);
std::string text_form(const inspect::log::SampleId& id);
std::string text_form(const inspect::log::TaskVersion& version);
std::string text_form(const inspect::json::JsonValue& value);
std::string text_form(inspect::log::EvalStatus word);
std::string text_form(inspect::json::JsonChangeOp word);
std::string text_form(inspect::event::SandboxAction word);
std::string text_form(inspect::event::ToolChoice word);
std::string text_form(inspect::event::CacheType word);
std::string text_form(inspect::model::StopReason word);
// The value, then " (k: v, ...)" when the metric has parameters: "0.5 (k: 1)".
std::string text_form(const inspect::log::EvalMetric& metric);
// The options as "k=v, ..."; the empty text without options. The name is not part of it.
std::string text_form(const inspect::log::EvalMetricDefinition& definition);

template <class T>
concept HasTextForm = requires(const T& v) {
  { text_form(v) } -> std::convertible_to<std::string>;
};

// ---- lines and blocks -----------------------------------------------------------------------

// The word in the placeholder style (dim, italic).
tuifw::StyledString placeholder(std::string word);

// The attribute line of a value's text, or of an absent value ("empty").
tuifw::StyledString attr_line(std::string_view name, std::optional<std::string> text);

template <HasTextForm T>
tuifw::StyledString attr_option(std::string_view name, const T& value) {
  return attr_line(name, text_form(value));
}
template <HasTextForm T>
tuifw::StyledString attr_option(std::string_view name, const std::optional<T>& value) {
  return attr_line(name, value ? std::optional<std::string>(text_form(*value)) : std::nullopt);
}
inline tuifw::StyledString attr_option(std::string_view name, std::nullopt_t) {
  return attr_line(name, std::nullopt);
}

// One entry of an attribute block: its name and its value's text (none shows "empty").
using AttrEntry = std::pair<std::string, std::optional<std::string>>;

// The attribute block of the entries: the name alone, then one line per entry indented by two
// blanks; no entries give the attribute line of the name with an absent value.
tuifw::StyledString attr_block(std::string_view name, const std::vector<AttrEntry>& entries);

// The block of a map's entries, in the map's order (an absent map shows "empty").
template <class Map>
  requires requires(const Map& m) { m.begin()->first; text_form(m.begin()->second); }
tuifw::StyledString nested_attrs_option(std::string_view name, const Map& group) {
  std::vector<AttrEntry> entries;
  entries.reserve(group.size());
  for (const auto& [key, value] : group) entries.emplace_back(std::string(key), text_form(value));
  return attr_block(name, entries);
}
template <class Map>
tuifw::StyledString nested_attrs_option(std::string_view name, const std::optional<Map>& group) {
  if (!group) return attr_line(name, std::nullopt);
  return nested_attrs_option(name, *group);
}
// A fixed list of named optional texts, in the list's order.
inline tuifw::StyledString nested_attrs_option(std::string_view name, const std::vector<AttrEntry>& group) {
  return attr_block(name, group);
}
// The metric definitions in walk order: each named by its group's key, or by its own name when
// it stands alone; its value is the definition's options.
tuifw::StyledString nested_attrs_option(std::string_view name, const std::optional<inspect::log::Metrics>& metrics);

// The entries of a map of loose values as attribute lines, one per line; the placeholder
// "None" alone when the map is absent or empty.
tuifw::StyledString attrs_option(const std::optional<py::Map<py::Any>>& map);

// The attribute lines of a map's entries, in the map's order, with no indentation.
template <class Map>
std::vector<tuifw::StyledString> attr_lines(const Map& map) {
  std::vector<tuifw::StyledString> lines;
  lines.reserve(map.size());
  for (const auto& [key, value] : map) lines.push_back(attr_option(key, value));
  return lines;
}

// ---- the attribute view ---------------------------------------------------------------------

// Joins the lines with line breaks; no lines, or a single empty one, give "empty".
tuifw::StyledString join_attr_lines(const std::vector<tuifw::StyledString>& lines);

// The attribute view: a text view (default settings) of the joined lines. Takes any list of
// lines: `into_attrs_view({line, line})`, a vector, or `attr_lines(map)`.
std::unique_ptr<tuifw::TextView> into_attrs_view(std::vector<tuifw::StyledString> lines);

}  // namespace vesk::review::screens::common

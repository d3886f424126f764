/*
 * Turns log values into text and then into styled attribute lines: the text_form overloads give
 * each value type one text, attr_line and attr_block lay those texts out under names, and
 * join_attr_lines merges lines into one styled string for a text view. The map helpers call
 * text_form on each value, so a new value type needs only a new overload.
 */
#include "review/screens/common/attrs.hpp"

#include "debug/debug.hpp"
#include "inspect/log/queries.hpp"
#include "review/theme.hpp"

namespace vesk::review::screens::common {

using tuifw::StyledString;

// Each overload hands the value to its library's own text function; the enum overloads copy the
// returned view into a string.
std::string text_form(double value) { return debug::float_text(value); }
std::string text_form(const py::Any& value) { return inspect::log::text_form(value); }
std::string text_form(const inspect::scorer::Scalar& value) { return inspect::scorer::text(value); }
std::string text_form(const inspect::scorer::Value& value) { return inspect::scorer::text(value); }
std::string text_form(const inspect::log::SampleId& id) { return inspect::log::text(id); }
std::string text_form(const inspect::log::TaskVersion& version) { return inspect::log::text(version); }
std::string text_form(const inspect::json::JsonValue& value) { return inspect::json::text(value); }
std::string text_form(inspect::log::EvalStatus word) { return std::string(inspect::log::text(word)); }
std::string text_form(inspect::json::JsonChangeOp word) { return std::string(inspect::json::text(word)); }
std::string text_form(inspect::event::SandboxAction word) { return std::string(inspect::event::text(word)); }
std::string text_form(inspect::event::ToolChoice word) { return std::string(inspect::event::text(word)); }
std::string text_form(inspect::event::CacheType word) { return std::string(inspect::event::text(word)); }
std::string text_form(inspect::model::StopReason word) { return std::string(inspect::model::text(word)); }

namespace {

// "k<sep>v" for each entry, separated by ", ".
std::string entries_text(const py::Map<py::Any>& map, std::string_view sep) {
  std::string out;
  for (const auto& [key, value] : map) {
    // Example: entries a→1, b→2 with sep ": " give "a: 1, b: 2".
    if (!out.empty()) out += ", ";
    out += key;
    out += sep;
    out += text_form(value);
  }
  return out;
}

}  // namespace

std::string text_form(const inspect::log::EvalMetric& metric) {
  std::string out = inspect::log::text(metric.value);
  if (!metric.params.empty()) out += " (" + entries_text(metric.params, ": ") + ")";
  return out;
}

std::string text_form(const inspect::log::EvalMetricDefinition& definition) {
  // Options {n: 3} give "n=3"; absent options give an empty string, not the placeholder.
  return definition.options ? entries_text(*definition.options, "=") : std::string();
}

StyledString placeholder(std::string word) { return StyledString::styled(std::move(word), theme::placeholder()); }

StyledString attr_line(std::string_view name, std::optional<std::string> text) {
  StyledString line = StyledString::styled(std::string(name), theme::attr_name());
  line.append(" ");
  if (text) {
    line.append(std::move(*text));
  } else {
    line.append(placeholder("empty"));
  }
  return line;
}

StyledString attr_block(std::string_view name, const std::vector<AttrEntry>& entries) {
  // No entries fall back to the single line "name empty".
  if (entries.empty()) return attr_line(name, std::nullopt);
  StyledString block = StyledString::styled(std::string(name), theme::attr_name());
  for (const auto& [key, value] : entries) {
    block.append("\n  ");
    // Each entry goes on its own line, two blanks in, so a block "opts" with entry x→"1" reads
    // "opts\n  x 1".
    block.append(attr_line(key, value));
  }
  return block;
}

StyledString nested_attrs_option(std::string_view name, const std::optional<inspect::log::Metrics>& metrics) {
  if (!metrics) return attr_line(name, std::nullopt);
  std::vector<AttrEntry> entries;
  inspect::log::MetricsIter walk(*metrics);
  // The walker yields pairs of an optional group key and a definition until next() returns
  // nothing.
  while (auto item = walk.next()) {
    const auto& [group, definition] = *item;
    entries.emplace_back(group ? std::string(*group) : definition->name, text_form(*definition));
  }
  return attr_block(name, entries);
}

StyledString attrs_option(const std::optional<py::Map<py::Any>>& map) {
  // Absent and empty maps both show "None" rather than "empty".
  if (!map || map->empty()) return placeholder("None");
  return join_attr_lines(attr_lines(*map));
}

StyledString join_attr_lines(const std::vector<StyledString>& lines) {
  // Neighbouring runs of one style become one span and nothing keeps spare room: a view holds
  // its attribute block for as long as the page lives.
  std::vector<tuifw::Span> spans;
  auto add = [&](std::string_view text, const tuifw::Style& style) {
    // Empty runs are dropped, so they neither add spans nor break a merge.
    if (text.empty()) return;
    // Text with the same style as the last span extends it instead of starting a new span.
    if (!spans.empty() && spans.back().style == style) {
      spans.back().text += text;
    } else {
      spans.push_back({std::string(text), style});
    }
  };
  for (std::size_t i = 0; i < lines.size(); ++i) {
    // The line break is unstyled, so it merges into an unstyled run before it, and unstyled text
    // at the start of the next line joins it too.
    if (i > 0) add("\n", tuifw::Style::none());
    lines[i].for_each_span(add);
  }
  StyledString joined;
  joined.reserve(spans.size());
  for (auto& span : spans) {
    // Each span's text is trimmed to its size before it moves into the result.
    span.text.shrink_to_fit();
    joined.append(std::move(span.text), span.style);
  }
  return joined;
}

std::unique_ptr<tuifw::TextView> into_attrs_view(std::vector<StyledString> lines) {
  StyledString joined = join_attr_lines(lines);
  // An empty joined text, from no lines or only empty ones, is replaced by the "empty"
  // placeholder.
  if (joined.empty()) joined = placeholder("empty");
  return std::make_unique<tuifw::TextView>(std::move(joined));
}

}  // namespace vesk::review::screens::common

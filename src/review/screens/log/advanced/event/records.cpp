// The bodies of the kinds shown mostly through the record views: state changes, a sample's
// initialisation, scores and errors.
#include <fmt/format.h>

#include "review/screens/common/attrs.hpp"
#include "review/screens/log/advanced/error.hpp"
#include "review/screens/log/advanced/event/kinds.hpp"
#include "review/screens/log/advanced/input.hpp"
#include "review/screens/log/advanced/json.hpp"
#include "review/screens/log/advanced/target.hpp"
#include "review/screens/log/advanced/util.hpp"
#include "review/theme.hpp"

namespace vesk::review::screens::log::advanced::event::kinds {

using common::attr_option;
using common::into_attrs_view;
using common::nested_attrs_option;

namespace {

// One change: its operation and path, where it moved from, and the values other than null.
std::unique_ptr<PageLayout> change_page(const inspect::json::JsonChange& change, const Context& c) {
  // op and path always show. from_location goes in a separate view, added after them only when it
  // is set.
  auto p = page(into_attrs_view({attr_option("op", change.op), attr_option("path", change.path)}));
  if (change.from_location) p->add_child(into_attrs_view({attr_option("from_location", change.from_location)}));
  // A null value counts as absent, so a change whose value is JSON null shows no Value heading.
  // The same holds for Replaced below.
  if (!change.value.is_null()) {
    p->add_child(util::section_label("Value"));
    p->add_child(json::json_value_view(change.value, c.attachments));
  }
  if (!change.replaced.is_null()) {
    p->add_child(util::section_label("Replaced"));
    p->add_child(json::json_value_view(change.replaced, c.attachments));
  }
  return p;
}

// A target as one text: a list's texts on separate lines; nothing when that text is empty.
std::optional<std::string> target_text(const inspect::log::Target& target) {
  std::string text;
  // A plain text target is used as it is. Otherwise the target is read as a list of texts joined
  // by newlines: {"A", "B"} becomes "A\nB".
  if (const auto* s = std::get_if<std::string>(&target)) text = *s;
  else text = fmt::format("{}", fmt::join(std::get<std::vector<std::string>>(target), "\n"));
  // An empty text and an empty list both end as nullopt, so no target line shows.
  if (text.empty()) return std::nullopt;
  return text;
}

// The dataset sample the run began with.
std::unique_ptr<PageLayout> sample_page(const inspect::dataset::Sample& sample, const Context& c) {
  auto p = std::make_unique<PageLayout>();
  std::vector<tuifw::StyledString> lines;
  // A text input becomes one attribute line after its attachment reference is resolved. Any other
  // input gets its own heading, styled as an attribute name, and its own view. Those go on p
  // before the attribute lines, so they show above them.
  if (const auto* text = std::get_if<std::string>(&sample.input)) {
    lines.push_back(attr_option("input", util::resolve_attachment(*text, c.attachments)));
  } else {
    p->add_child(std::make_unique<tuifw::TextView>(tuifw::StyledString::styled("input", theme::attr_name())));
    p->add_child(input::input_view(sample.input, c.attachments));
  }
  std::optional<std::string> choices;
  // An empty choices list is treated like an absent one. {"A", "B", "C"} shows as "A, B, C".
  if (sample.choices && !sample.choices->empty()) choices = fmt::format("{}", fmt::join(*sample.choices, ", "));
  lines.push_back(attr_option("choices", choices));
  lines.push_back(attr_option("target", target_text(sample.target)));
  lines.push_back(attr_option("id", sample.id));
  lines.push_back(nested_attrs_option("metadata", sample.metadata));
  p->add_child(into_attrs_view(std::move(lines)));
  return p;
}

// The attribute lines of a score's value: one "value" line for a scalar or a sequence (its items
// joined with ", "), one line per entry of a mapping (none for an empty one).
std::vector<tuifw::StyledString> score_value_lines(const inspect::scorer::Value& value) {
  std::vector<tuifw::StyledString> lines;
  if (const auto* scalar = std::get_if<inspect::scorer::Scalar>(&value)) {
    lines.push_back(attr_option("value", *scalar));
  } else if (const auto* items = std::get_if<std::vector<inspect::scorer::Scalar>>(&value)) {
    std::vector<std::string> texts;
    for (const auto& item : *items) texts.push_back(common::text_form(item));
    lines.push_back(attr_option("value", fmt::format("{}", fmt::join(texts, ", "))));
  } else {
    // A mapping replaces lines outright, which loses nothing because lines is still empty here.
    // {"acc": 1, "f1": 0.5} gives two lines.
    lines = common::attr_lines(std::get<py::Map<inspect::scorer::Scalar>>(value));
  }
  return lines;
}

}  // namespace

std::unique_ptr<PageLayout> body(const inspect::event::StateEvent& e, const Context& c) {
  auto p = page(base_event_view(e.base, c.utc_offset));
  for (std::size_t i = 0; i < e.changes.size(); ++i) {
    const auto& change = e.changes[i];
    // An op whose text is "replace" with path "/messages/0" gives the title "replace /messages/0".
    auto title = fmt::format("{} {}", inspect::json::text(change.op), change.path);
    // Only the first change's section gets a blank line above it, which sets the list apart from
    // the base attributes. Later sections follow directly.
    p->add_child(util::padded(0, 0, i == 0 ? 1 : 0, 0, section(title, {3, 0, 0, 1}, change_page(change, c))));
  }
  return page(std::move(p));
}

std::unique_ptr<PageLayout> body(const inspect::event::SampleInitEvent& e, const Context& c) {
  // The inner page holds five children in order: base attributes, the "Sample" label, the sample,
  // the "State" label and the state's JSON view. The outer page wraps it as the body.
  return page(page(base_event_view(e.base, c.utc_offset), util::section_label("Sample"), sample_page(e.sample, c),
                   util::section_label("State"), json::json_value_view(e.state, c.attachments)));
}

std::unique_ptr<PageLayout> body(const inspect::event::ScoreEvent& e, const Context& c) {
  // The value lines come first, then answer, explanation and metadata, all in one attribute view.
  auto lines = score_value_lines(e.score.value);
  lines.push_back(attr_option("answer", e.score.answer));
  lines.push_back(attr_option("explanation", e.score.explanation));
  lines.push_back(nested_attrs_option("metadata", e.score.metadata));
  // intermediate sits in its own attribute view, above the Score heading.
  auto p = page(base_event_view(e.base, c.utc_offset), into_attrs_view({attr_option("intermediate", e.intermediate)}),
                util::section_label("Score"), into_attrs_view(std::move(lines)));
  // The Target heading and view appear only when the event carries a target.
  if (e.target) {
    p->add_child(util::section_label("Target"));
    p->add_child(target::target_view(*e.target));
  }
  return page(std::move(p));
}

std::unique_ptr<PageLayout> body(const inspect::event::ErrorEvent& e, const Context& c) {
  // The base attributes come first, then the error's message and traceback, in a page wrapped once
  // more as the body.
  return page(page(base_event_view(e.base, c.utc_offset), error::error_view(e.error)));
}

}  // namespace vesk::review::screens::log::advanced::event::kinds

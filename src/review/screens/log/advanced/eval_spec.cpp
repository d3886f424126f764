/*
 * Builds the full eval-spec page from a log's spec: one attribute view of the spec's own fields,
 * then a Dataset section and a Scorers section. Optional fields reach the screen through
 * attr_option and nested_attrs_option. The helpers here first turn lists, revisions and the
 * creation time into text for them. Unlike the other helpers, scorer_lines is declared in the
 * header and lives outside the anonymous namespace.
 */
#include "review/screens/log/advanced/eval_spec.hpp"

#include <fmt/ranges.h>

#include <string>
#include <vector>

#include "review/screens/common/attrs.hpp"
#include "review/screens/log/advanced/section.hpp"
#include "review/screens/log/advanced/util.hpp"
#include "rfc3339/rfc3339.hpp"
#include "tuifw/views/misc.hpp"

namespace vesk::review::screens::log::advanced::eval_spec {
namespace {

using common::attr_option;
using common::nested_attrs_option;
using tui::views::page_layout::PageLayout;
using tuifw::StyledString;
using Lines = std::vector<StyledString>;

// Absence stays distinct from an empty list: no tags gives nullopt, while an empty list gives the
// empty string. For example, {"a", "b"} gives "a, b".
std::optional<std::string> tags_text(const std::optional<std::vector<std::string>>& tags) {
  if (!tags) return std::nullopt;
  return fmt::to_string(fmt::join(*tags, ", "));
}

// The IDs joined with ", "; the empty text when absent.
std::string sample_ids_text(const std::optional<std::vector<inspect::log::SampleId>>& ids) {
  // Unlike tags_text, absence and an empty list both end as the same empty string here.
  if (!ids) return {};
  std::vector<std::string> texts;
  texts.reserve(ids->size());
  for (const auto& id : *ids) texts.push_back(common::text_form(id));
  return fmt::to_string(fmt::join(texts, ", "));
}

// An absent revision passes through as nullopt instead of being formatted.
std::optional<std::string> revision_text(const std::optional<inspect::log::EvalRevision>& revision) {
  if (!revision) return std::nullopt;
  return inspect::log::text(*revision);
}

Lines spec_lines(const inspect::log::EvalSpec& spec) {
  // The offset is taken once, at build time, and applied whatever the creation date. So a spec
  // created in winter and viewed in summer shows the summer offset.
  const std::string created =
      rfc3339::format_with_offset(spec.created.timestamp(), rfc3339::local_offset_now());
  // The order of this list is the order of the lines on screen.
  return {
      attr_option("eval_set_id", spec.eval_set_id),
      attr_option("eval_id", spec.eval_id),
      attr_option("run_id", spec.run_id),
      attr_option("created", created),
      attr_option("task", spec.task),
      attr_option("task_id", spec.task_id),
      attr_option("task_version", spec.task_version),
      attr_option("task_file", spec.task_file),
      attr_option("task_display_name", spec.task_display_name),
      attr_option("task_registry_name", spec.task_registry_name),
      nested_attrs_option("task_attribs", spec.task_attribs),
      nested_attrs_option("task_args", spec.task_args),
      nested_attrs_option("task_args_passed", spec.task_args_passed),
      attr_option("solver", spec.solver),
      nested_attrs_option("solver_args", spec.solver_args),
      attr_option("tags", tags_text(spec.tags)),
      attr_option("model", spec.model),
      attr_option("model_base_url", spec.model_base_url),
      nested_attrs_option("model_args", spec.model_args),
      attr_option("revision", revision_text(spec.revision)),
      nested_attrs_option("packages", spec.packages),
      nested_attrs_option("metadata", spec.metadata),
      nested_attrs_option("metrics", spec.metrics),
  };
}

// The dataset's attributes form one view, which dataset_view returns for eval_spec_view to place
// inside the Dataset section.
tuifw::BoxedView dataset_view(const inspect::log::EvalDataset& dataset) {
  return common::into_attrs_view(Lines{
      attr_option("name", dataset.name),
      attr_option("location", dataset.location),
      attr_option("samples", util::text_or_empty(dataset.samples)),
      attr_option("shuffled", util::text_or_empty(dataset.shuffled)),
      attr_option("sample_ids", sample_ids_text(dataset.sample_ids)),
  });
}

}  // namespace

Lines scorer_lines(const std::vector<inspect::log::EvalScorer>& scorers) {
  Lines lines;
  for (std::size_t i = 0; i < scorers.size(); ++i) {
    const auto& s = scorers[i];
    // An empty StyledString separates scorers, and the check on i keeps the list from starting
    // with one. Two scorers give 4 + 1 + 4 = 9 lines.
    if (i > 0) lines.emplace_back();
    lines.push_back(attr_option("name", s.name));
    lines.push_back(nested_attrs_option("options", s.options));
    lines.push_back(nested_attrs_option("metrics", s.metrics));
    lines.push_back(nested_attrs_option("metadata", s.metadata));
  }
  return lines;
}

std::unique_ptr<PageLayout> eval_spec_view(const inspect::log::EvalSpec& spec) {
  auto page = std::make_unique<PageLayout>();
  page->add_child(common::into_attrs_view(spec_lines(spec)));
  // The Dataset section sits one blank line below the attribute view.
  page->add_child(tuifw::PaddedView::lrtb(
      0, 0, 1, 0, section::section("Dataset", {3, 0, 0, 1}, dataset_view(spec.dataset))));
  // The Scorers section is always added. What it holds comes from view_or_none, which is handed
  // the list and the lambda that builds its attribute view.
  auto scorers = util::view_or_none(spec.scorers, [](const std::vector<inspect::log::EvalScorer>& list) {
    return common::into_attrs_view(scorer_lines(list));
  });
  page->add_child(section::section("Scorers", {3, 0, 0, 0}, std::move(scorers)));
  return page;
}

}  // namespace vesk::review::screens::log::advanced::eval_spec

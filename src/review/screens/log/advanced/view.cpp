/*
 * Builds the advanced page of a log inside a scroll view. set_log_sample clears the page and
 * refills it in order: a warning banner when the status is not Success, an attribute block, the
 * Eval spec, Eval plan and Results sections, Halt error when the log has one, and then the active
 * sample. results_view and score_lines turn the results record into attribute lines. add_sample
 * appends the sample's ID line and its view, and passes the shared log pointer on as the keep
 * argument. The constructor stores a raw pointer to the page before the scroll view takes
 * ownership of it, and every rebuild goes through that pointer.
 */
#include "review/screens/log/advanced/view.hpp"

#include <string>
#include <vector>

#include "review/components/banner.hpp"
#include "review/screens/common/attrs.hpp"
#include "review/screens/log/advanced/error.hpp"
#include "review/screens/log/advanced/eval_plan.hpp"
#include "review/screens/log/advanced/eval_spec.hpp"
#include "review/screens/log/advanced/sample.hpp"
#include "review/screens/log/advanced/section.hpp"
#include "review/screens/log/advanced/util.hpp"
#include "review/theme.hpp"
#include "tuifw/views/misc.hpp"
#include "tuifw/views/text_view.hpp"

namespace vesk::review::screens::log::advanced::view {
namespace {

using common::attr_option;
using common::nested_attrs_option;
using tui::views::page_layout::PageLayout;
using tuifw::PaddedView;
using tuifw::StyledString;
using Lines = std::vector<StyledString>;

// The lines of the results' scores, an empty line between consecutive scores.
Lines score_lines(const std::vector<inspect::log::EvalScore>& scores) {
  // Every score gives eight lines, and an empty line goes before each score after the first. Two
  // scores give 8 + 1 + 8 = 17 lines, and no scores give none.
  Lines lines;
  for (std::size_t i = 0; i < scores.size(); ++i) {
    const auto& s = scores[i];
    if (i > 0) lines.emplace_back();
    lines.push_back(attr_option("name", s.name));
    lines.push_back(attr_option("scorer", s.scorer));
    lines.push_back(attr_option("reducer", s.reducer));
    lines.push_back(attr_option("scored_samples", util::text_or_empty(s.scored_samples)));
    lines.push_back(attr_option("unscored_samples", util::text_or_empty(s.unscored_samples)));
    lines.push_back(nested_attrs_option("params", s.params));
    lines.push_back(nested_attrs_option("metrics", s.metrics));
    lines.push_back(nested_attrs_option("metadata", s.metadata));
  }
  return lines;
}

std::unique_ptr<PageLayout> results_view(const inspect::log::EvalResults& results) {
  auto page = std::make_unique<PageLayout>();
  page->add_child(common::into_attrs_view(Lines{
      attr_option("total_samples", results.total_samples),
      attr_option("completed_samples", results.completed_samples),
      nested_attrs_option("metadata", results.metadata),
  }));
  // An empty score list is turned into nullopt, the same as a missing one. view_or_none therefore
  // handles an empty list and an absent list alike, and score_lines is only called on a list that
  // has entries.
  const std::vector<inspect::log::EvalScore>* scores = nullptr;
  if (!results.scores.empty()) scores = &results.scores;
  auto body = util::view_or_none(scores ? std::optional(std::cref(*scores)) : std::nullopt,
                                 [](const auto& s) { return common::into_attrs_view(score_lines(s.get())); });
  // The Scores section is padded one row from the top, which separates it from the attribute block
  // above.
  page->add_child(PaddedView::lrtb(0, 0, 1, 0, section::section("Scores", {3, 0, 0, 0}, std::move(body))));
  return page;
}

std::unique_ptr<components::banner::Banner> status_banner(inspect::log::EvalStatus status) {
  StyledString text("Log status is ");
  // Only the status name is italic. The text around it stays plain.
  text.append(std::string(inspect::log::text(status)), tuifw::Effect::Italic);
  text.append(". Results may not be valid.");
  return std::make_unique<components::banner::Banner>(std::move(text));
}

void add_sample(PageLayout& page, util::Ref<inspect::log::EvalSample> sample, util::Keep keep) {
  StyledString line("Active sample ");
  // The sample ID is styled with theme::sample_id so it stands out from the "Active sample" label.
  line.append(common::text_form(sample->id), theme::sample_id());
  page.add_child(PaddedView::lrtb(1, 1, 1, 0, std::make_unique<tuifw::TextView>(std::move(line))));
  // The keep value is moved into the sample view together with the sample reference, so the
  // sample's sections can rely on it after this call returns.
  page.add_child(PaddedView::lrtb(3, 0, 0, 0, sample::eval_sample_view(sample, std::move(keep))));
}

}  // namespace

// The lambda runs while scroll_ is being initialized. It records the page's address in page_
// before the unique_ptr moves into scroll_. This depends on page_ being declared before scroll_:
// page_ is first set to nullptr, and the lambda's assignment comes after that, so it is not
// overwritten.
AdvancedView::AdvancedView() : page_(nullptr), scroll_([this] {
  auto page = std::make_unique<PageLayout>();
  page_ = page.get();
  return page;
}()) {}

void AdvancedView::set_log_sample(std::shared_ptr<const inspect::log::EvalLog> held, std::optional<std::size_t> sample) {
  PageLayout& page = *page_;
  // The page is cleared before the null check, so passing a null log leaves an empty page.
  page.clear();
  if (!held) return;
  const inspect::log::EvalLog& log = *held;
  if (log.status != inspect::log::EvalStatus::Success) page.add_child(status_banner(log.status));
  page.add_child(PaddedView::lrtb(1, 1, 1, 0, common::into_attrs_view(Lines{
      attr_option("location", log.location),
      attr_option("status", log.status),
      attr_option("version", log.version),
  })));
  page.add_child(PaddedView::lrtb(
      0, 0, 1, 0, section::section("Eval spec", {3, 1, 0, 1}, eval_spec::eval_spec_view(log.eval))));
  page.add_child(section::section("Eval plan", {3, 1, 0, 1}, eval_plan::eval_plan_view(log.plan)));
  page.add_child(section::section("Results", {3, 1, 0, 0}, util::view_or_none(log.results, [](const auto& r) {
                                    return results_view(r);
                                  })));
  if (log.error) page.add_child(section::section("Halt error", {3, 1, 0, 0}, error::error_view(*log.error)));
  // No sample is added when there is no index, no sample list, or an index at or past its size;
  // for 3 samples, index 3 adds nothing. held converts to the keep argument of add_sample.
  if (sample && log.samples && *sample < log.samples->size()) add_sample(page, (*log.samples)[*sample], held);
}

}  // namespace vesk::review::screens::log::advanced::view

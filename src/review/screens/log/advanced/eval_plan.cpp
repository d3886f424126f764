/*
 * Lays out a log's plan as a page. It shows an optional name attribute and an optional "Steps"
 * heading. Then each solver step and the finish step follow, each as a plain text line with its
 * parameters indented beneath it.
 */
#include "review/screens/log/advanced/eval_plan.hpp"

#include <string>
#include <vector>

#include "review/screens/common/attrs.hpp"
#include "review/screens/log/advanced/util.hpp"
#include "tuifw/views/misc.hpp"
#include "tuifw/views/text_view.hpp"

namespace vesk::review::screens::log::advanced::eval_plan {
namespace {

using tui::views::page_layout::PageLayout;

// The step's line, then its parameters (when it has any) indented by two cells.
void add_step(PageLayout& page, std::string line, const inspect::log::EvalPlanStep& step) {
  page.add_child(std::make_unique<tuifw::TextView>(std::move(line)));
  // A step with no parameters adds only its line, so no empty indented view follows it.
  if (step.params.empty()) return;
  page.add_child(tuifw::PaddedView::lrtb(2, 0, 0, 0, common::into_attrs_view(common::attr_lines(step.params))));
}

}  // namespace

std::unique_ptr<PageLayout> eval_plan_view(const inspect::log::EvalPlan& plan) {
  auto page = std::make_unique<PageLayout>();
  // "plan" counts as the default name and is hidden. For example, a plan named "plan" with two
  // steps and no finish gets no name and no heading, only the two step lines.
  const bool named = plan.name != "plan";
  if (named)
    page->add_child(common::into_attrs_view({common::attr_option("name", plan.name)}));
  if (plan.finish || (named && !plan.steps.empty())) page->add_child(util::section_label("Steps"));
  for (const auto& step : plan.steps) add_step(*page, step.solver, step);
  if (plan.finish) add_step(*page, "Finish", *plan.finish);
  return page;
}

}  // namespace vesk::review::screens::log::advanced::eval_plan

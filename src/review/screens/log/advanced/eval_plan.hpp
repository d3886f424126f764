// The plan of a log: its name when it is not the default, its steps and its finish step.
#pragma once

#include <memory>

#include "inspect/log/spec.hpp"
#include "tui/views/page_layout.hpp"

namespace vesk::review::screens::log::advanced::eval_plan {

// A plan named other than "plan" shows its name; the dim heading "Steps" stands above the
// steps when there is a finish step, or when the name was shown and there are steps. Each step
// is its solver's name and, below it indented by two cells, its parameters; the finish step
// shows as "Finish" and its parameters.
std::unique_ptr<tui::views::page_layout::PageLayout> eval_plan_view(const inspect::log::EvalPlan& plan);

}  // namespace vesk::review::screens::log::advanced::eval_plan

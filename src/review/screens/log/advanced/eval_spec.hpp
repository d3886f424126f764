// The eval spec of a log in full: its attributes, then the Dataset and Scorers sections.
#pragma once

#include <memory>

#include "inspect/log/spec.hpp"
#include "tui/views/page_layout.hpp"
#include "tuifw/text.hpp"

namespace vesk::review::screens::log::advanced::eval_spec {

// "created" shows in the local time zone's offset of the moment the page is built.
std::unique_ptr<tui::views::page_layout::PageLayout> eval_spec_view(const inspect::log::EvalSpec& spec);

// The lines of a list of scorers (name, options, metrics, metadata), an empty line between
// consecutive scorers.
std::vector<tuifw::StyledString> scorer_lines(const std::vector<inspect::log::EvalScorer>& scorers);

}  // namespace vesk::review::screens::log::advanced::eval_spec

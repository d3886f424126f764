// The scores of a sample on the sample page: one score's verdict, explanation and answer, and
// all scores of a sample, each in its own section unless there is only one.
#pragma once

#include <memory>
#include <string>

#include "inspect/scorer/score.hpp"
#include "py/value.hpp"
#include "tui/views/page_layout.hpp"
#include "tuifw/text.hpp"

namespace vesk::review::screens::log::simplified::scores {

using tui::views::page_layout::PageLayout;

// "Correct" for the value text "C", "Incorrect" for "I" (in their styles), else the text in
// `other`.
tuifw::StyledString verdict(const std::string& value_text, tuifw::Style other);

// One score: its verdict; its explanation (dim) when not empty; an "Answer" section when it has
// an answer (an empty one too), open for an incorrect score, with a blank row below the answer
// when `pad_answer` is set. The metadata is not shown.
std::unique_ptr<PageLayout> score_view(const inspect::scorer::Score& score, bool pad_answer);

// The scores of a sample. A lone score is shown bare (no title, no section); several are shown
// by scorer name in byte order, each a section titled with its name and verdict, open exactly
// when it is incorrect. An empty map gives an empty layout.
std::unique_ptr<PageLayout> sample_scores(const py::Map<inspect::scorer::Score>& scores);

}  // namespace vesk::review::screens::log::simplified::scores

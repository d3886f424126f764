/*
 * Renders the scores of a sample. verdict turns the value texts "C" and "I" into styled words.
 * score_view stacks one score's verdict, explanation and collapsible answer. sample_scores shows a
 * lone score bare, or wraps each of several scores in a toggle section titled with its scorer
 * name. The value text from inspect::scorer::text decides both the verdict word and whether a
 * section starts open.
 */
#include "review/screens/log/simplified/scores.hpp"

#include <algorithm>
#include <vector>

#include "review/components/toggle.hpp"
#include "review/theme.hpp"
#include "tuifw/views/misc.hpp"
#include "tuifw/views/text_view.hpp"

namespace vesk::review::screens::log::simplified::scores {

using components::toggle::make_toggle;
using tuifw::PaddedView;
using tuifw::StyledString;
using tuifw::TextView;

StyledString verdict(const std::string& value_text, tuifw::Style other) {
  if (value_text == "C") return StyledString::styled("Correct", theme::correct());
  if (value_text == "I") return StyledString::styled("Incorrect", theme::incorrect());
  // Any other value text, such as "0.5", is shown unchanged in the caller's style.
  return StyledString::styled(value_text, other);
}

std::unique_ptr<PageLayout> score_view(const inspect::scorer::Score& score, bool pad_answer) {
  const std::string value = inspect::scorer::text(score.value);
  auto page = std::make_unique<PageLayout>();
  page->add_child(std::make_unique<TextView>(verdict(value, tuifw::Style::none())));
  // An explanation that is present but empty is skipped, so it adds no stray blank row.
  if (score.explanation && !score.explanation->empty()) {
    auto explanation = std::make_unique<TextView>(*score.explanation);
    explanation->style(theme::label());
    page->add_child(PaddedView::lrtb(0, 0, 1, 0, std::move(explanation)));
  }
  if (score.answer) {
    // The answer's style is chosen by theme::answer from the score's value text.
    auto text = std::make_unique<TextView>(StyledString::styled(*score.answer, theme::answer(value)));
    auto section = make_toggle("Answer", PaddedView::lrtb(3, 0, 1, pad_answer ? 1 : 0, std::move(text)));
    // The answer starts open only when the value text is exactly "I". A correct score or any other
    // value starts collapsed.
    section->expanded(value == "I");
    page->add_child(PaddedView::lrtb(0, 0, 1, 0, std::move(section)));
  }
  return page;
}

std::unique_ptr<PageLayout> sample_scores(const py::Map<inspect::scorer::Score>& scores) {
  auto page = std::make_unique<PageLayout>();
  // A lone score gets no section and no title row. Its answer is padded below whenever it has one.
  if (scores.size() == 1) {
    const auto& score = scores.begin()->second;
    page->add_child(score_view(score, score.answer.has_value()));
    return page;
  }
  std::vector<const std::string*> names;
  names.reserve(scores.size());
  // Only pointers to the keys are collected, so no names are copied. Sorting them sets the section
  // order by byte comparison of the names, whatever order the map iterates in.
  for (const auto& entry : scores) names.push_back(&entry.first);
  std::stable_sort(names.begin(), names.end(), [](const auto* a, const auto* b) { return *a < *b; });
  for (std::size_t i = 0; i < names.size(); ++i) {
    const auto& score = scores.at(*names[i]);
    const std::string value = inspect::scorer::text(score.value);
    StyledString title(*names[i] + " ");
    title.append(verdict(value, theme::label()));
    // The body is indented three columns, with a blank row below every section but the last. The
    // nested answer gets no extra pad.
    auto body = PaddedView::lrtb(3, 0, 1, i + 1 < names.size() ? 1 : 0, score_view(score, false));
    auto section = make_toggle(std::move(title), std::move(body));
    // The section starts open only for an "I" value, like the answer inside it.
    section->expanded_label(*names[i]).expanded(value == "I");
    page->add_child(std::move(section));
  }
  return page;
}

}  // namespace vesk::review::screens::log::simplified::scores

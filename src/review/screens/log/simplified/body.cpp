/*
 * Builds the simplified page of one sample inside a scroll view. Body::set_sample rebuilds it with
 * Input and Output panels, an Errors section when the sample's events hold errors, a Score panel
 * when there are scores, and a collapsed Transcript. The Input, Output and Score panels are named
 * and share one PanelMemory with the body. Each panel's focus callback writes its own value into
 * that memory, and set_sample reads it back to focus the same panel again on the next sample.
 */
#include "review/screens/log/simplified/body.hpp"

#include <string>
#include <vector>

#include "inspect/log/queries.hpp"
#include "review/components/panel.hpp"
#include "review/components/toggle.hpp"
#include "review/screens/log/simplified/chat_message.hpp"
#include "review/screens/log/simplified/errors.hpp"
#include "review/screens/log/simplified/input.hpp"
#include "review/screens/log/simplified/output.hpp"
#include "review/screens/log/simplified/scores.hpp"
#include "review/screens/log/simplified/target.hpp"
#include "review/theme.hpp"
#include "tuifw/views/misc.hpp"
#include "tuifw/views/text_view.hpp"

namespace vesk::review::screens::log::simplified::body {

using components::panel::Panel;
using components::toggle::make_toggle;
using tui::views::page_layout::PageLayout;
using tui::views::scroll_view::ScrollView;
using tuifw::BoxedView;
using tuifw::PaddedView;

namespace {

// These names serve both as the tuifw::named labels and as the targets of focus_view, so the two
// must agree. An enum value outside the switch falls back to "input".
const char* name_of(BodyPanel p) {
  switch (p) {
    case BodyPanel::Input: return "input";
    case BodyPanel::Output: return "output";
    case BodyPanel::Score: return "score";
  }
  return "input";
}

template <class V>
std::unique_ptr<Panel<V>> styled_panel(std::unique_ptr<V> view, const theme::PanelStyles& styles) {
  auto panel = components::panel::make_panel(std::move(view));
  // Sets the plain, border and focused-border styles from one theme entry.
  panel->style(styles.style).border_style(styles.border).focus_border_style(styles.focused_border);
  return panel;
}

// A panel that records itself as the remembered one whenever it takes the focus.
BoxedView remembered_panel(BoxedView view, BodyPanel which, const std::shared_ptr<PanelMemory>& memory) {
  auto panel = styled_panel(std::move(view), theme::section_panel());
  // The callback captures the shared memory by value, so the memory stays valid for as long as the
  // panel's callback exists. It records the panel and returns ignored.
  panel->on_focus([memory, which](Panel<tuifw::View>&) {
    memory->set(which);
    return tuifw::EventResult::ignored();
  });
  return tuifw::named(name_of(which), std::move(panel));
}

// A titled section, expanded, one column in from each side.
BoxedView section(std::string title, BoxedView body, bool expanded) {
  auto toggle = make_toggle(std::move(title), std::move(body));
  toggle->expanded(expanded);
  // Every section is padded one column on the left and right.
  return PaddedView::lrtb(1, 1, 0, 0, std::move(toggle));
}

BoxedView panel_section(std::string title, BoxedView view, BodyPanel which,
                        const std::shared_ptr<PanelMemory>& memory) {
  // Panel sections start expanded and leave one blank row under the panel.
  return section(std::move(title), PaddedView::lrtb(0, 0, 0, 1, remembered_panel(std::move(view), which, memory)),
                 true);
}

// Copies each ErrorEvent's error in the order of the events; a sample with no error events gives
// an empty list.
std::vector<inspect::error::EvalError> error_events(const inspect::log::EvalSample& sample) {
  std::vector<inspect::error::EvalError> errors;
  for (const auto& event : sample.events)
    if (const auto* e = std::get_if<inspect::event::ErrorEvent>(&event)) errors.push_back(e->error);
  return errors;
}

BoxedView score_page(const inspect::log::EvalSample& sample) {
  // sample.scores is dereferenced without a check, so the caller must only call this when scores
  // are present. add_sections checks that they are present and non-empty.
  const auto& scores = *sample.scores;
  // With exactly one score that carries an answer, the Target toggle gets no top gap; otherwise it
  // is separated by one row.
  const bool lone_answer = scores.size() == 1 && scores.begin()->second.answer.has_value();
  auto target = make_toggle("Target", PaddedView::lrtb(3, 0, 1, 0, target::target_view(sample.target)));
  // The Target section opens on its own only when is_correct compares equal to false.
  target->expanded(inspect::log::is_correct(sample) == false);
  auto page = std::make_unique<PageLayout>();
  page->add_child(scores::sample_scores(scores));
  page->add_child(PaddedView::lrtb(0, 0, lone_answer ? 0 : 1, 0, std::move(target)));
  return page;
}

BoxedView transcript(const std::vector<inspect::model::ChatMessage>& messages) {
  auto page = std::make_unique<PageLayout>();
  // A transcript with no messages shows the "Empty" placeholder instead of message toggles.
  if (messages.empty()) page->add_child(chat_message::empty_view());
  for (const auto& message : messages) {
    auto panel = styled_panel(chat_message::chat_message_view(message), theme::message_panel());
    page->add_child(make_toggle(std::string(message.role()), PaddedView::lrtb(0, 0, 0, 1, std::move(panel))));
  }
  // The transcript is the only section that starts collapsed; its contents are indented two
  // columns.
  return section("Transcript", PaddedView::lrtb(2, 0, 0, 0, std::move(page)), false);
}

void add_sections(PageLayout& page, const inspect::log::EvalSample& sample, const std::shared_ptr<PanelMemory>& memory) {
  page.add_child(panel_section("Input", input::input_view(sample.input), BodyPanel::Input, memory));
  page.add_child(panel_section("Output", output::output_view(sample.output), BodyPanel::Output, memory));
  auto errors = error_events(sample);
  if (!errors.empty()) {
    auto panel = styled_panel(errors::errors_view(std::move(errors)), theme::section_panel());
    page.add_child(section("Errors", PaddedView::lrtb(0, 0, 1, 1, std::move(panel)), true));
  }
  // The Score panel is left out when scores are missing or empty. A remembered Score panel then
  // has no view with that name to focus.
  if (sample.scores && !sample.scores->empty())
    page.add_child(panel_section("Score", score_page(sample), BodyPanel::Score, memory));
  page.add_child(transcript(sample.messages));
}

}  // namespace

// page() relies on the scroll view's inner view being this PageLayout.
Body::Body()
    : Wrapper(std::make_unique<ScrollView>(std::make_unique<PageLayout>())), panel_(std::make_shared<PanelMemory>()) {}

PageLayout& Body::page() { return *get().inner_as<PageLayout>(); }

void Body::clear() {
  page().clear();
  get().core().set_offset({0, 0});
}

void Body::set_sample(const inspect::log::EvalLog& log, std::optional<std::size_t> sample, bool reset_focus) {
  // The reset happens before any early return, so even a "No samples" page leaves the remembered
  // panel at Input.
  if (reset_focus) panel_->set(BodyPanel::Input);
  auto& page = this->page();
  page.clear();
  get().core().set_offset({0, 0});
  // A missing sample list and a missing or out-of-range index each get their own message in place
  // of the sections.
  if (!log.samples) {
    page.add_child(std::make_unique<tuifw::TextView>("No samples for this log."));
    return;
  }
  if (!sample || *sample >= log.samples->size()) {
    page.add_child(std::make_unique<tuifw::TextView>("No active samples."));
    return;
  }
  add_sections(page, (*log.samples)[*sample], panel_);
  // The page starts at the top; the remembered panel is scrolled into view once the body has a
  // size (before its first layout, focusing alone).
  auto& scroll = get();
  const char* name = name_of(panel_->get());
  // A viewport height above zero means the body has been laid out, so focus_view on the scroll
  // view can also scroll the panel into view. Before the first layout only the page's focus is
  // moved. The result is discarded, so a name with no view leaves the focus where it was.
  if (scroll.core().viewport_size().y > 0) (void)scroll.focus_view(name);
  else (void)page.focus_view(name);
}

}  // namespace vesk::review::screens::log::simplified::body

/*
 * Builds the debug console screen and routes its keys. The constructor stacks a header, the log
 * list and the footer, and names the last two so that set_filter and filter can reach them later
 * through call_on_name. Key presses become actions that run on the UI root: they open the help,
 * the confirm-to-clear dialog, or the filter dialog seeded with the filter in force. Any other
 * event goes down to the stacked views.
 */
#include "review/screens/console/screen.hpp"

#include "review/app.hpp"
#include "review/components/footer.hpp"
#include "review/components/header.hpp"
#include "review/dialogs/confirm.hpp"
#include "review/dialogs/help.hpp"
#include "review/screens/console/filter.hpp"
#include "review/screens/console/view.hpp"
#include "review/theme.hpp"
#include "tuifw/views/linear_layout.hpp"

namespace vesk::review::screens::console::screen {

using components::footer::Footer;
using tuifw::Effect;
using tuifw::EventResult;
using tuifw::Root;
using tuifw::StyledString;
using view::ConsoleView;

namespace {

// An empty filter reads "All events"; any other filter shows the dim word "Filter " followed by
// the text in the footer value style, for example "Filter timeout".
StyledString footer_text(const std::string& filter) {
  if (filter.empty()) return StyledString::styled("All events", Effect::Dim);
  StyledString s = StyledString::styled("Filter ", Effect::Dim);
  s.append(filter, theme::footer_value());
  return s;
}

}  // namespace

ConsoleScreen::ConsoleScreen(tuifw::LogBuffer& buffer) : buffer_(buffer) {
  // The screen opens with no filter, so the footer starts at the "All events" text.
  auto footer = std::make_unique<Footer>(footer_text(""));
  footer->help_keys({"?:help", "q:go back"});

  auto stack = tuifw::LinearLayout::vertical();
  stack->add_child(std::make_unique<components::header::Header>(StyledString("Vesk - Debug console")));
  stack->add_child(tuifw::ResizedView::full_screen(tuifw::named("console", std::make_unique<ConsoleView>(buffer))));
  stack->add_child(tuifw::ResizedView::full_width(tuifw::named("footer", std::move(footer))));
  (void)stack->take_focus(tuifw::Direction::None);  // the header takes no focus: the list has it
  stack_ = tuifw::ResizedView::full_width(std::move(stack));
}

void ConsoleScreen::set_filter(const std::string& text) {
  // The list and the footer are updated together, so the footer text matches the filter that
  // narrows the list.
  tuifw::call_on_name<ConsoleView>(*this, "console", [&](ConsoleView& v) { v.set_filter(text); });
  tuifw::call_on_name<Footer>(*this, "footer", [&](Footer& f) { f.set_text(footer_text(text)); });
}

std::string ConsoleScreen::filter() {
  std::string out;
  // out is only set inside the callback; if the callback does not run, an empty string comes back.
  tuifw::call_on_name<ConsoleView>(*this, "console", [&](ConsoleView& v) { out = v.filter(); });
  return out;
}

EventResult ConsoleScreen::on_event(const tuifw::Event& event) {
  // These keys are handled before the stacked views see the event, so the list never receives
  // them; the returned actions run later on the root.
  if (event.is_char(U'/')) return EventResult::consumed(&ConsoleScreen::on_filter);
  if (event.is_char(U'?')) return EventResult::consumed(&ConsoleScreen::on_help);
  if (event.is_char(U'q') || event.is_char(U'Q') || event.is_char(U'`')) return EventResult::consumed(app::go_back());
  if (event.is_char(U'c'))
    return EventResult::consumed([buffer = &buffer_](Root& root) { on_clear(root, *buffer); });
  return stack_->on_event(event);
}

void ConsoleScreen::on_help(Root& root) {
  using dialogs::help::HelpRow;
  using dialogs::help::HelpSection;
  dialogs::help::show(root, "Help - Debug console",
                      {HelpSection{std::nullopt, {HelpRow{"Up, Down", "Scroll events"}, HelpRow{"Left, Right", ""}}},
                       HelpSection{std::nullopt, {HelpRow{"/", "Filter events"}, HelpRow{"c", "Clear events"}}},
                       HelpSection{std::nullopt, {HelpRow{"q", "Go back to previous screen"}}}});
}

void ConsoleScreen::on_clear(Root& root, tuifw::LogBuffer& buffer) {
  // The Yes callback holds the buffer by reference, so the buffer must outlive the dialog.
  root.add_layer(std::make_unique<dialogs::confirm::ConfirmDialog>(
      "Clear console events?", [&buffer](Root&) { buffer.clear(); }));
}

void ConsoleScreen::on_filter(Root& root) {
  // The result is an optional; when it holds no value, the dialog opens on an empty field.
  auto current = app::App::with_screen<ConsoleScreen>(root, app::AppScreen::Console,
                                                      [](ConsoleScreen& screen) { return screen.filter(); });
  auto dialog = std::make_unique<filter::FilterDialog>();
  dialog->filter(current ? *current : std::string());
  root.add_layer(std::move(dialog));
}

}  // namespace vesk::review::screens::console::screen

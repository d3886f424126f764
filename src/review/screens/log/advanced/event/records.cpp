// The bodies of the kinds shown through the record views: model and tool calls, state changes,
// a sample's initialisation, scores and errors. Until those views exist here, each shows the
// debug text of its payload.
#include "review/screens/log/advanced/event/kinds.hpp"

namespace vesk::review::screens::log::advanced::event::kinds {

std::unique_ptr<PageLayout> body(const inspect::event::ModelEvent& e, const Context&) { return debug_text_body(e); }
std::unique_ptr<PageLayout> body(const inspect::event::ToolEvent& e, const Context&) { return debug_text_body(e); }
std::unique_ptr<PageLayout> body(const inspect::event::StateEvent& e, const Context&) { return debug_text_body(e); }
std::unique_ptr<PageLayout> body(const inspect::event::SampleInitEvent& e, const Context&) { return debug_text_body(e); }
std::unique_ptr<PageLayout> body(const inspect::event::ScoreEvent& e, const Context&) { return debug_text_body(e); }
std::unique_ptr<PageLayout> body(const inspect::event::ErrorEvent& e, const Context&) { return debug_text_body(e); }

}  // namespace vesk::review::screens::log::advanced::event::kinds

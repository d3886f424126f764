/*
 * Renders a task version and a revision as text; e.g. origin "o" and commit "c" give "o c".
 */
#include "inspect/log/spec.hpp"

namespace vesk::inspect::log {

std::string text(const TaskVersion& version) {
  if (const auto* s = std::get_if<std::string>(&version)) return *s;
  return std::to_string(std::get<std::uint32_t>(version));
}

std::string text(const EvalRevision& revision) { return revision.origin + " " + revision.commit; }

}  // namespace vesk::inspect::log

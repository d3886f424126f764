/*
 * Renders a content part into the texts declared in content_text.hpp. Each alternative has its own
 * heading and fields overload, and kind_heading and content_fields dispatch to them through
 * std::visit, so adding an alternative to Content without both overloads stops this file from
 * compiling. Optional members pass through as unset field values and are not turned into empty
 * texts. content_text does not use the visitor; it picks out text and reasoning parts and leaves
 * every other kind to the debug printer.
 */
#include "inspect/model/content_text.hpp"

#include <variant>

#include "inspect/json/json.hpp"
#include "py/debug_text.hpp"

namespace vesk::inspect::model {

namespace {

using Fields = std::vector<ContentField>;

// These words match the list in the header's comment and are returned as views of string literals,
// so they stay valid for the life of the program.
std::string_view heading(const ContentText&) { return "Text"; }
std::string_view heading(const ContentReasoning&) { return "Reasoning"; }
std::string_view heading(const ContentImage&) { return "Image"; }
std::string_view heading(const ContentAudio&) { return "Audio"; }
std::string_view heading(const ContentVideo&) { return "Video"; }
std::string_view heading(const ContentData&) { return "Data"; }
std::string_view heading(const ContentToolUse&) { return "Tool use"; }
std::string_view heading(const ContentDocument&) { return "Document"; }

// Only the text is listed; the refusal flag is left out.
Fields fields(const ContentText& c) { return {{"text", c.text}}; }
// The bool is turned into the text "true" or "false", while summary and signature are copied as
// optionals and stay unset when absent.
Fields fields(const ContentReasoning& c) {
  return {{"reasoning", c.reasoning},
          {"summary", c.summary},
          {"signature", c.signature},
          {"redacted", c.redacted ? "true" : "false"}};
}
Fields fields(const ContentImage& c) { return {{"image", c.image}, {"detail", c.detail}}; }
Fields fields(const ContentAudio& c) { return {{"audio", c.audio}, {"format", c.format}}; }
Fields fields(const ContentVideo& c) { return {{"video", c.video}, {"format", c.format}}; }
// One field per map entry, with space reserved up front. The names are views of the map's own
// keys, so the returned fields must not outlive the part; for example, a map with keys a and b
// gives two fields named a and b, with the values' JSON text.
Fields fields(const ContentData& c) {
  Fields out;
  out.reserve(c.data.size());
  for (const auto& [key, value] : c.data) out.push_back({key, json::text(value)});
  return out;
}
Fields fields(const ContentToolUse& c) {
  return {{"tool_type", c.tool_type}, {"id", c.id},         {"name", c.name},  {"context", c.context},
          {"arguments", c.arguments}, {"result", c.result}, {"error", c.error}};
}
Fields fields(const ContentDocument& c) {
  return {{"document", c.document}, {"filename", c.filename}, {"mime_type", c.mime_type}};
}

// The cast to the base variant hands std::visit the std::variant itself, so it does not have to
// deduce it from the derived Content type.
template <class F>
decltype(auto) visit(const Content& part, F&& f) {
  return std::visit(std::forward<F>(f), static_cast<const Content::variant&>(part));
}

}  // namespace

std::string_view kind_heading(const Content& part) {
  return visit(part, [](const auto& c) { return heading(c); });
}

std::vector<ContentField> content_fields(const Content& part) {
  return visit(part, [](const auto& c) { return fields(c); });
}

// Only text and reasoning parts get a tailored text; every other kind falls through to the
// multi-line debug form.
std::string content_text(const Content& part) {
  if (const auto* text = std::get_if<ContentText>(&part)) return text->text;
  if (const auto* r = std::get_if<ContentReasoning>(&part))
    return "Reasoning: " + (r->redacted ? std::string("[REDACTED]") : r->reasoning);
  return debug::pretty(part);
}

}  // namespace vesk::inspect::model

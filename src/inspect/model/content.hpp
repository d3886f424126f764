// Content parts of chat messages: text, reasoning, image, audio, video, data, tool use, document.
#pragma once

#include <optional>
#include <string>
#include <variant>

#include "inspect/json/json.hpp"
#include "py/debug_text.hpp"
#include "py/record.hpp"

namespace vesk::inspect::model {

// A plain text part; refusal is kept optional, so an unset flag stays apart from an explicit
// false, and content_fields does not list it.
struct ContentText {
  std::string text;
  std::optional<bool> refusal;
};
// The function-local static builds the record once, on first use; each field pairs the Python
// attribute name with the member it fills.
inline const auto& py_record(ContentText*) {
  static const auto r = py::record("ContentText", py::field("text", &ContentText::text),
                                   py::field("refusal", &ContentText::refusal));
  return r;
}

// Unlike the optional summary and signature, redacted is a plain bool that defaults to false; when
// it is true, content_text shows "[REDACTED]" in place of the reasoning.
struct ContentReasoning {
  std::string reasoning;
  std::optional<std::string> summary;
  std::optional<std::string> signature;
  bool redacted = false;
};
inline const auto& py_record(ContentReasoning*) {
  static const auto r = py::record(
      "ContentReasoning", py::field("reasoning", &ContentReasoning::reasoning),
      py::field("summary", &ContentReasoning::summary), py::field("signature", &ContentReasoning::signature),
      py::field("redacted", &ContentReasoning::redacted));
  return r;
}

struct ContentImage {
  std::string image;
  std::string detail;
};
inline const auto& py_record(ContentImage*) {
  static const auto r = py::record("ContentImage", py::field("image", &ContentImage::image),
                                   py::field("detail", &ContentImage::detail));
  return r;
}

struct ContentAudio {
  std::string audio;
  std::string format;
};
inline const auto& py_record(ContentAudio*) {
  static const auto r = py::record("ContentAudio", py::field("audio", &ContentAudio::audio),
                                   py::field("format", &ContentAudio::format));
  return r;
}

struct ContentVideo {
  std::string video;
  std::string format;
};
inline const auto& py_record(ContentVideo*) {
  static const auto r = py::record("ContentVideo", py::field("video", &ContentVideo::video),
                                   py::field("format", &ContentVideo::format));
  return r;
}

// The whole payload is one JSON map; content_fields lists each of its entries as a separate field
// rather than listing data itself.
struct ContentData {
  json::JsonMap data;
};
inline const auto& py_record(ContentData*) {
  static const auto r = py::record("ContentData", py::field("data", &ContentData::data));
  return r;
}

// Only context and error are optional here; a missing tool_type, id, name, arguments or result
// fails the read of the part.
struct ContentToolUse {
  std::string tool_type;
  std::string id;
  std::string name;
  std::optional<std::string> context;
  std::string arguments;
  std::string result;
  std::optional<std::string> error;
};
inline const auto& py_record(ContentToolUse*) {
  static const auto r = py::record(
      "ContentToolUse", py::field("tool_type", &ContentToolUse::tool_type), py::field("id", &ContentToolUse::id),
      py::field("name", &ContentToolUse::name), py::field("context", &ContentToolUse::context),
      py::field("arguments", &ContentToolUse::arguments), py::field("result", &ContentToolUse::result),
      py::field("error", &ContentToolUse::error));
  return r;
}

// All three members are required texts, so a document part without a filename or mime_type does
// not read.
struct ContentDocument {
  std::string document;
  std::string filename;
  std::string mime_type;
};
inline const auto& py_record(ContentDocument*) {
  static const auto r = py::record("ContentDocument", py::field("document", &ContentDocument::document),
                                   py::field("filename", &ContentDocument::filename),
                                   py::field("mime_type", &ContentDocument::mime_type));
  return r;
}

// One content part, selected by the word of its `type`.
struct Content : std::variant<ContentText, ContentReasoning, ContentImage, ContentAudio, ContentVideo, ContentData,
                              ContentToolUse, ContentDocument> {
  using variant::variant;
};
// The part is chosen by the word in its type attribute, and the eight kinds are listed in the same
// order as the variant's alternatives; a word outside these eight fails with "unknown content
// type".
inline const auto& py_choice(Content*) {
  static const auto c = py::tagged<Content>(
      "Content", "type", "unknown content type", py::kind("text", "Text"), py::kind("reasoning", "Reasoning"),
      py::kind("image", "Image"), py::kind("audio", "Audio"), py::kind("video", "Video"), py::kind("data", "Data"),
      py::kind("tool_use", "ToolUse"), py::kind("document", "Document"));
  return c;
}

}  // namespace vesk::inspect::model

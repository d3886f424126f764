// The texts of a content part, for every place that shows one: the heading word of its kind,
// its fields as named texts, and the one-block text of the review's simplified page. Pure
// functions of the part; the texts are copies (a base64 image stays whole).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "inspect/model/content.hpp"

namespace vesk::inspect::model {

// The heading word of a part's kind: "Text", "Reasoning", "Image", "Audio", "Video", "Data",
// "Tool use" or "Document".
std::string_view kind_heading(const Content& part);

// One field of a part: its name and its text, none for an optional field that is not set.
struct ContentField {
  std::string_view name;
  std::optional<std::string> value;
};

// The fields of a part in record order, as texts: text; reasoning, summary, signature,
// redacted ("true"/"false"); image, detail; audio, format; video, format; one field per entry
// of a data map (its key, the JSON value's text form, in the map's order); tool_type, id, name,
// context, arguments, result, error; document, filename, mime_type.
std::vector<ContentField> content_fields(const Content& part);

// The text of a part as one block: a text part's text; a reasoning part as "Reasoning: "
// followed by "[REDACTED]" when it is redacted, else by its reasoning (summary and signature
// left out); every other kind as its multi-line debug text.
std::string content_text(const Content& part);

}  // namespace vesk::inspect::model

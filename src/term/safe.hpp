// Text from outside the program (a log, a file name, an interpreter's error) made safe to write
// to a terminal: the one routine behind messages, tables, prompts and log records.
#pragma once

#include <string>
#include <string_view>

namespace vesk::term {

// `text` with nothing left that a terminal acts on: the C0 controls other than line feed and
// tab, and DEL, as their pictures ("␛" for ESC, "␇" for BEL, "␡" for DEL); the C1 controls
// (U+0080 to U+009F) as "\u{9b}"; each byte that does not belong to valid UTF-8 as "\x9B".
// Everything else stays, so a safe text comes back unchanged.
std::string shown_safely(std::string_view text);

}  // namespace vesk::term

// Decodes the bytes a terminal sends into events: keys with modifiers, characters (UTF-8),
// SGR mouse reports and a lone Esc.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "tuifw/event.hpp"

namespace vesk::tuifw {

class InputDecoder {
 public:
  // Adds bytes and returns the events now complete. An incomplete sequence at the end
  // (an escape sequence or a UTF-8 character cut short) waits for more bytes.
  std::vector<Event> feed(std::string_view bytes);
  // Called when no more bytes came for a while: what is pending is taken as typed
  // (a lone Esc becomes the Esc key; a cut sequence is dropped).
  std::vector<Event> flush();
  bool has_pending() const { return !buf_.empty(); }

 private:
  // Decodes one event at the start of buf_; returns the bytes used, 0 when incomplete.
  // `used_only` is set when the bytes make no event.
  std::size_t decode_one(std::vector<Event>& out, bool final);
  std::string buf_;
};

}  // namespace vesk::tuifw

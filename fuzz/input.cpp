// The terminal input decoder: any bytes, fed whole or cut into any pieces, decode to at most
// one event per byte and leave nothing behind after a flush.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <fuzzer/FuzzedDataProvider.h>

#include "check.hpp"
#include "tuifw/input.hpp"

using vesk::tuifw::Event;
using vesk::tuifw::InputDecoder;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider in(data, size);
  InputDecoder pieces;
  std::vector<Event> events;
  while (in.remaining_bytes() > 0) {
    std::string piece = in.ConsumeRandomLengthString(16);
    if (piece.empty() && in.remaining_bytes() > 0) piece = in.ConsumeBytesAsString(1);
    for (auto& e : pieces.feed(piece)) events.push_back(e);
  }
  for (auto& e : pieces.flush()) events.push_back(e);
  FUZZ_CHECK(!pieces.has_pending());
  FUZZ_CHECK(events.size() <= size);

  InputDecoder whole;
  const std::string all(reinterpret_cast<const char*>(data), size);
  auto at_once = whole.feed(all);
  for (auto& e : whole.flush()) at_once.push_back(e);
  FUZZ_CHECK(!whole.has_pending());
  FUZZ_CHECK(at_once.size() <= size);
  return 0;
}

// Table fitting: tables of arbitrary cells (any bytes, line breaks, escape sequences, wide
// and zero-width characters) fit and render at any width, the same way every time.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <fuzzer/FuzzedDataProvider.h>

#include "check.hpp"
#include "table/table.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider in(data, size);
  const bool label_value = in.ConsumeBool();
  const bool wrap = in.ConsumeBool();
  const std::size_t width = in.ConsumeIntegralInRange<std::size_t>(0, 160);
  std::vector<std::vector<std::string>> rows(in.ConsumeIntegralInRange<std::size_t>(0, 6));
  for (auto& row : rows) {
    row.resize(in.ConsumeIntegralInRange<std::size_t>(0, 5));
    for (auto& cell : row) cell = in.ConsumeRandomLengthString(40);
  }
  auto make = [&] {
    vesk::table::Table t = label_value ? vesk::table::Table::label_value() : vesk::table::Table();
    if (wrap) t.overflow = vesk::table::Overflow::Wrap;
    for (const auto& row : rows) t.add_row(row);
    return t;
  };
  auto fitted = make();
  const std::string out = fitted.render(width);
  FUZZ_CHECK(make().render(width) == out);
  return 0;
}

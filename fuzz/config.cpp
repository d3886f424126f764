// The configuration loader: any text is a configuration or an error, never a crash. Text the
// depth scan passes parses into a tree no deeper than twice the bound (a header's part may be
// an array of tables and the table in it), and text it stops is refused at the place it names.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <fmt/format.h>
#include <toml++/toml.h>

#include "check.hpp"
#include "config/config.hpp"

namespace {

// The number of nodes on the longest path from `root` down, walked without recursion.
std::size_t tree_depth(const toml::node& root) {
  std::size_t deepest = 0;
  std::vector<std::pair<const toml::node*, std::size_t>> todo{{&root, 1}};
  while (!todo.empty()) {
    auto [node, depth] = todo.back();
    todo.pop_back();
    if (depth > deepest) deepest = depth;
    if (const toml::table* t = node->as_table())
      for (const auto& [key, child] : *t) todo.emplace_back(&child, depth + 1);
    else if (const toml::array* a = node->as_array())
      for (const toml::node& child : *a) todo.emplace_back(&child, depth + 1);
  }
  return deepest;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto deep = vesk::config::too_deep(text);
  auto config = vesk::config::Config::parse(text, "vesk.toml");
  if (deep) {
    FUZZ_CHECK(!config);
    const std::string report = config.error().display();
    FUZZ_CHECK(report.starts_with(fmt::format("TOML parse error at line {}, column {}\n", deep->line, deep->column)));
    FUZZ_CHECK(report.ends_with("exceeded maximum key depth of 1000 in vesk.toml\n"));
    return 0;
  }
  if (!config) (void)config.error().display();
  try {
    const toml::table root = toml::parse(text);
    FUZZ_CHECK(tree_depth(root) <= 2 * vesk::config::kMaxKeyDepth + 1);
  } catch (const toml::parse_error&) {
  }
  return 0;
}

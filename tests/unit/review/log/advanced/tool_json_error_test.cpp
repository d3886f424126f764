// Records are built with designated initializers that leave the other fields at their defaults.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

// Tool descriptions, JSON values and evaluation errors in full.
#include <gtest/gtest.h>

#include "render.hpp"
#include "review/screens/log/advanced/error.hpp"
#include "review/screens/log/advanced/json.hpp"
#include "review/screens/log/advanced/tool.hpp"

namespace vesk::review::screens::log::advanced {
namespace {

using inspect::json::JsonList;
using inspect::json::JsonMap;
using inspect::json::JsonValue;
using testing::render;

const py::Map<std::string> kAttachments{{"k", "resolved"}};

TEST(ToolInfoView, ParametersHeadingAlwaysAndOneBlockPerParameter) {
  // The Parameters heading appears even when the tool has no parameters.
  inspect::tool::ToolInfo bare{.name = "t", .description = "Adds."};
  EXPECT_EQ(render(*tool::tool_info_view(bare)), "description Adds.\noptions empty\n\nParameters");

  inspect::tool::ToolInfo tool{.name = "t", .description = "Adds."};
  // Each property gets a block headed by its key, with the schema rows indented below it. Default
  // 1.0 prints as "1", the required names join with ", ", and unset format is a bare label.
  tool.parameters.properties.emplace(
      "x", inspect::json::JSONSchema{.json_type = "integer", .description = "first",
                                     .default_ = py::Any{py::Any::Float{1.0}},
                                     .required = std::vector<std::string>{"a", "b"}});
  EXPECT_EQ(render(*tool::tool_info_view(tool)),
            "description Adds.\noptions empty\n\nParameters\n"
            "x\n  description first\n  type integer\n  format\n  default 1\n  required a, b");
}

TEST(JsonMapView, EntriesByKind) {
  // Scalars, empty maps and empty lists sit on the key's row: an empty text shows quoted, null
  // shows as "null", and 2.0 shows as "2". A text in a map is not resolved. A non-empty map or
  // list goes below the key, indented, and list items are separated by a blank row.
  const struct {
    JsonValue value;
    std::string shown;
  } cases[] = {
      {JsonValue(std::string()), "k \"\""},
      {JsonValue(std::string("attachment://k")), "k attachment://k"},  // map texts as stored
      {JsonValue(JsonMap{}), "k {}"},
      {JsonValue(JsonList{}), "k []"},
      {JsonValue(), "k null"},
      {JsonValue(std::int64_t{-3}), "k -3"},
      {JsonValue(2.0), "k 2"},
      {JsonValue(false), "k false"},
      {JsonValue(JsonMap{{"a", JsonValue(std::int64_t{1})}}), "k\n  a 1"},
      {JsonValue(JsonList{JsonValue(std::string("x")), JsonValue(true)}), "k\n  x\n\n  true"},
  };
  for (const auto& c : cases) {
    JsonMap map{{"k", c.value}};
    EXPECT_EQ(render(*json::json_map_view(map, kAttachments)), c.shown) << c.shown;
  }
  // An empty map builds a view with no children, not a "None" placeholder.
  EXPECT_EQ(json::json_map_view(JsonMap{}, kAttachments)->len(), 0u);
}

TEST(JsonValueView, TextsResolvedAndEverythingOnBlack) {
  // Unlike a text entry of a map, a value view resolves a known reference and leaves an unknown
  // one as written.
  EXPECT_EQ(render(*json::json_value_view(JsonValue(std::string("attachment://k")), kAttachments)), "resolved");
  EXPECT_EQ(render(*json::json_value_view(JsonValue(std::string("attachment://zz")), kAttachments)),
            "attachment://zz");
  EXPECT_EQ(render(*json::json_value_view(JsonValue(), kAttachments)), "null");

  // A list of two values: both on black, one blank (black) line between; a text inside a
  // nested map's list is resolved too.
  JsonValue list(JsonList{JsonValue(std::int64_t{1}),
                          JsonValue(JsonMap{{"m", JsonValue(JsonList{JsonValue(std::string("attachment://k"))})}})});
  auto view = json::json_value_view(list, kAttachments);
  auto grid = testing::draw_whole(*view, 20);
  EXPECT_EQ(tuifw::grid_text(grid), "1\n\nm\n  resolved");
  // Column 19 is the last one at width 20, so each of the four rows, the blank row 1 included, is
  // checked for a black background across its full width.
  for (std::size_t y = 0; y < 4; ++y)
    EXPECT_EQ(grid.at({19, y}).style.back, tuifw::Color::dark(tuifw::BaseColor::Black)) << y;
}

TEST(ErrorView, TracebackWithoutTrailingWhiteSpace) {
  // The traceback ends in a row of one space, a row of one tab and a final newline.
  inspect::error::EvalError error{.message = "it broke", .traceback = "Traceback:\n  line 1\n \n\t\n"};
  auto view = error::error_view(error);
  auto grid = testing::draw_whole(*view, 20);
  // With the whitespace-only rows dropped, four rows remain: the message, a blank row and the two
  // traceback lines.
  EXPECT_EQ(grid.size().y, 4u);
  EXPECT_EQ(tuifw::grid_text(grid), "message it broke\n\nTraceback:\n  line 1");
}

}  // namespace
}  // namespace vesk::review::screens::log::advanced

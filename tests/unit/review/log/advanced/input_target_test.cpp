// Records are built with designated initializers that leave the other fields at their defaults.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

// The input and target of a sample in full.
#include <gtest/gtest.h>

#include "render.hpp"
#include "review/screens/log/advanced/input.hpp"
#include "review/screens/log/advanced/target.hpp"

namespace vesk::review::screens::log::advanced {
namespace {

using inspect::model::ChatMessage;
using inspect::model::ChatMessageBase;
using testing::render;

// Only the key "k1" is known, so a reference to any other key, such as "k2" below, finds no text
// and is shown exactly as written.
const py::Map<std::string> kAttachments{{"k1", "the attached text"}};

TEST(InputView, TextResolvedThroughAttachments) {
  EXPECT_EQ(render(*input::input_view(std::string("attachment://k1"), kAttachments)), "the attached text");
  EXPECT_EQ(render(*input::input_view(std::string("attachment://k2"), kAttachments)), "attachment://k2");
}

TEST(InputView, MessagesWithOneBlankLineBetween) {
  std::vector<ChatMessage> messages;
  // Each message sets only its content, so its id, source and metadata rows all read "empty".
  for (const char* text : {"one", "two", "three"}) messages.push_back(ChatMessageBase{.content = std::string(text)});
  const std::string shown = render(*input::input_view(messages, kAttachments));
  // Each message shows its three header rows, a blank line and then its content; one blank line
  // separates two messages, and none follows the last one.
  const std::string one = "id empty\nsource empty\nmetadata empty\n\n";
  EXPECT_EQ(shown, one + "one\n\n" + one + "two\n\n" + one + "three");
  // An empty message list builds a view with no children at all, not a "None" placeholder.
  EXPECT_EQ(input::input_view(std::vector<ChatMessage>{}, kAttachments)->len(), 0u);
}

TEST(TargetView, EmptyTargetsShowNoneAndListsJoinWithABlankLine) {
  using Texts = std::vector<std::string>;
  // An empty text and a list of empty texts both read "None". A list with one non-empty text keeps
  // its empty entries as blank rows, so {"", "b"} gives "\n\nb". target_view takes no attachments,
  // so a reference is shown as written.
  const struct {
    inspect::log::Target target;
    std::string shown;
  } cases[] = {
      {std::string(""), "None"},
      {Texts{}, "None"},
      {Texts{"", ""}, "None"},
      {std::string("attachment://k1"), "attachment://k1"},  // never resolved
      {Texts{"a", "b"}, "a\n\nb"},
      {Texts{"", "b"}, "\n\nb"},
  };
  for (const auto& c : cases) EXPECT_EQ(render(*target::target_view(c.target)), c.shown) << c.shown;
}

}  // namespace
}  // namespace vesk::review::screens::log::advanced

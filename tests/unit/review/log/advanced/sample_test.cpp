// Records are built with designated initializers that leave the other fields at their defaults.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

// The active sample's sections: order, placeholders, message and score entries.
#include <gtest/gtest.h>

#include "render.hpp"
#include "review/screens/log/advanced/sample.hpp"
#include "review/screens/log/advanced/section.hpp"

namespace vesk::review::screens::log::advanced::sample {
namespace {

using namespace inspect::model;
using testing::render;

// Texts shorter than forty bytes come back whole. From forty bytes on, as a40 shows, the first
// forty bytes are kept and "..." is added. If the cut at byte forty would split a character, as é
// does in the fourth case, the whole text is kept instead. A content list reads as its item count,
// singular only for one, and "0 messages" when it is empty.
TEST(ContentPreview, FortyBytesOfWholeCharacters) {
  const std::string a39(39, 'a'), a40(40, 'a');
  const std::string e = "\xc3\xa9";  // é, two bytes
  const struct {
    ChatMessageContent content;
    std::string preview;
  } cases[] = {
      {a39, a39},
      {a40, a40 + "..."},
      {a40 + "b", a40 + "..."},
      {a39 + e + "tail", a39 + e + "tail"},  // byte 41 is inside é: whole text
      {a39 + "b" + e, a39 + "b..."},
      {std::string("two\nlines"), "two\nlines"},
      {std::vector<Content>{ContentText{}}, "1 message"},
      {std::vector<Content>{ContentText{}, ContentText{}, ContentText{}}, "3 messages"},
      {std::vector<Content>{}, "0 messages"},
  };
  for (const auto& c : cases) EXPECT_EQ(content_preview(c.content), c.preview) << c.preview;
}

// A message title has exactly two spans: the role plus a space, plain, then the content preview,
// dim and italic.
TEST(EntryTitles, NameThenDimItalicPreview) {
  const auto title = message_title(ChatMessageUser{.base = {.content = std::string("hello")}});
  ASSERT_EQ(title.spans().size(), 2u);
  EXPECT_EQ(title.spans()[0].text, "user ");
  EXPECT_EQ(title.spans()[0].style, tuifw::Style::none());
  EXPECT_EQ(title.spans()[1].text, "hello");
  EXPECT_TRUE(title.spans()[1].style.effects.has(tuifw::Effect::Dim));
  EXPECT_TRUE(title.spans()[1].style.effects.has(tuifw::Effect::Italic));

  // A score title joins the scorer name and its value with a space. Its last span is styled like a
  // message preview.
  const auto score = score_title("match", inspect::scorer::Score{.value = inspect::scorer::Scalar(std::string("C"))});
  EXPECT_EQ(score.source(), "match C");
  EXPECT_EQ(score.spans().back().style, title.spans()[1].style);
}

// The sample's sections read it when first opened: it is not taken as a temporary.
template <class S>
concept BuildsSampleView = requires(S&& s) { eval_sample_view(std::forward<S>(s), nullptr); };
// Checked at compile time: a const lvalue sample is accepted, and a prvalue EvalSample is rejected
// by overload resolution.
static_assert(BuildsSampleView<const inspect::log::EvalSample&>);
static_assert(!BuildsSampleView<inspect::log::EvalSample>);

// Epoch, input, target, two messages and the output model are set. Files, scores and metadata stay
// unset, so those sections show their placeholders.
inspect::log::EvalSample sample_with_messages() {
  inspect::log::EvalSample s;
  s.epoch = 2;
  s.input = std::string("question");
  s.target = std::string("answer");
  s.messages = {ChatMessageUser{.base = {.content = std::string("hello")}},
                ChatMessageAssistant{.base = {.content = std::string("hi")}}};
  s.output.model = "m";
  return s;
}

// Only epoch and setup render as plain rows. The nine sections follow after one blank row, all
// collapsed and in this fixed order.
TEST(EvalSampleView, SectionsCollapsedInOrder) {
  const auto s = sample_with_messages();
  auto view = eval_sample_view(s, nullptr);
  EXPECT_EQ(render(*view), "epoch 2\nsetup empty\n\n ▶ Metadata\n ▶ Input\n ▶ Target\n ▶ Files\n ▶ Messages\n"
                           " ▶ Output\n ▶ Scores\n ▶ Events");
}

// When expanded, unset metadata, files and scores show "None", while input and target show their
// texts indented one level.
TEST(EvalSampleView, PlaceholdersAndEntries) {
  auto s = sample_with_messages();
  auto view = eval_sample_view(s, nullptr);
  testing::expand_all(*view);
  const std::string shown = render(*view);
  // Each message is itself a toggle, headed by its role and opening onto its own header rows.
  EXPECT_NE(shown.find(" ▼ Metadata\n   None\n\n ▼ Input\n   question\n\n ▼ Target\n   answer\n\n"
                       " ▼ Files\n   None\n\n ▼ Messages\n    ▼ user\n      id empty"),
            std::string::npos)
      << shown;
  EXPECT_NE(shown.find(" ▼ Scores\n   None\n\n ▼ Events"), std::string::npos) << shown;

  // Collapsed, an entry shows its role and the preview; expanded, the role alone.
  auto collapsed = eval_sample_view(s, nullptr);
  // A fresh view is built so that only the Messages section is open, while its entries and the
  // later sections stay collapsed.
  auto* page = collapsed.get();
  // Child 5 is taken as the Messages toggle. A dynamic_cast to a reference throws std::bad_cast if
  // that child is not a Toggle.
  auto& messages = dynamic_cast<section::Toggle&>(*page->get_child(5));
  messages.set_expanded(true);
  EXPECT_NE(render(*collapsed).find(" ▼ Messages\n    ▶ user hello\n    ▶ assistant hi\n\n ▶ Output"),
            std::string::npos)
      << render(*collapsed);
}

// Files set to an empty list differ from unset files: the section shows a blank area instead of
// "None". The one score shows as an expanded entry listing its value, answer, explanation and
// metadata.
TEST(EvalSampleView, FilesAndScores) {
  auto s = sample_with_messages();
  s.files = std::vector<std::string>{};
  s.scores.emplace();
  s.scores->emplace("match", inspect::scorer::Score{.value = inspect::scorer::Scalar(std::string("C")),
                                                    .explanation = "because"});
  s.metadata.emplace("k", py::Any{py::Any::Str{"v"}});
  auto view = eval_sample_view(s, nullptr);
  testing::expand_all(*view);
  const std::string shown = render(*view);
  EXPECT_NE(shown.find(" ▼ Metadata\n   k v\n\n"), std::string::npos) << shown;
  EXPECT_NE(shown.find(" ▼ Files\n\n\n ▼ Messages"), std::string::npos) << shown;  // one empty black line
  EXPECT_NE(shown.find(" ▼ Scores\n    ▼ match\n      value C\n      answer empty\n      explanation because\n"
                       "      metadata empty\n\n\n ▼ Events"),
            std::string::npos)
      << shown;
}

}  // namespace
}  // namespace vesk::review::screens::log::advanced::sample

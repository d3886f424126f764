/*
 * Builds the advanced view of one sample. eval_sample_view adds the epoch and setup attributes,
 * then eight sections from sample_section whose bodies are built only when first opened. Each
 * section's closure holds a Ref to the sample plus the Keep, so the sample must outlive the views
 * unless the Keep holds it. Messages and scores become section::entry toggles titled by
 * message_title and score_title, and the events section passes the events, attachments and Keep to
 * events_view.
 */
#include "review/screens/log/advanced/sample.hpp"

#include <fmt/ranges.h>

#include <span>
#include <vector>

#include "inspect/event/tree.hpp"
#include "review/screens/common/attrs.hpp"
#include "review/screens/log/advanced/chat_message.hpp"
#include "review/screens/log/advanced/events.hpp"
#include "review/screens/log/advanced/input.hpp"
#include "review/screens/log/advanced/output.hpp"
#include "review/screens/log/advanced/section.hpp"
#include "review/screens/log/advanced/target.hpp"
#include "review/screens/log/advanced/util.hpp"
#include "review/theme.hpp"
#include "tuifw/views/text_view.hpp"

namespace vesk::review::screens::log::advanced::sample {
namespace {

using common::attr_option;
using tui::views::page_layout::PageLayout;
using tuifw::StyledString;

constexpr std::size_t kPreviewBytes = 40;

std::string preview(const std::string& text) {
  // A byte whose top two bits are 10 continues a UTF-8 character, so a longer text is cut only
  // when byte 40 starts a character. For example, 45 ASCII bytes give the first 40 plus "...",
  // while a text whose byte 40 is inside a multi-byte character is returned whole. A text of
  // exactly 40 bytes gets "..." appended.
  const bool cut = text.size() == kPreviewBytes ||
                   (text.size() > kPreviewBytes && (static_cast<unsigned char>(text[kPreviewBytes]) & 0xC0) != 0x80);
  return cut ? text.substr(0, kPreviewBytes) + "..." : text;
}

std::string preview(const std::vector<inspect::model::Content>& parts) {
  // A content list is previewed by its part count alone: 3 parts give "3 messages".
  return std::to_string(parts.size()) + (parts.size() == 1 ? " message" : " messages");
}

using inspect::log::EvalSample;

// The section titled `title`, its body made by `make` from the sample (kept alive by `keep`)
// when first opened and padded (3, 1, 0, 1).
template <class Make>
std::unique_ptr<section::Toggle> sample_section(std::string title, util::Ref<EvalSample> sample, const util::Keep& keep,
                                                Make make) {
  // The closure copies the Ref, the Keep and the maker, so the sample stays reachable through keep
  // until make runs when the section is first opened.
  return section::section(std::move(title), {3, 1, 0, 1},
                          [sample, keep, make]() -> tuifw::BoxedView { return make(*sample); });
}

// One entry per message, each making its view when first opened.
std::unique_ptr<PageLayout> messages_view(util::Ref<EvalSample> sample, const util::Keep& keep) {
  auto page = std::make_unique<PageLayout>();
  page->reserve(sample->messages.size());
  for (const auto& m : sample->messages)
    page->add_child(section::entry(message_title(m), std::string(m.role()), [m = util::Ref(m), sample, keep] {
      return chat_message::chat_message_view(*m, sample->attachments);
    }));
  return page;
}

tuifw::BoxedView score_body(const inspect::scorer::Score& score) {
  return common::into_attrs_view(std::vector<StyledString>{
      attr_option("value", score.value),
      attr_option("answer", score.answer),
      attr_option("explanation", score.explanation),
      common::nested_attrs_option("metadata", score.metadata),
  });
}

std::unique_ptr<PageLayout> scores_view(const inspect::log::EvalSample& sample) {
  auto page = std::make_unique<PageLayout>();
  // An absent score map and an empty one look the same: a single None placeholder.
  if (!sample.scores || sample.scores->empty()) {
    page->add_child(util::none_view());
    return page;
  }
  for (const auto& [name, score] : *sample.scores)
    page->add_child(section::entry(score_title(name, score), name, score_body(score)));
  return page;
}

std::optional<std::string> files_text(const std::optional<std::vector<std::string>>& files) {
  if (!files) return std::nullopt;
  // Files are separated by a blank line. An empty list joins to the empty text, which still shows
  // a text block rather than None.
  return fmt::to_string(fmt::join(*files, "\n\n"));
}

}  // namespace

std::string content_preview(const inspect::model::ChatMessageContent& content) {
  return std::visit([](const auto& form) { return preview(form); }, content);
}

StyledString message_title(const inspect::model::ChatMessage& message) {
  StyledString title(std::string(message.role()) + " ");
  title.append(content_preview(message.base().content), theme::preview());
  return title;
}

StyledString score_title(const std::string& name, const inspect::scorer::Score& score) {
  StyledString title(name + " ");
  title.append(common::text_form(score.value), theme::preview());
  return title;
}

std::unique_ptr<PageLayout> eval_sample_view(util::Ref<EvalSample> sample, util::Keep keep) {
  auto page = std::make_unique<PageLayout>();
  page->add_child(common::into_attrs_view(std::vector<StyledString>{
      attr_option("epoch", sample->epoch),
      attr_option("setup", sample->setup),
  }));
  // Only the metadata section gets a blank line above it, setting the sections off from the
  // attribute block.
  auto metadata = sample_section("Metadata", sample, keep, [](const EvalSample& s) {
    return std::make_unique<tuifw::TextView>(common::attrs_option(s.metadata));
  });
  page->add_child(tuifw::PaddedView::lrtb(0, 0, 1, 0, std::move(metadata)));
  page->add_child(sample_section("Input", sample, keep,
                                 [](const EvalSample& s) { return input::input_view(s.input, s.attachments); }));
  page->add_child(sample_section("Target", sample, keep, [](const EvalSample& s) { return target::target_view(s.target); }));
  page->add_child(sample_section("Files", sample, keep, [](const EvalSample& s) {
    return util::view_or_none(files_text(s.files), [](const std::string& t) { return util::text_block(t); });
  }));
  // This closure also captures keep so that the message entries made inside can hold it in turn.
  page->add_child(sample_section("Messages", sample, keep, [keep](const EvalSample& s) { return messages_view(s, keep); }));
  page->add_child(sample_section("Output", sample, keep,
                                 [](const EvalSample& s) { return output::output_view(s.output, s.attachments); }));
  page->add_child(sample_section("Scores", sample, keep, [](const EvalSample& s) { return scores_view(s); }));
  page->add_child(sample_section("Events", sample, keep, [keep](const EvalSample& s) {
    // The span points into the sample's events vector, and the Keep passed along keeps that vector
    // alive for bodies made later.
    return events_view(inspect::event::NodeIter{std::span<const inspect::event::Event>(s.events)}, s.attachments, keep);
  }));
  return page;
}

}  // namespace vesk::review::screens::log::advanced::sample

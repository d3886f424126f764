/*
 * Builds the view of a model's output and of each completion choice. output_view puts model,
 * usage, time and metadata in one attribute view and adds the error a blank line below when
 * present. It then hands the choices to add_choices, which uses choice_view for each body.
 * choice_view shows a choice's message attributes above its content.
 */
#include "review/screens/log/advanced/output.hpp"

#include <fmt/format.h>

#include <utility>
#include <vector>

#include "review/components/toggle.hpp"
#include "review/screens/common/attrs.hpp"
#include "review/screens/log/advanced/chat_message.hpp"
#include "review/screens/log/advanced/util.hpp"
#include "review/theme.hpp"
#include "tuifw/views/misc.hpp"
#include "tuifw/views/text_view.hpp"

namespace vesk::review::screens::log::advanced::output {
namespace {

using common::attr_option;
using tui::views::page_layout::PageLayout;
using tuifw::PaddedView;
using tuifw::StyledString;

StyledString usage_line(const std::optional<inspect::model::ModelUsage>& usage) {
  // Absent usage still gets a usage row, with an empty value.
  if (!usage) return attr_option("usage", "");
  // The first three counts are always present. The last three are optional and show an empty value
  // when absent, so the block always has six rows.
  std::vector<common::AttrEntry> counts{
      {"input_tokens", common::text_form(usage->input_tokens)},
      {"output_tokens", common::text_form(usage->output_tokens)},
      {"total_tokens", common::text_form(usage->total_tokens)},
      {"input_tokens_cache_write", util::text_or_empty(usage->input_tokens_cache_write)},
      {"input_tokens_cache_read", util::text_or_empty(usage->input_tokens_cache_read)},
      {"reasoning_tokens", util::text_or_empty(usage->reasoning_tokens)},
  };
  return common::nested_attrs_option("usage", counts);
}

std::string time_text(const std::optional<double>& seconds) {
  // Seconds with two decimals: 1.234 gives "1.23". No time gives the empty text.
  return seconds ? fmt::format("{:.2f}", *seconds) : std::string();
}

std::string choice_title(std::size_t i) { return fmt::format("choices[{}]", i); }

void add_choices(PageLayout& page, const std::vector<inspect::model::ChatCompletionChoice>& choices,
                 const py::Map<std::string>& attachments) {
  // A single choice is shown open under a plain label, indented two cells, not as a toggle. Zero
  // choices reach the loop and add nothing.
  if (choices.size() == 1) {
    page.add_child(util::section_label(choice_title(0)));
    page.add_child(PaddedView::lrtb(2, 0, 0, 0, choice_view(choices[0], attachments)));
    return;
  }
  for (std::size_t i = 0; i < choices.size(); ++i) {
    auto section = components::toggle::make_toggle(choice_title(i), choice_view(choices[i], attachments));
    // Only the first toggle gets a blank line above it, separating the toggles from the block
    // above. With one choice, section_label's leading newline gives that blank line instead.
    page.add_child(PaddedView::lrtb(0, 0, i == 0 ? 1 : 0, 0, std::move(section)));
  }
}

}  // namespace

std::unique_ptr<PageLayout> output_view(const inspect::model::ModelOutput& output,
                                        const py::Map<std::string>& attachments) {
  auto page = std::make_unique<PageLayout>();
  page->add_child(common::into_attrs_view(std::vector<StyledString>{
      attr_option("model", output.model),
      usage_line(output.usage),
      attr_option("time", time_text(output.time)),
      common::nested_attrs_option("metadata", output.metadata),
  }));
  if (output.error) {
    auto error = std::make_unique<tuifw::TextView>(StyledString::styled(*output.error, theme::error_text()));
    page->add_child(PaddedView::lrtb(0, 0, 1, 0, std::move(error)));
  }
  add_choices(*page, output.choices, attachments);
  return page;
}

std::unique_ptr<PageLayout> choice_view(const inspect::model::ChatCompletionChoice& choice,
                                        const py::Map<std::string>& attachments) {
  const auto& base = choice.message.base;
  auto page = std::make_unique<PageLayout>();
  page->add_child(common::into_attrs_view(std::vector<StyledString>{
      attr_option("id", base.id),
      attr_option("source", base.source),
      attr_option("model", choice.message.model),
      attr_option("stop_reason", choice.stop_reason),
      common::nested_attrs_option("metadata", base.metadata),
  }));
  page->add_child(PaddedView::lrtb(0, 0, 1, 0, chat_message::chat_message_content_view(base.content, attachments)));
  return page;
}

}  // namespace vesk::review::screens::log::advanced::output

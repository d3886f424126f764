// The active sample on the advanced page: epoch and setup, then one collapsed section per part
// of the sample (metadata, input, target, files, messages, output, scores, events).
#pragma once

#include <memory>
#include <string>

#include "inspect/log/sample.hpp"
#include "inspect/scorer/score.hpp"
#include "review/screens/log/advanced/util.hpp"
#include "tui/views/page_layout.hpp"
#include "tuifw/text.hpp"

namespace vesk::review::screens::log::advanced::sample {

// Every section starts collapsed and makes its body when first opened, as does each message's
// entry and each event's section inside, so the view costs its headers until the reader opens
// them. `keep` keeps the sample alive for them (see util::Keep).
std::unique_ptr<tui::views::page_layout::PageLayout> eval_sample_view(util::Ref<inspect::log::EvalSample> sample,
                                                                      util::Keep keep);

// The preview of a message's content: a text as stored, cut to its first 40 bytes followed by
// "..." when it has 40 bytes or more and the cut falls between characters, else whole; a list
// of n parts as "n message" (n = 1) or "n messages".
std::string content_preview(const inspect::model::ChatMessageContent& content);

// The header of a message's entry: the role word and a blank, then the preview, dim italic.
tuifw::StyledString message_title(const inspect::model::ChatMessage& message);

// The header of a score's entry: the name and a blank, then the value's text, dim italic.
tuifw::StyledString score_title(const std::string& name, const inspect::scorer::Score& score);

}  // namespace vesk::review::screens::log::advanced::sample

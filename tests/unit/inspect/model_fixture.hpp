// Model records built in memory for tests.
#pragma once

#include <utility>
#include <vector>

#include "inspect/model/model_output.hpp"

namespace vesk::inspect::model::testing {

// A model output with one choice per content, in order.
inline ModelOutput output_of(std::vector<ChatMessageContent> contents) {
  ModelOutput out{};
  for (auto& c : contents) {
    ChatCompletionChoice choice{};
    choice.message.base.content = std::move(c);
    out.choices.push_back(std::move(choice));
  }
  return out;
}

}  // namespace vesk::inspect::model::testing

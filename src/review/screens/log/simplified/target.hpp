// The target of a sample on the sample page.
#pragma once

#include <memory>

#include "inspect/log/sample_input.hpp"
#include "tuifw/views/text_view.hpp"

namespace vesk::review::screens::log::simplified::target {

// The target in light cyan: a text, or a list's items with one blank row between them; an
// empty text or list shows "<not specified>" (dim).
std::unique_ptr<tuifw::TextView> target_view(const inspect::log::Target& target);

}  // namespace vesk::review::screens::log::simplified::target

// The collapsible sections of the advanced page: a toggle, collapsed when made, over a body
// set in margins.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "review/components/toggle.hpp"
#include "tuifw/text.hpp"
#include "tuifw/views/misc.hpp"

namespace vesk::review::screens::log::advanced::section {

using Toggle = components::toggle::ToggleView<tuifw::PaddedView>;

// The section titled `title` whose body is `body` padded by `margins`; the header shows the
// title both collapsed and expanded.
std::unique_ptr<Toggle> section(tuifw::StyledString title, tuifw::Margins margins, tuifw::BoxedView body);

// The same with the body made by `make_body` when the section is first opened (what it makes
// it from must outlive the section: see util::Keep).
std::unique_ptr<Toggle> section(tuifw::StyledString title, tuifw::Margins margins,
                                std::function<tuifw::BoxedView()> make_body);

// The toggle of one entry (a message, a score) inside a section: its body padded (3, 0, 0, 1),
// and `expanded_label` in place of the title while expanded.
std::unique_ptr<Toggle> entry(tuifw::StyledString title, std::string expanded_label, tuifw::BoxedView body);
std::unique_ptr<Toggle> entry(tuifw::StyledString title, std::string expanded_label,
                              std::function<tuifw::BoxedView()> make_body);

}  // namespace vesk::review::screens::log::advanced::section

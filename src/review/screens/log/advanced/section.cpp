/*
 * Wraps bodies in Toggle sections, given either a ready body or a maker that the Toggle calls
 * later. Both forms pad the body with the given margins. entry builds on section with fixed
 * margins and sets a separate label for the expanded header.
 */
#include "review/screens/log/advanced/section.hpp"

namespace vesk::review::screens::log::advanced::section {

std::unique_ptr<Toggle> section(tuifw::StyledString title, tuifw::Margins margins, tuifw::BoxedView body) {
  return std::make_unique<Toggle>(std::move(title), std::make_unique<tuifw::PaddedView>(margins, std::move(body)));
}

std::unique_ptr<Toggle> section(tuifw::StyledString title, tuifw::Margins margins,
                                std::function<tuifw::BoxedView()> make_body) {
  // The maker is moved into the closure and the margins are copied, so the padding is applied only
  // when the body is finally made.
  return std::make_unique<Toggle>(std::move(title), [margins, make = std::move(make_body)] {
    return std::make_unique<tuifw::PaddedView>(margins, make());
  });
}

std::unique_ptr<Toggle> entry(tuifw::StyledString title, std::string expanded_label, tuifw::BoxedView body) {
  auto toggle = section(std::move(title), {3, 0, 0, 1}, std::move(body));
  toggle->expanded_label(std::move(expanded_label));
  return toggle;
}

std::unique_ptr<Toggle> entry(tuifw::StyledString title, std::string expanded_label,
                              std::function<tuifw::BoxedView()> make_body) {
  auto toggle = section(std::move(title), {3, 0, 0, 1}, std::move(make_body));
  toggle->expanded_label(std::move(expanded_label));
  return toggle;
}

}  // namespace vesk::review::screens::log::advanced::section

// The one-row bar at the bottom of a screen: a status text at the left and the screen's
// help keys ("?:help", "q:quit", ...) at the right.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "tuifw/text.hpp"
#include "tuifw/view.hpp"

namespace vesk::review::components::footer {

// One entry of a help-key list: "|" (a separator) or "key:caption".
struct HelpKey {
  struct Separator {
    friend bool operator==(const Separator&, const Separator&) = default;
  };
  struct Key {
    std::string key;
    std::string caption;
    friend bool operator==(const Key&, const Key&) = default;
  };
  std::variant<Separator, Key> entry;

  // Fatal for an entry that is neither "|" nor has a ":".
  static HelpKey from(std::string_view text);
  friend bool operator==(const HelpKey&, const HelpKey&) = default;
};

// The rendered form of help keys: keys in the Highlight colour, captions dim, separators
// light black, all parts joined by single blanks.
tuifw::StyledString render_help_keys(const std::vector<HelpKey>& keys);

class Footer : public tuifw::View {
 public:
  explicit Footer(tuifw::StyledString text = {}) : text_(std::move(text)) {}

  template <class Seq>
  void set_help_keys(const Seq& keys) {
    std::vector<HelpKey> parsed;
    for (const auto& k : keys) parsed.push_back(HelpKey::from(k));
    help_keys_ = render_help_keys(parsed);
  }
  void set_help_keys(std::initializer_list<std::string_view> keys) {
    set_help_keys<std::initializer_list<std::string_view>>(keys);
  }
  template <class Seq>
  Footer& help_keys(const Seq& keys) {
    set_help_keys(keys);
    return *this;
  }
  Footer& help_keys(std::initializer_list<std::string_view> keys) {
    set_help_keys(keys);
    return *this;
  }
  void set_text(tuifw::StyledString text) { text_ = std::move(text); }

  const tuifw::StyledString& text() const { return text_; }
  const tuifw::StyledString& rendered_help_keys() const { return help_keys_; }

  void draw(const tuifw::Printer& printer) const override;
  bool needs_relayout() const override { return false; }

 private:
  tuifw::StyledString text_;
  tuifw::StyledString help_keys_;
};

}  // namespace vesk::review::components::footer

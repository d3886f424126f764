// Key bindings in sections: `HelpView` lists them (keys padded to the longest), and
// `HelpDialog` shows a scrolling `HelpView` with a "Close" button; q, Q and Esc close it too.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "tui/views/dialog.hpp"
#include "tui/views/page_layout.hpp"
#include "tuifw/text.hpp"
#include "tuifw/views/misc.hpp"

namespace vesk::review::dialogs::help {

struct HelpRow {
  std::string key;  // "Up, Down"
  tuifw::StyledString description;
};

struct HelpSection {
  std::optional<std::string> title;
  std::vector<HelpRow> rows;
};

using HelpSections = std::vector<HelpSection>;

class HelpView : public tuifw::ViewWrapper {
 public:
  explicit HelpView(const HelpSections& sections);

  tui::views::page_layout::PageLayout& layout_view() { return layout_; }

 protected:
  tuifw::View& inner() override { return layout_; }
  const tuifw::View& inner() const override { return layout_; }

 private:
  tui::views::page_layout::PageLayout layout_;
};

class HelpDialog : public tuifw::ViewWrapper {
 public:
  explicit HelpDialog(const HelpSections& sections);

  // Replaces the dialog's title ("Help" at first).
  HelpDialog& title(std::string text);
  tui::views::dialog::Dialog& dialog() { return *dialog_; }

  tuifw::EventResult on_event(const tuifw::Event& event) override;

 protected:
  tuifw::View& inner() override { return *padded_; }
  const tuifw::View& inner() const override { return *padded_; }

 private:
  tui::views::dialog::Dialog* dialog_ = nullptr;  // owned by padded_
  std::unique_ptr<tuifw::PaddedView> padded_;
};

// Opens a help dialog with the title `title` on a new layer of `root`.
void show(tuifw::Root& root, std::string title, const HelpSections& sections);

}  // namespace vesk::review::dialogs::help

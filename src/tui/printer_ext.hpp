// Drawing helpers over the framework's printer.
#pragma once

#include "tuifw/printer.hpp"

namespace vesk::tui::printer_ext {

struct PrinterExt {
  // A box with rounded corners ("╭", "╮", "╰", "╯") and the lines "─" and "│": the top-left
  // half in the high-border colours, the bottom-right half in the low-border ones.
  static void print_box_rounded(const tuifw::Printer& printer, tuifw::Vec2 start, tuifw::Vec2 size, bool invert);
};

inline void print_box_rounded(const tuifw::Printer& printer, tuifw::Vec2 start, tuifw::Vec2 size, bool invert) {
  PrinterExt::print_box_rounded(printer, start, size, invert);
}

}  // namespace vesk::tui::printer_ext

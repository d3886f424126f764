/*
 * Draws a rounded box outline in two halves: the top and left edges under the printer's
 * high-border style, and the bottom and right edges under its low-border style.
 */
#include "tui/printer_ext.hpp"

namespace vesk::tui::printer_ext {

void PrinterExt::print_box_rounded(const tuifw::Printer& printer, tuifw::Vec2 start, tuifw::Vec2 size, bool invert) {
  // Boxes smaller than 2 by 2 are skipped, which also keeps w - 2 and h - 2 from wrapping around.
  if (size.x < 2 || size.y < 2) return;
  std::size_t x = start.x, y = start.y, w = size.x, h = size.y;
  printer.with_high_border(invert, [&](const tuifw::Printer& p) {
    p.print({x, y}, "╭");
    p.print({x, y + h - 1}, "╰");
    p.print_hline({x + 1, y}, w - 2, "─");
    p.print_vline({x, y + 1}, h - 2, "│");
  });
  printer.with_low_border(invert, [&](const tuifw::Printer& p) {
    p.print({x + w - 1, y}, "╮");
    p.print({x + w - 1, y + h - 1}, "╯");
    p.print_hline({x + 1, y + h - 1}, w - 2, "─");
    p.print_vline({x + w - 1, y + 1}, h - 2, "│");
  });
}

}  // namespace vesk::tui::printer_ext

/*
 * Prints the configured profiles as a Name/Description table, or prints a single line naming the
 * config file when no profiles are defined.
 */
#include "commands/profile/list.hpp"

#include <cstdio>
#include <string>

#include "table/table.hpp"
#include "term/size.hpp"
#include "term/style.hpp"
#include "util/util.hpp"

namespace vesk::commands::profile::list {

error::Status main(const config::Config& config) {
  if (config.profiles.empty()) {
    return util::write_stdout("No profiles defined in " + util::lossy_text(config.path.string()) + "\n");
  }
  table::Table t;
  t.add_row({"Name", "Description"});
  t.set_row_style(0, term::dim());
  // The map keeps its names in byte order.
  for (const auto& [name, profile] : config.profiles) {
    // A profile without help text gets an empty description. The style is set on the row just
    // added, which is the last row.
    t.add_row({name, profile.help.value_or("")});
    t.set_cell_style(t.row_count() - 1, 0, term::bright(term::Color::Yellow));
  }
  return util::write_stdout(t.render(term::table_width()) + "\n");
}

}  // namespace vesk::commands::profile::list

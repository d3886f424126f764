/*
 * Renders the table of the active profile. profile_status reads the config file again at call
 * time, so the rows reflect the file as it is now. A failed read or a missing profile becomes an
 * Error row. main reads VESK_PROFILE and then calls load_dotenv; the path that call yields feeds
 * the verbose .env row, and a failure leaves that row out.
 */
#include "commands/profile/status.hpp"

#include <cstdio>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "env/env.hpp"
#include "table/table.hpp"
#include "term/size.hpp"
#include "term/style.hpp"
#include "util/util.hpp"

namespace vesk::commands::profile::status {

std::string profile_status(const std::string& name, const std::filesystem::path& config_path,
                           const std::optional<std::filesystem::path>& env_path, bool verbose) {
  table::Table t;
  t.add_row({"Active profile", name});
  t.set_cell_style(0, 1, term::bright(term::Color::Yellow));
  // Labels up to the profile's variables are dim, from there on bright cyan.
  std::size_t dim_rows = 1;
  auto reread = config::Config::from_file(config_path);
  if (!reread) {
    t.add_row({"Error", "Error reading config: " + reread.error().display()});
  } else if (auto found = reread->profiles.find(name); found == reread->profiles.end()) {
    t.add_row({"Error", fmt::format("Profile '{}' not defined in {}", name, util::lossy_text(config_path.string()))});
  } else {
    const config::Profile& p = found->second;
    std::pair<const char*, const std::optional<std::string>*> described[] = {
        {"Description", &p.help}, {"Log dir", &p.log_dir}, {"Secrets", &p.secrets}};
    for (const auto& [label, value] : described) {
      if (!*value) continue;
      t.add_row({label, **value});
      ++dim_rows;
    }
    for (const auto& [var, value] : p.env) t.add_row({var, value});
    // When the profile has no described fields and no variables, only the header row exists, so
    // one blank row is added under it.
    if (t.row_count() == 1) t.add_row({"", ""});
  }
  if (verbose) {
    if (env_path) t.add_row({".env", util::lossy_text(util::relpath(*env_path).string())});
    t.add_row({"Config path", util::lossy_text(config_path.string())});
  }
  for (std::size_t row = 0; row < t.row_count(); ++row)
    t.set_cell_style(row, 0, row < dim_rows ? term::dim() : term::bright(term::Color::Cyan));
  return t.render(term::table_width());
}

error::Status main(bool verbose, const config::Config& config) {
  std::optional<std::string> name = util::env_var("VESK_PROFILE");
  if (!name) return Error::general("VESK_PROFILE not defined - no profile in use");
  auto loaded = env::load_dotenv();
  std::optional<std::filesystem::path> env_path;
  if (loaded) env_path = std::move(loaded).value();
  // VESK_PROFILE is read before load_dotenv runs.
  return util::write_stdout(profile_status(*name, config.path, env_path, verbose) + "\n");
}

}  // namespace vesk::commands::profile::status

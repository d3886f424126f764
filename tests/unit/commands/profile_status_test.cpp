#include "commands/profile/status.hpp"

#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "test_support.hpp"

namespace vesk::commands::profile::status {
namespace {

namespace fs = std::filesystem;

using test_support::plain;

// The configuration is read again when the table is drawn, so a file that changed or went
// away since start-up shows as an "Error" row in place of the profile's rows.
TEST(ProfileStatus, ErrorRowsReplaceTheProfile) {
  test_support::TempDir dir("vesk-profile");
  fs::path config = dir.path() / "vesk.toml";

  std::string missing = plain(profile_status("dev", config, std::nullopt, false));
  EXPECT_NE(missing.find("│ Error          │ Error reading config: Cannot read "), std::string::npos) << missing;

  std::ofstream(config) << "[profiles.other]\nhelp = \"x\"\n";
  std::string gone = plain(profile_status("dev", config, std::nullopt, true));
  EXPECT_NE(gone.find("│ Error          │ Profile 'dev' not defined in "), std::string::npos) << gone;
  EXPECT_EQ(gone.find("Description"), std::string::npos) << gone;
  EXPECT_NE(gone.find("│ Config path    │"), std::string::npos) << gone;
}

}  // namespace
}  // namespace vesk::commands::profile::status

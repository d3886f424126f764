#include "profile/profile.hpp"

#include <stdlib.h>

#include <string>

#include <gtest/gtest.h>

#include "test_support.hpp"

namespace vesk::profile {
namespace {

using test_support::ScopedEnv;

// A variable that is set keeps its value, whatever its bytes; one that is not takes the
// profile's.
TEST(ApplyProfile, SetVariablesKeepTheirBytes) {
  config::Config config;
  config.path = "/project/vesk.toml";
  config::Profile& p = config.profiles["p"];
  p.log_dir = "logs";
  p.env["VESK_PROFILE_TEST_VAR"] = "x";
  const struct {
    const char* value;  // null: not set
    std::string var;
    std::string log_dir;
  } cases[] = {
      {nullptr, "x", "/project/logs"},
      {"\xff", "\xff", "\xff"},
      {"caf\xe9", "caf\xe9", "caf\xe9"},
      {"", "", ""},
      {"mine", "mine", "mine"},
  };
  for (const auto& c : cases) {
    ScopedEnv profile("VESK_PROFILE", "p");
    ScopedEnv var("VESK_PROFILE_TEST_VAR", c.value);
    ScopedEnv log_dir("INSPECT_LOG_DIR", c.value);
    ASSERT_TRUE(apply_profile_with_secrets(config).ok()) << (c.value ? c.value : "unset");
    EXPECT_EQ(test_support::env("VESK_PROFILE_TEST_VAR"), c.var) << (c.value ? c.value : "unset");
    EXPECT_EQ(test_support::env("INSPECT_LOG_DIR"), c.log_dir) << (c.value ? c.value : "unset");
  }
}

}  // namespace
}  // namespace vesk::profile

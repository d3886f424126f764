#include "profile/profile.hpp"

#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "debug/debug.hpp"
#include "logger/log.hpp"
#include "secrets/secrets.hpp"
#include "util/util.hpp"

namespace vesk::profile {

constexpr std::string_view log_target = "vesk::profile";

namespace {

struct Assignment {
  std::string name;
  std::string value;
  std::string shown;  // the value for the debug record: secrets left as placeholders
};

// Whether the variable is set, whatever its bytes.
bool is_set(const std::string& name) { return util::env_bytes(name).has_value(); }

error::Status check_settable(const Assignment& a) {
  if (a.name.empty() || a.name.find('=') != std::string::npos || a.name.find('\0') != std::string::npos)
    return Error::general(fmt::format("Cannot set environment variable {}: invalid name", debug::quote(a.name)));
  if (a.value.find('\0') != std::string::npos)
    return Error::general(fmt::format("Cannot set environment variable {}: the value holds a NUL character", a.name));
  return {};
}

}  // namespace

error::Status apply_profile_with_secrets(const config::Config& config) {
  std::optional<std::string> name = util::env_var("VESK_PROFILE");
  if (!name) return {};
  auto found = config.profiles.find(*name);
  if (found == config.profiles.end())
    return Error::general(fmt::format("Profile {} (specified by VESK_PROFILE) is not defined in {}", *name,
                                      util::lossy_text(config.path.string())));
  const config::Profile& profile = found->second;
  const std::filesystem::path dir = config.path.parent_path();

  std::optional<secrets::Secrets> secrets;
  if (profile.secrets) secrets = VESK_TRY(secrets::Secrets::from_file(dir / *profile.secrets));

  // Every value is worked out and checked before the first variable is set, so a failure
  // leaves the environment as it was.
  std::vector<Assignment> assignments;
  if (profile.log_dir && !is_set("INSPECT_LOG_DIR")) {
    std::string value = (dir / *profile.log_dir).string();
    if (!util::valid_utf8(value))
      return Error::general(fmt::format("Log directory {} is not valid UTF-8 text", util::lossy_text(value)));
    assignments.push_back({"INSPECT_LOG_DIR", value, value});
  }
  for (const auto& [var, raw] : profile.env) {
    if (is_set(var)) continue;
    assignments.push_back({var, secrets ? secrets->apply(raw) : raw, raw});
  }
  for (const Assignment& a : assignments) VESK_TRY(check_settable(a));

  for (const Assignment& a : assignments) {
    // Secret values never reach the log: the record shows the value as the profile
    // writes it, with its placeholders.
    LOG_DEBUG("{}={}", a.name, a.shown);
    ::setenv(a.name.c_str(), a.value.c_str(), 1);
  }
  return {};
}

}  // namespace vesk::profile

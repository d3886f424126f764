// Runs the start-up steps that set the environment (the .env file, the configuration and the
// active profile) and then prints the variables named on the command line, one per line as
// NAME=VALUE, or NAME alone when it is not set. Usage: profile_env [-c CONFIG] NAME...
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "config/config.hpp"
#include "env/env.hpp"
#include "profile/profile.hpp"

int main(int argc, char** argv) {
  using namespace vesk;
  int i = 1;
  std::optional<std::filesystem::path> config_arg;
  if (argc > 2 && std::strcmp(argv[1], "-c") == 0) {
    config_arg = argv[2];
    i = 3;
  }
  error::Status status = env::init();
  if (status) {
    auto found = config::Config::try_from_arg(config_arg);
    if (!found) {
      status = std::move(found).error();
    } else {
      config::Config config = *found ? std::move(**found) : config::Config::default_config();
      status = profile::apply_profile_with_secrets(config);
    }
  }
  if (!status) {
    std::string text = status.error().display();
    std::fwrite(text.data(), 1, text.size(), stderr);
    return 1;
  }
  for (; i < argc; ++i) {
    const char* v = std::getenv(argv[i]);
    if (v)
      std::printf("%s=%s\n", argv[i], v);
    else
      std::printf("%s\n", argv[i]);
  }
  return 0;
}

// Drives the prompt library for the end-to-end prompt tests: argv[1] names a scenario;
// answers are printed to standard output as "RESULT: ..." lines.
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "error/error.hpp"
#include "prompt/prompt.hpp"
#include "prompt/spinner.hpp"
#include "term/style.hpp"
#include "theme/theme.hpp"

using namespace vesk;

namespace {

int report(const Error& e) {
  if (e.is_io_kind(error::IoKind::Interrupted)) {
    std::printf("RESULT: interrupted\n");
  } else {
    std::printf("RESULT: error: %s\n", e.display().c_str());
  }
  return 1;
}

std::string shown(const std::string& s) {
  std::string out;
  for (char c : s) out += c == '\n' ? std::string("\\n") : std::string(1, c);
  return "[" + out + "]";
}

template <class T>
int print(Result<T> r) {
  if (!r) return report(r.error());
  if constexpr (std::is_same_v<T, std::string>) {
    std::printf("RESULT: %s\n", shown(*r).c_str());
  } else if constexpr (std::is_same_v<T, bool>) {
    std::printf("RESULT: %s\n", *r ? "yes" : "no");
  } else if constexpr (std::is_same_v<T, std::vector<std::string>>) {
    std::string all;
    for (auto& v : *r) all += (all.empty() ? "" : ",") + v;
    std::printf("RESULT: %s\n", shown(all).c_str());
  } else {
    std::printf("RESULT: %s\n", shown(std::string(*r)).c_str());
  }
  return 0;
}

void pause_ms(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

}  // namespace

int main(int argc, char** argv) {
  theme::init();
  std::string what = argc > 1 ? argv[1] : "";
  if (what == "lines") {
    if (!prompt::intro(term::bold("Demo dialog"))) return 1;
    (void)prompt::step("Task:\n" + term::dim("first") + "\n" + term::dim("second"));
    (void)prompt::info("Output:\n\nhello");
    (void)prompt::remark("Description:\nsome words");
    (void)prompt::error("ERROR: something failed");
    (void)prompt::outro(term::bright(term::Color::Green).paint("Done"));
    (void)prompt::outro_cancel("Canceled");
    return 0;
  }
  if (what == "input") {
    return print(prompt::Input("Name:").placeholder("your name").interact());
  }
  if (what == "optional") {
    return print(prompt::Input("Target (optional):").default_input("None ").required(false).interact());
  }
  if (what == "multiline") {
    return print(prompt::Input("Input:").multiline().placeholder("a: first\nb: second").interact());
  }
  if (what == "select") {
    return print(prompt::Select<std::string>("Task:")
                     .item("alpha", "alpha", "tasks/a.py")
                     .item("beta", "beta", "tasks/b.py")
                     .item("gamma", "gamma", "tasks/c.py")
                     .interact());
  }
  if (what == "long-select") {
    prompt::Select<std::string> select("Pick:");
    for (int i = 1; i <= 40; ++i) {
      char label[16];
      std::snprintf(label, sizeof label, "item%02d", i);
      select.item(label, label);
    }
    return print(select.interact());
  }
  if (what == "multiselect") {
    return print(prompt::MultiSelect<std::string>("Tasks:")
                     .item("alpha", "alpha", "tasks/a.py")
                     .item("beta", "beta", "tasks/b.py")
                     .item("gamma", "gamma", "tasks/c.py")
                     .initial_values({"alpha", "beta", "gamma"})
                     .interact());
  }
  if (what == "confirm-yes" || what == "confirm-no") {
    return print(prompt::Confirm("You are about to run demo. Continue?")
                     .initial_value(what == "confirm-yes")
                     .interact());
  }
  if (what == "sequence") {
    auto name = prompt::Input("Name:").interact();
    if (!name) return report(name.error());
    std::printf("RESULT: %s\n", shown(*name).c_str());
    return print(prompt::Confirm("Sure?").initial_value(false).interact());
  }
  if (what == "spinner") {
    prompt::Spinner s;
    s.start("Finding tasks");
    pause_ms(450);
    s.clear();
    (void)prompt::step("after clear");
    s.start("Running demo");
    pause_ms(250);
    s.stop("Finished");
    return 0;
  }
  if (what == "spinner-dropped") {
    {
      prompt::Spinner s;
      s.start("Loading log information");
      pause_ms(250);
    }
    (void)prompt::outro_cancel("Error");
    return 1;
  }
  std::fprintf(stderr, "unknown scenario '%s'\n", what.c_str());
  return 2;
}

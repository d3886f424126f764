// Drives the prompt library for the end-to-end prompt tests: argv[1] names a scenario;
// answers are printed to standard output as "RESULT: ..." lines.
#include <signal.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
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

// A prompt failure becomes one RESULT line and exit status 1: an I/O error of the interrupted kind
// prints "interrupted", and any other error prints its displayed text.
int report(const Error& e) {
  if (e.is_io_kind(error::IoKind::Interrupted)) {
    std::printf("RESULT: interrupted\n");
  } else {
    std::printf("RESULT: error: %s\n", e.display().c_str());
  }
  return 1;
}

// Wraps a text in brackets and writes each newline as a backslash and an n, so a multi-line answer
// stays on one RESULT line and an empty answer still shows as []; "a\nb" prints as [a\nb].
std::string shown(const std::string& s) {
  std::string out;
  for (char c : s) out += c == '\n' ? std::string("\\n") : std::string(1, c);
  return "[" + out + "]";
}

// The output form is chosen at compile time from T: strings are bracketed, bools become yes or no,
// string lists are joined and bracketed, and any other type must convert to std::string. It
// returns 0 on success and report's 1 on error.
template <class T>
int print(Result<T> r) {
  if (!r) return report(r.error());
  if constexpr (std::is_same_v<T, std::string>) {
    std::printf("RESULT: %s\n", shown(*r).c_str());
  } else if constexpr (std::is_same_v<T, bool>) {
    std::printf("RESULT: %s\n", *r ? "yes" : "no");
  } else if constexpr (std::is_same_v<T, std::vector<std::string>>) {
    std::string all;
    // A comma goes before each item only once all is non-empty, so alpha and beta give
    // "alpha,beta"; an empty first item means the next one gets no comma.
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
  // With no argument the scenario is empty, matches no branch and falls through to the
  // unknown-scenario message with status 2.
  std::string what = argc > 1 ? argv[1] : "";
  if (what == "lines") {
    // Only the intro's result is checked, and the lines after it are drawn whatever they return.
    if (!prompt::intro(prompt::Text(term::bold(), "Demo dialog"))) return 1;
    (void)prompt::step("Task:\n" + prompt::Text(term::dim(), "first") + "\n" + prompt::Text(term::dim(), "second"));
    (void)prompt::info("Output:\n\nhello");
    (void)prompt::remark("Description:\nsome words");
    (void)prompt::error("ERROR: something failed");
    (void)prompt::outro(prompt::Text(term::bright(term::Color::Green), "Done"));
    (void)prompt::outro_cancel("Canceled");
    return 0;
  }
  if (what == "input") {
    return print(prompt::Input("Name:").placeholder("your name").interact());
  }
  if (what == "optional") {
    // The default input keeps its trailing space, and the field may be left empty; the brackets
    // around the result make that space visible.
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
    // Forty items labelled item01 to item40: %02d pads to two digits, and the 16-byte buffer
    // easily holds the 6 characters and the NUL.
    for (int i = 1; i <= 40; ++i) {
      char label[16];
      std::snprintf(label, sizeof label, "item%02d", i);
      // Value and label are the same text here, with no hint.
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
    // One prompt serves both scenarios; only the starting answer differs, true for confirm-yes.
    return print(prompt::Confirm("You are about to run demo. Continue?")
                     .initial_value(what == "confirm-yes")
                     .interact());
  }
  if (what == "sequence") {
    // The first answer is printed before the confirm is shown, and an error in it returns before
    // the second prompt is ever drawn.
    auto name = prompt::Input("Name:").interact();
    if (!name) return report(name.error());
    std::printf("RESULT: %s\n", shown(*name).c_str());
    return print(prompt::Confirm("Sure?").initial_value(false).interact());
  }
  if (what == "spinner") {
    // One spinner is cleared, a step line is written, and then it is started again and stopped
    // with a final message; the 450 and 250 ms pauses keep it running between these calls.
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
      // The spinner leaves this scope while still running, with no stop or clear, so its
      // destruction comes before the cancel outro is written; the scenario then exits with 1.
      prompt::Spinner s;
      s.start("Loading log information");
      pause_ms(250);
    }
    (void)prompt::outro_cancel("Error");
    return 1;
  }
  if (what == "controls") {
    // Every text holds controls that clear the screen and set the window title.
    const std::string evil = "\x1b[2J\x1b]0;TITLE\x07";
    // The same sequence goes into the titles, labels, hints, bold text and placeholder of four
    // prompts in turn, and any failure returns at once through report.
    auto picked = prompt::MultiSelect<std::string>("Tasks " + evil + ":")
                      .item("a", "alpha" + evil, "tasks/a" + evil + ".py")
                      .item("b", "beta" + evil)
                      .initial_values({"a"})
                      .interact();
    if (!picked) return report(picked.error());
    auto one = prompt::Select<std::string>("Task " + evil + ":")
                   .item("a", "alpha" + evil, "tasks/a" + evil + ".py")
                   .item("b", "beta" + evil)
                   .interact();
    if (!one) return report(one.error());
    auto sure = prompt::Confirm("You are about to run " + prompt::Text(term::bold(), evil) + ". Continue?").interact();
    if (!sure) return report(sure.error());
    return print(prompt::Input("Input " + evil + ":").placeholder("say " + evil).interact());
  }
  if (what == "handlers") {
    // SIGTERM caught by a handler of the program's own, SIGHUP ignored: a prompt leaves both
    // as they are and puts back the default action of SIGINT.
    std::signal(SIGTERM, [](int) { std::_Exit(3); });
    std::signal(SIGHUP, SIG_IGN);
    // std::signal returns the previous handler, so swapping in SIG_DFL and straight back reads the
    // handler just installed; before_term is later compared with what sigaction finds after the
    // prompt.
    auto before_term = std::signal(SIGTERM, SIG_DFL);
    std::signal(SIGTERM, before_term);
    auto sure = prompt::Confirm("Sure?").interact();
    if (!sure) return report(sure.error());
    struct sigaction term {}, hup {}, intr {};
    // A null new action makes sigaction only read the current disposition of each signal.
    sigaction(SIGTERM, nullptr, &term);
    sigaction(SIGHUP, nullptr, &hup);
    sigaction(SIGINT, nullptr, &intr);
    // term reads "own" only if SIGTERM still has the handler read above, hup "ignored" only if
    // SIGHUP is still ignored, and int "default" only if SIGINT has its default action.
    std::printf("RESULT: term %s, hup %s, int %s\n", term.sa_handler == before_term ? "own" : "changed",
                hup.sa_handler == SIG_IGN ? "ignored" : "changed", intr.sa_handler == SIG_DFL ? "default" : "changed");
    return 0;
  }
  std::fprintf(stderr, "unknown scenario '%s'\n", what.c_str());
  return 2;
}

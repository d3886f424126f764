// Drives the review shell in a terminal for the end-to-end tests.
//   review_shell LOG_DIR [--dev]   the review application on a log directory
//   review_shell --faulty          a root view that fails on keys: p (a fatal error with a
//                                  text), n (one without text), x (a library exception),
//                                  t (an exception escaping a thread: the process aborts); q quits
#include <cstring>
#include <stdexcept>
#include <string>
#include <thread>

#include "review/app.hpp"
#include "tuifw/views/text_view.hpp"

namespace {

class FaultyView : public vesk::tuifw::TextView {
 public:
  FaultyView() : TextView("faulty view: p n x q") {}
  vesk::tuifw::EventResult on_event(const vesk::tuifw::Event& e) override {
    using vesk::tuifw::EventResult;
    if (e.is_char(U'p')) vesk::tuifw::fatal("index out of range\tat \"row\"");
    if (e.is_char(U'n')) vesk::tuifw::fatal_without_message();
    if (e.is_char(U'x')) throw std::out_of_range("vector index");
    if (e.is_char(U't')) {
      std::thread([] { throw std::runtime_error("escaped"); }).join();
    }
    if (e.is_char(U'q')) return EventResult::consumed([](vesk::tuifw::Root& r) { r.quit(); });
    return EventResult::ignored();
  }
};

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 2 && std::strcmp(argv[1], "--faulty") == 0) {
    auto r = vesk::review::app::run_with([] { return std::make_unique<FaultyView>(); });
    return r.ok() ? 0 : 1;
  }
  std::string dir = argc >= 2 ? argv[1] : ".";
  bool dev = argc >= 3 && std::strcmp(argv[2], "--dev") == 0;
  auto r = vesk::review::app::run(dir, dev);
  return r.ok() ? 0 : 1;
}

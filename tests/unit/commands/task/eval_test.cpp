/*
 * Checks the two texts shown before an evaluation starts: additional_options, which lists the
 * settings that differ from plain defaults in a fixed order, and confirm_question, which names a
 * single task or counts several.
 */
#include "commands/task/eval.hpp"

#include <stdlib.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "term/style.hpp"
#include "test_support.hpp"

namespace vesk::commands::task::eval {
namespace {

namespace fs = std::filesystem;

// A shuffle note needs a limit above 1 or more than one sample. The "Shuffle samples" line appears
// only when neither a limit nor samples is set. Epochs of 0 or 1 stay hidden.
TEST(EvalSummary, LinesInOrderAndWhenTheyShow) {
  using Set = void (*)(Args&);
  const struct {
    Set set;
    std::vector<std::string> lines;
  } cases[] = {
      {[](Args&) {}, {}},
      // The sandbox type and the log directory never show.
      {[](Args& a) { a.sandbox = "docker"; a.log_dir = fs::path("x"); }, {}},
      {[](Args& a) { a.limit = 1; a.shuffle = true; }, {"Sample limit: 1"}},
      {[](Args& a) { a.limit = 10; a.shuffle = true; }, {"Sample limit: 10 (shuffled)"}},
      {[](Args& a) { a.samples = {"a"}; a.shuffle = true; }, {"Samples: a"}},
      {[](Args& a) { a.samples = {"a", "7"}; a.shuffle = true; }, {"Samples: a, 7 (shuffled)"}},
      {[](Args& a) { a.samples = {"a", "7"}; }, {"Samples: a, 7"}},
      {[](Args& a) { a.shuffle = true; }, {"Shuffle samples: yes"}},
      {[](Args& a) { a.epochs = 0; }, {}},
      {[](Args& a) { a.epochs = 1; }, {}},
      {[](Args& a) { a.epochs = 2; }, {"Epochs: 2"}},
      {[](Args& a) {
         a.task_args = {"a=1", "b=x"};
         a.dataset = "qa";
         a.limit = 3;
         a.epochs = 4;
       },
       {"Dataset: qa", "Sample limit: 3", "Epochs: 4", "Task args: a=1, b=x"}},
  };
  for (const auto& c : cases) {
    // Each case starts from default Args, so a line appears only because of the fields its lambda
    // sets.
    Args args;
    c.set(args);
    EXPECT_EQ(additional_options(args), c.lines);
  }
}

TEST(EvalQuestion, OneTaskByItsBareNameOrACount) {
  inspect::task::TaskInfo a{"dir/a.py", "alpha", {}};
  inspect::task::TaskInfo b{"dir/b.py", "beta", {}};
  term::force_colors(false);
  EXPECT_EQ(confirm_question({a}), "You are about to evaluate alpha. Continue?");
  // Entries are counted, not distinct tasks, so a, b, a gives 3. A single task is shown by its
  // name, not its file.
  EXPECT_EQ(confirm_question({a, b, a}), "You are about to evaluate 3 tasks. Continue?");
  term::force_colors(true);
  EXPECT_EQ(confirm_question({a}), "You are about to evaluate \x1b[96malpha\x1b[39m. Continue?");
  EXPECT_EQ(confirm_question({a, b}), "You are about to evaluate 2 tasks. Continue?");
  // Clears the forced colour setting so later tests see the normal detection again.
  term::force_colors(std::nullopt);
}

}  // namespace
}  // namespace vesk::commands::task::eval

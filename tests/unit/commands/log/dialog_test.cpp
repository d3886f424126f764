// The confirm-and-apply dialog without confirmation, over copies of one of the project's own
// logs.
#include "commands/log/common/dialog.hpp"

#include <gtest/gtest.h>

#include <filesystem>

#include "own_logs.hpp"
#include "test_support.hpp"

namespace vesk::commands::log::common {
namespace {

namespace fs = std::filesystem;

// Returns the message of a general error, or a marker holding the displayed text for any other
// kind, so a wrong error kind shows up in the failing comparison instead of a null dereference.
std::string message(const Error& e) {
  auto* g = e.get<Error::General>();
  return g ? g->message : "<not a general error: " + e.display() + ">";
}

class LogOpDialogTest : public ::testing::Test {
 protected:
  // Each test gets a directory named after the process ID and the test name, removed first in case
  // a previous run left it. py::start must succeed, and a py::LockScope is held while the
  // project's own logs are written. The second of those logs becomes the source that make_logs
  // copies.
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("vesk-logop-" + std::to_string(::getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    ASSERT_TRUE(py::start().ok());
    py::LockScope lock;
    auto own = test_support::write_own_logs(own_.path());
    ASSERT_TRUE(own.ok()) << own.error().display();
    source_ = own->at(1);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Logs with the IDs L1..Ln; their names sort so that L1 is list number 1.
  void make_logs(int n) {
    // Newer dates go to lower IDs: i=1 gives 2024-01-09 with L1 and i=5 gives 2024-01-05 with L5.
    // The day stays a single digit only while n is at most 9.
    for (int i = 1; i <= n; ++i)
      fs::copy_file(source_, dir_ / ("2024-01-0" + std::to_string(10 - i) + "T00-00-00+00-00_t_L" + std::to_string(i) + ".json"));
  }

  // confirm is turned off so run applies without asking. Every target must be one that
  // LogSpec::from_str accepts, since its result is dereferenced without a check.
  LogOpDialog dialog(std::vector<std::string> targets) {
    LogOpDialog d("Test");
    d.log_dir = dir_.string();
    d.confirm = false;
    for (const auto& t : targets) d.specs.push_back(*LogSpec::from_str(t));
    return d;
  }

  test_support::TempDir own_{"vesk-logop-own"};
  fs::path dir_, source_;
};

// The specs 5, 2, 3:4 and L2 select logs 2 to 5. L2 is named twice yet applied once, and all are
// visited in list order, not spec order. The count is 3 because the callback reports log 3 as
// unchanged.
TEST_F(LogOpDialogTest, AppliesInListOrderAndCountsOnlyChangedLogs) {
  make_logs(5);
  std::vector<std::string> seen;
  auto result = dialog({"5", "2", "3:4", "L2"}).run([&](const SelectedLog& log) -> Result<bool> {
    seen.push_back(log.log_id + "#" + std::to_string(log.index));
    return log.index != 3;  // log 3 is left as it was
  });
  ASSERT_TRUE(result.ok()) << message(result.error());
  EXPECT_EQ(seen, (std::vector<std::string>{"L2#2", "L3#3", "L4#4", "L5#5"}));
  EXPECT_EQ(result->count, 3u);
}

// With no targets every log is selected; the error from log 3 is returned as it is, and logs 4 and
// 5 are never visited.
TEST_F(LogOpDialogTest, StopsAtTheFirstFailure) {
  make_logs(5);
  std::vector<std::size_t> seen;
  auto result = dialog({}).run([&](const SelectedLog& log) -> Result<bool> {
    seen.push_back(log.index);
    if (log.index == 3) return Error::general("stuck");
    return true;
  });
  ASSERT_FALSE(result.ok());
  EXPECT_EQ(message(result.error()), "stuck");
  EXPECT_EQ(seen, (std::vector<std::size_t>{1, 2, 3}));
}

// An empty directory, an ID that matches nothing, and listing soft-deleted logs when there are
// none all give the same not-found error. Index 3 with only two logs gives a different message,
// and the callback is never called in any of these cases.
TEST_F(LogOpDialogTest, NothingSelected) {
  auto never = [](const SelectedLog&) -> Result<bool> {
    ADD_FAILURE() << "applied";
    return true;
  };
  auto empty = dialog({}).run(never);
  ASSERT_FALSE(empty.ok());
  EXPECT_EQ(message(empty.error()), "Log(s) not found");

  make_logs(2);
  auto unmatched = dialog({"nomatch"}).run(never);
  ASSERT_FALSE(unmatched.ok());
  EXPECT_EQ(message(unmatched.error()), "Log(s) not found");
  auto deleted = dialog({});
  deleted.list_active = false;
  auto none_deleted = std::move(deleted).run(never);
  ASSERT_FALSE(none_deleted.ok());
  EXPECT_EQ(message(none_deleted.error()), "Log(s) not found");
  auto bad = dialog({"3"}).run(never);
  ASSERT_FALSE(bad.ok());
  EXPECT_EQ(message(bad.error()), "log index does not exist");
}

// The message builder gets only the count, and it is called only for a successful result; an error
// such as a cancel passes through unchanged. count_word is singular for 1 only, so 0 takes the
// plural.
TEST(LogOpSuccessMap, BuildsTheClosingMessageOnlyOnSuccess) {
  auto ok = LogOpSuccessMap::on_success(LogOpResult{2}, [](std::size_t n) {
    return std::to_string(n) + " " + std::string(count_word(n)) + " restored";
  });
  ASSERT_TRUE(ok.ok());
  EXPECT_EQ(ok->message, "2 logs restored");
  auto err = LogOpSuccessMap::on_success(Error::canceled(), [](std::size_t) -> std::string {
    ADD_FAILURE() << "built";
    return {};
  });
  ASSERT_FALSE(err.ok());
  EXPECT_TRUE(err.error().is<Error::Canceled>());
  EXPECT_EQ(count_word(0), "logs");
  EXPECT_EQ(count_word(1), "log");
}

}  // namespace
}  // namespace vesk::commands::log::common

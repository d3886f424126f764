/*
 * Tests how the file behind a selected log is soft-deleted, restored and permanently deleted,
 * through SelectedLog::delete_ and restore, and checks the name helpers local_path,
 * is_soft_deleted and quoted_file_name. A soft delete appends .deleted to the file name and
 * restore removes it. Each call returns true when it renamed or removed something and false when
 * the file was already in the asked-for state. It returns an error when the new name is taken, the
 * file is missing, the path holds a NUL byte or the location is not a lowercase file URL. The
 * fixture gives each test an empty directory, and log_at wraps a path as such a URL.
 */
#include "commands/log/common/files.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "commands/log/common/spec.hpp"

namespace vesk::commands::log::common {
namespace {

namespace fs = std::filesystem;

// Gives the general message, or a fixed marker for any other error kind, so a mismatch fails the
// comparison instead of dereferencing null.
std::string message(const Error& e) {
  auto* g = e.get<Error::General>();
  return g ? g->message : "<not a general error>";
}

class LogFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("vesk-logfiles-" + std::to_string(::getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    // The subdirectory with a blank in its name is made for every test, and NamesAreTakenAsWritten
    // uses it.
    fs::create_directories(dir_ / "with blank");
  }
  void TearDown() override { fs::remove_all(dir_); }

  fs::path write(const std::string& rel, const std::string& content) {
    auto p = dir_ / rel;
    // The temporary stream is closed at the end of this statement, so the content is on disk
    // before the path is returned.
    std::ofstream(p) << content;
    return p;
  }
  static std::string read(const fs::path& p) {
    std::ifstream in(p);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  static SelectedLog log_at(const fs::path& p) { return SelectedLog{"file://" + p.string(), "t", "id", {}, 1}; }

  fs::path dir_;
};

// Delete and restore each report true once and then false when repeated, and the file content
// survives both renames.
TEST_F(LogFiles, SoftDeleteAndRestoreRoundTrip) {
  auto p = write("2024_task_abc.eval", "log");
  auto deleted = fs::path(p.string() + ".deleted");

  auto d = log_at(p).delete_(false);
  ASSERT_TRUE(d.ok()) << d.error().display();
  EXPECT_TRUE(*d);
  EXPECT_FALSE(fs::exists(p));
  EXPECT_EQ(read(deleted), "log");

  // Soft-deleting the soft-deleted file again changes nothing.
  auto again = log_at(deleted).delete_(false);
  ASSERT_TRUE(again.ok());
  EXPECT_FALSE(*again);
  EXPECT_TRUE(fs::exists(deleted));

  auto r = log_at(deleted).restore();
  ASSERT_TRUE(r.ok()) << r.error().display();
  EXPECT_TRUE(*r);
  EXPECT_EQ(read(p), "log");
  EXPECT_FALSE(fs::exists(deleted));

  // Restoring a log that is not soft-deleted changes nothing.
  auto live = log_at(p).restore();
  ASSERT_TRUE(live.ok());
  EXPECT_FALSE(*live);
  EXPECT_TRUE(fs::exists(p));
}

// A name with no extension or with a trailing dot still gets .deleted appended whole, so "dotted."
// becomes "dotted..deleted", and restore takes it back.
TEST_F(LogFiles, NamesWithoutExtensionOrEndingInDot) {
  for (std::string name : {"plain", "dotted."}) {
    auto p = write(name, "x");
    ASSERT_TRUE(log_at(p).delete_(false).ok());
    EXPECT_TRUE(fs::exists(p.string() + ".deleted")) << name;
    ASSERT_TRUE(log_at(p.string() + ".deleted").restore().ok());
    EXPECT_TRUE(fs::exists(p)) << name;
  }
}

// Neither rename may overwrite its target. The error quotes only the file name of the source, and
// both files keep their content.
TEST_F(LogFiles, NeverReplacesAnExistingFile) {
  auto p = write("a_b.eval", "live");
  auto deleted = write("a_b.eval.deleted", "older");

  auto d = log_at(p).delete_(false);
  ASSERT_FALSE(d.ok());
  EXPECT_EQ(message(d.error()), "Deleted file already exists for \"a_b.eval\"");
  auto r = log_at(deleted).restore();
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(message(r.error()), "Restored file already exists for \"a_b.eval.deleted\"");
  EXPECT_EQ(read(p), "live");
  EXPECT_EQ(read(deleted), "older");

  // An already soft-deleted file with a further ".deleted" beside it is reported too.
  write("a_b.eval.deleted.deleted", "x");
  // Unlike the no-op case in the round trip, a soft-deleted file whose doubled name exists gives
  // an error rather than false.
  auto twice = log_at(deleted).delete_(false);
  ASSERT_FALSE(twice.ok());
  EXPECT_EQ(message(twice.error()), "Deleted file already exists for \"a_b.eval.deleted\"");
}

// Once the file has been removed, both kinds of delete report an I/O error of the NotFound kind,
// and so does restoring a .deleted name that does not exist.
TEST_F(LogFiles, PermanentDeleteAndMissingFiles) {
  auto p = write("x_y.json", "{}");
  auto d = log_at(p).delete_(true);
  ASSERT_TRUE(d.ok());
  EXPECT_TRUE(*d);
  EXPECT_FALSE(fs::exists(p));
  for (bool permanent : {true, false}) {
    auto gone = log_at(p).delete_(permanent);
    ASSERT_FALSE(gone.ok());
    EXPECT_TRUE(gone.error().is_io_kind(error::IoKind::NotFound));
  }
  auto gone = log_at(p.string() + ".deleted").restore();
  ASSERT_FALSE(gone.ok());
  EXPECT_TRUE(gone.error().is_io_kind(error::IoKind::NotFound));
}

TEST_F(LogFiles, NamesAreTakenAsWritten) {
  // Beside each log lies the file that its name, percent-decoded, would name.
  auto blank = write("with blank/a_b.eval", "blank");
  auto a = write("x_t_A.eval", "A");
  fs::create_directories(dir_ / "with%20blank");
  for (const auto& p : {write("with%20blank/a_b.eval", "encoded"), write("x_t_%41.eval", "literal")}) {
    auto d = log_at(p).delete_(false);
    ASSERT_TRUE(d.ok()) << d.error().display();
    EXPECT_TRUE(fs::exists(p.string() + ".deleted")) << p;
    auto r = log_at(p.string() + ".deleted").restore();
    ASSERT_TRUE(r.ok()) << r.error().display();
    EXPECT_TRUE(fs::exists(p)) << p;
    ASSERT_TRUE(log_at(p).delete_(true).ok());
    EXPECT_FALSE(fs::exists(p)) << p;
  }
  EXPECT_EQ(read(blank), "blank");
  EXPECT_EQ(read(a), "A");
  EXPECT_FALSE(fs::exists(blank.string() + ".deleted"));
  EXPECT_FALSE(fs::exists(a.string() + ".deleted"));
}

TEST_F(LogFiles, NulBytesAreRefused) {
  // Cut short at the NUL, each name would be that of a file that exists.
  auto live = write("a_b.eval", "live");
  auto deleted = write("a_b.eval.deleted", "deleted");
  for (const auto& p : {live, deleted}) {
    // The three-argument constructor keeps the NUL, which a plain literal would end at; in the
    // error the NUL is shown as \0, followed by the rest of the name.
    SelectedLog log{"file://" + p.string() + std::string("\0.x", 3), "t", "b", {}, 1};
    for (auto r : {log.delete_(false), log.delete_(true), log.restore()}) {
      ASSERT_FALSE(r.ok());
      EXPECT_EQ(message(r.error()), "log file path holds a NUL byte: \"" + p.string() + "\\0.x\"");
    }
  }
  EXPECT_EQ(read(live), "live");
  EXPECT_EQ(read(deleted), "deleted");
}

// A trailing slash is dropped before the suffix is added or removed, so restoring d.deleted/ gives
// the directory d, and deleting d/ gives d.deleted.
TEST_F(LogFiles, TrailingSlashesAreIgnoredInNewNames) {
  fs::create_directories(dir_ / "d.deleted");
  auto r = log_at(dir_ / "d.deleted/").restore();
  ASSERT_TRUE(r.ok()) << r.error().display();
  EXPECT_TRUE(fs::is_directory(dir_ / "d"));
  auto d = log_at(dir_ / "d/").delete_(false);
  ASSERT_TRUE(d.ok()) << d.error().display();
  EXPECT_TRUE(fs::is_directory(dir_ / "d.deleted"));
}

TEST(LogFileNames, OtherSchemesAreRefused) {
  // Only a lowercase file scheme is accepted: an uppercase one, another scheme and a bare path all
  // give the same error from all three calls.
  for (std::string name : {"s3://bucket/a_b.eval", "FILE:///tmp/a_b.eval", "/tmp/a_b.eval"}) {
    SelectedLog log{name, "t", "b", {}, 1};
    for (auto r : {log.delete_(false), log.delete_(true), log.restore()}) {
      ASSERT_FALSE(r.ok()) << name;
      EXPECT_EQ(message(r.error()), "log file type not supported");
    }
  }
}

TEST(LogFileNames, Helpers) {
  // local_path drops the scheme but keeps percent codes, and gives nullopt for any other scheme.
  EXPECT_EQ(local_path("file:///data/logs/a.eval"), "/data/logs/a.eval");
  EXPECT_EQ(local_path("file:///d/a%20b_%41.eval"), "/d/a%20b_%41.eval");
  EXPECT_EQ(local_path("http://x"), std::nullopt);

  // is_soft_deleted looks only at the last component, needs the lowercase suffix and a non-empty
  // name before it, and ignores a .deleted directory higher up.
  EXPECT_TRUE(is_soft_deleted("/d/a.eval.deleted"));
  EXPECT_TRUE(is_soft_deleted("a.deleted"));
  EXPECT_FALSE(is_soft_deleted("/d/.deleted"));
  EXPECT_FALSE(is_soft_deleted("/d/a.DELETED"));
  EXPECT_FALSE(is_soft_deleted("/x.deleted/a"));

  // quoted_file_name quotes only the last component and escapes double and single quotes,
  // backslash, tab, newline and NUL; for the root path it gives two quote marks with nothing
  // between them.
  EXPECT_EQ(quoted_file_name("/d/a.eval"), "\"a.eval\"");
  EXPECT_EQ(quoted_file_name("/d/q\"u'o\\te"), "\"q\\\"u\\'o\\\\te\"");
  EXPECT_EQ(quoted_file_name(std::string("/d/t\tn\nz\0e", 10)), "\"t\\tn\\nz\\0e\"");
  EXPECT_EQ(quoted_file_name("/d/\x7f\xff\xc3\xa9\xcc\x81"), "\"\\u{7f}\\xFFé\\u{301}\"");
  EXPECT_EQ(quoted_file_name("/"), "\"\"");
}

}  // namespace
}  // namespace vesk::commands::log::common

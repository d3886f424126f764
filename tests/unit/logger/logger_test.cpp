/*
 * Checks the logging module from four sides: how a spec of comma-separated directives decides
 * whether a level is enabled for a target, how one line is laid out with and without colour, when
 * colour is chosen at all, and how the single process-wide sink behaves in its default and TUI
 * modes. The sink test runs in a process of its own because `init` succeeds only once per program,
 * so any later test in the same binary would find the sink already set.
 */
#include "logger/logger.hpp"

#include <stdlib.h>

#include <chrono>
#include <string>

#include <gtest/gtest.h>

#include "test_support.hpp"
#include "tuifw/log_buffer.hpp"

namespace vesk::logger {
namespace {

// A bare level is the default for every target, and `target=level` overrides it for that target
// and the targets under it ("vesk::py=trace" reaches "vesk::py::call"). The most specific
// directive wins whatever the order. Matching goes by the start of the text, so "vesk::pyx" falls
// under "vesk::py=error" and Warn is off there. An empty spec leaves only Error on. A bare target
// enables every level for it and nothing elsewhere. Level names ignore case, and spaces around
// parts and around "=" are ignored.
TEST(LogFilter, Directives) {
  using L = Level;
  const struct {
    const char* spec;
    L level;
    const char* target;
    bool enabled;
  } cases[] = {
      {"info", L::Info, "vesk::env", true},
      {"info", L::Debug, "vesk::env", false},
      {"warn", L::Warn, "vesk", true},
      {"warn", L::Info, "vesk", false},
      {"DEBUG", L::Debug, "x", true},
      {"off", L::Error, "vesk", false},
      {"", L::Error, "vesk", true},
      {"", L::Warn, "vesk", false},
      {"warn,vesk::py=trace", L::Trace, "vesk::py::call", true},
      {"warn,vesk::py=trace", L::Info, "vesk::env", false},
      {"vesk::py=trace,warn", L::Trace, "vesk::py", true},
      {"debug,vesk::tuifw=off", L::Error, "vesk::tuifw::runner", false},
      {"vesk::py", L::Trace, "vesk::py", true},
      {"vesk::py", L::Error, "vesk::env", false},
      {"vesk=info,vesk::py=error", L::Warn, "vesk::py", false},
      {"vesk=info,vesk::py=error", L::Warn, "vesk::pyx", false},
      {"vesk=info,vesk::py=error", L::Warn, "vesk::env", true},
      {" info , vesk::env = debug ", L::Debug, "vesk::env", true},
  };
  for (const auto& c : cases) {
    // Each case parses its own filter, so nothing carries over from one spec to the next.
    Filter f = Filter::parse(c.spec);
    EXPECT_EQ(f.enabled(c.level, c.target), c.enabled) << c.spec << " / " << c.target;
  }
}

// A part with an unknown level, an empty target or a second "=" is reported in `invalid`, in the
// order given, and the other parts still apply. `max_level` is the most verbose level any kept
// directive allows: "warn" plus "vesk::env=debug" gives Debug, and a bare target counts as Trace.
TEST(LogFilter, MaxLevelAndInvalidParts) {
  std::vector<std::string> invalid;
  Filter f = Filter::parse("warn,vesk::py=bogus,=info,a=b=c,vesk::env=debug", &invalid);
  EXPECT_EQ(invalid, (std::vector<std::string>{"vesk::py=bogus", "=info", "a=b=c"}));
  EXPECT_EQ(f.max_level(), LevelFilter::Debug);
  EXPECT_EQ(Filter::parse("off").max_level(), LevelFilter::Off);
  EXPECT_EQ(Filter::parse("x").max_level(), LevelFilter::Trace);
}

// Layout: UTC timestamp with milliseconds and a trailing Z, the level padded to five columns (INFO
// and WARN get a trailing space so the target lines up), then the target with a colon, the message
// and a newline.
TEST(LogLine, Format) {
  auto t = std::chrono::system_clock::time_point(std::chrono::milliseconds(1735787045678));  // 2025-01-02T03:04:05.678Z
  EXPECT_EQ(format_line(t, Level::Info, "vesk::env", "hello", false), "2025-01-02T03:04:05.678Z INFO  vesk::env: hello\n");
  EXPECT_EQ(format_line(t, Level::Warn, "vesk", "w", false), "2025-01-02T03:04:05.678Z WARN  vesk: w\n");
  EXPECT_EQ(format_line(t, Level::Error, "vesk", "e", false), "2025-01-02T03:04:05.678Z ERROR vesk: e\n");
  // Five milliseconds after the epoch shows the milliseconds zero-padded to three digits: ".005".
  auto t0 = std::chrono::system_clock::time_point(std::chrono::milliseconds(5));
  EXPECT_EQ(format_line(t0, Level::Trace, "t", "m", false), "1970-01-01T00:00:00.005Z TRACE t: m\n");
  // With colour on, the timestamp and the target are wrapped in styling sequences and ERROR gets a
  // colour of its own. INFO stays bare but keeps its padding.
  EXPECT_EQ(format_line(t, Level::Error, "vesk", "e", true),
            "\x1b[2m2025-01-02T03:04:05.678Z\x1b[22m \x1b[91mERROR\x1b[39m \x1b[2mvesk:\x1b[22m e\n");
  EXPECT_EQ(format_line(t, Level::Info, "vesk", "i", true),
            "\x1b[2m2025-01-02T03:04:05.678Z\x1b[22m INFO  \x1b[2mvesk:\x1b[22m i\n");
}

// The styling switch overrides everything: when it is off there is no colour, even with Always.
// When it is on, Always and Never decide alone, and Auto follows whether stderr accepts colour.
TEST(LogLine, ColoursFollowTheStylingAndTheWriteStyle) {
  const struct {
    WriteStyle style;
    bool styling_on, stderr_accepts, colors;
  } cases[] = {
      {WriteStyle::Auto, true, true, true},     {WriteStyle::Auto, true, false, false},
      {WriteStyle::Always, true, false, true},  {WriteStyle::Never, true, true, false},
      {WriteStyle::Always, false, true, false},  // NO_COLOR and the like win over "always"
      {WriteStyle::Auto, false, true, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(line_colors(c.style, c.styling_on, c.stderr_accepts), c.colors)
        << static_cast<int>(c.style) << c.styling_on << c.stderr_accepts;
}

// One process-wide sink, installed once for the life of the program: everything that needs it is
// checked in this one test, in a process of its own.
TEST(LogSink, ModesAndSingleInstallation) {
  // The variables are set before `init` so that it reads them: a debug default with "vesk::quiet"
  // held to errors, and no styling.
  test_support::in_fresh_process([] {
    ::setenv("VESK_LOG_LEVEL", "debug,vesk::quiet=error", 1);
    ::setenv("VESK_LOG_STYLE", "never", 1);
    // Before `init`, not even Error is enabled.
    EXPECT_FALSE(level_enabled(Level::Error));  // nothing before init
    ASSERT_TRUE(init(false).ok());
    // The second call fails with a fixed message, and the first call's settings stay: Debug on,
    // Trace off.
    auto again = init(true);
    ASSERT_FALSE(again.ok());
    EXPECT_EQ(again.error().display(), "log already set - cannot be set more than once for the life of the program");
    EXPECT_TRUE(level_enabled(Level::Debug));
    EXPECT_FALSE(level_enabled(Level::Trace));

    ::testing::internal::CaptureStderr();
    {
      // The logging macros pick up a `log_target` constant in scope, so these records go to
      // "vesk::quiet", where only errors pass.
      constexpr std::string_view log_target = "vesk::quiet";
      LOG_WARN("dropped by its directive");
      LOG_ERROR("kept {}", 1);
    }
    // Outside that block the target is "vesk", as the expected line shows.
    LOG_DEBUG("debug {}", "line");
    std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(err.find("dropped"), std::string::npos);
    EXPECT_NE(err.find(" ERROR vesk::quiet: kept 1\n"), std::string::npos) << err;
    EXPECT_NE(err.find(" DEBUG vesk: debug line\n"), std::string::npos) << err;
    // With VESK_LOG_STYLE=never, no escape byte reaches stderr.
    EXPECT_EQ(err.find('\x1b'), std::string::npos);

    // The global buffer may already hold records, so the count is taken before switching modes and
    // only the growth is checked.
    auto& buffer = tuifw::LogBuffer::global();
    auto count = [&] { return buffer.with_records([](const auto& r) { return r.size(); }); };
    const std::size_t before = count();
    // In TUI mode records go to the buffer and stderr stays empty.
    use_tui();
    EXPECT_EQ(mode(), Mode::Tui);
    ::testing::internal::CaptureStderr();
    {
      // Per-target directives do not apply to the buffer; the framework's own records stop at info.
      constexpr std::string_view log_target = "vesk::quiet";
      // The "vesk::quiet=error" directive would drop this line on stderr, but it still reaches the
      // buffer.
      LOG_DEBUG("to the buffer");
    }
    {
      constexpr std::string_view log_target = "vesk::tuifw::runner";
      // Under the framework's target, debug is dropped and info kept, so two records in all are
      // added: this one and the earlier "to the buffer".
      LOG_DEBUG("framework chatter");
      LOG_INFO("framework info");
    }
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(count(), before + 2);
    buffer.with_records([](const auto& r) {
      EXPECT_EQ(r[r.size() - 2].message, "to the buffer");
      EXPECT_EQ(r.back().message, "framework info");
      EXPECT_EQ(r.back().level, tuifw::LogLevel::Info);
    });
    // Calling `use_default` twice is harmless. Afterwards records reach stderr again.
    use_default();
    use_default();
    EXPECT_EQ(mode(), Mode::Default);
    ::testing::internal::CaptureStderr();
    LOG_INFO("back");
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("INFO  vesk: back"), std::string::npos);
  });
}

}  // namespace
}  // namespace vesk::logger

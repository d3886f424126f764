/*
 * Tests the command-line parser through parse, which takes the argument list and an output and an
 * error stream and yields either the parsed Args or an Exit with a status. run keeps that result
 * together with the text written to each stream. ok unwraps the Args, recording a test failure
 * when parsing was refused. The tests cover refusals, which give status 2 and text only on the
 * error stream, and help and version, which give status 0 and text only on standard output. They
 * also cover the order and hiding of commands in help and the fields each command fills in, with
 * counts always read as decimal.
 */
#include "cli/args.hpp"

#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace vesk::cli {
namespace {

namespace c = commands;

// Keeps the parse result beside everything parse wrote to each stream, so a test can check which
// stream was used as well as what was parsed.
struct Outcome {
  std::variant<Args, Exit> result;
  std::string out, err;
};

// Fresh streams are made on each call, so an outcome holds only the text of this one parse.
Outcome run(std::vector<std::string> args) {
  std::ostringstream out, err;
  auto r = parse(args, out, err);
  return {std::move(r), out.str(), err.str()};
}

// On a refusal the status and error text are recorded as a failure, but the test goes on with
// default-built Args; a later std::get on its cmd throws bad_variant_access unless the default
// alternative happens to be the one asked for.
Args ok(std::vector<std::string> args) {
  auto o = run(args);
  if (auto* e = std::get_if<Exit>(&o.result)) {
    ADD_FAILURE() << "rejected (" << e->status << "): " << o.err;
    return {};
  }
  return std::get<Args>(std::move(o.result));
}

TEST(CommandLine, Rejections) {
  // 18446744073709551616 is 2 to the 64th, one more than the largest count that LogRecords
  // accepts, so it must be refused outright; the two run cases with one input each are fine alone,
  // and only the repeat is refused.
  const std::vector<std::vector<std::string>> cases = {
      {"--debug"},                       // no command
      {"bogus"},                         // unknown command
      {"task", "list", "--debug"},       // a top-level option after the command
      {"task", "list", "-c", "x"},
      {"--debug", "--debug", "status"},  // repeated flag
      {"--debug=true", "status"},        // a flag with a value
      {"-c", "a", "--config", "b", "status"},
      {"-c"},                            // missing value
      {"list", "--limit", "-1"},         // negative counts
      {"list", "--limit", "18446744073709551616"},  // sizes beyond 64 bits, not cut to the largest
      {"list", "--limit", "0x2"},        // only decimal digits
      {"list", "--limit", " 2"},
      {"list", "--more=5"},
      {"eval", "--epochs", "-2"},
      {"eval", "-l", "x"},
      {"endpoint", "stop", "extra"},
      {"task", "info"},                  // a required positional
      {"profile", "use"},
      {"run", "--input", "a", "--input", "b"},
      {"log", "nope"},
      {"help", "nope"},
  };
  for (const auto& args : cases) {
    auto o = run(args);
    auto* e = std::get_if<Exit>(&o.result);
    // ASSERT ends the test at the first case that parses, because the checks below dereference e;
    // args[0] tells which case it was.
    ASSERT_NE(e, nullptr) << args[0];
    EXPECT_EQ(e->status, 2) << args[0];
    EXPECT_FALSE(o.err.empty()) << args[0];
    EXPECT_TRUE(o.out.empty()) << args[0];
  }
}

// A group named without a subcommand prints that group's own usage line, not the top-level one, to
// the error stream with status 2; find only checks that the usage text appears somewhere in the
// error output.
TEST(CommandLine, MissingCommandShowsThatLevelsHelpAsError) {
  const struct {
    std::vector<std::string> args;
    std::string usage;
  } cases[] = {
      {{}, "Usage: vesk [OPTIONS] SUBCOMMAND"},
      {{"task"}, "Usage: vesk task [OPTIONS] SUBCOMMAND"},
      {{"log"}, "Usage: vesk log [OPTIONS] SUBCOMMAND"},
      {{"dataset"}, "Usage: vesk dataset"},
      {{"profile"}, "Usage: vesk profile"},
      {{"endpoint"}, "Usage: vesk endpoint"},
  };
  for (const auto& c : cases) {
    auto o = run(c.args);
    ASSERT_TRUE(std::holds_alternative<Exit>(o.result));
    EXPECT_EQ(std::get<Exit>(o.result).status, 2);
    EXPECT_NE(o.err.find(c.usage), std::string::npos) << o.err;
    EXPECT_EQ(o.out, "");
  }
}

// The whole error text is compared exactly: one line naming the bad word, then the single hint
// line and no help. An option in place of a subcommand, as in task -x, gets the not-expected
// message instead.
TEST(CommandLine, UnknownSubcommandIsNamedNotAnsweredWithHelp) {
  const struct {
    std::vector<std::string> args;
    std::string err;
  } cases[] = {
      {{"bogus"}, "unrecognized subcommand 'bogus'"},
      {{"task", "bogus"}, "unrecognized subcommand 'bogus'"},
      {{"dataset", "lst", "x"}, "unrecognized subcommand 'lst'"},
      {{"endpoint", "nope"}, "unrecognized subcommand 'nope'"},
      {{"log", "nope"}, "unrecognized subcommand 'nope'"},
      {{"task", "-x"}, "The following argument was not expected: -x"},
  };
  for (const auto& c : cases) {
    auto o = run(c.args);
    ASSERT_TRUE(std::holds_alternative<Exit>(o.result)) << c.err;
    EXPECT_EQ(std::get<Exit>(o.result).status, 2);
    EXPECT_EQ(o.err, c.err + "\nRun with --help for more information.\n");
    EXPECT_EQ(o.out, "");
  }
}

// Help is reachable as --help, -h, a help command before the group or a help word after it, and
// every form writes to standard output with status 0; run --help includes a long text that run -h
// leaves out, as the last check shows.
TEST(CommandLine, HelpAndVersionOnStdout) {
  const struct {
    std::vector<std::string> args;
    std::string expect;
  } cases[] = {
      {{"--version"}, "vesk 0.2.0-1\n"},
      {{"-V"}, "vesk 0.2.0-1\n"},
      {{"--help"}, "Usage: vesk [OPTIONS] SUBCOMMAND"},
      {{"task", "-h"}, "Usage: vesk task [OPTIONS] SUBCOMMAND"},
      {{"help", "log", "delete"}, "Usage: vesk log delete [OPTIONS] [LOG...]"},
      {{"log", "help", "delete"}, "Usage: vesk log delete [OPTIONS] [LOG...]"},
      {{"help"}, "Usage: vesk [OPTIONS] SUBCOMMAND"},
      {{"run", "--help"}, "--input is required when this option is used."},
  };
  for (const auto& c : cases) {
    auto o = run(c.args);
    ASSERT_TRUE(std::holds_alternative<Exit>(o.result));
    EXPECT_EQ(std::get<Exit>(o.result).status, 0);
    EXPECT_NE(o.out.find(c.expect), std::string::npos) << o.out;
    EXPECT_EQ(o.err, "");
  }
  // The short help leaves the long texts out.
  EXPECT_EQ(run({"run", "-h"}).out.find("--input is required"), std::string::npos);
}

// Each listed name, searched as two spaces, the name and a space, must appear after the previous
// match, so this checks order as well as presence; hidden names must not appear anywhere in that
// form.
TEST(CommandLine, HiddenCommandsLeftOutOfHelp) {
  const struct {
    std::vector<std::string> args;
    std::vector<std::string> listed, hidden;
  } cases[] = {
      {{"--help"},
       {"dataset", "delete", "eval", "list", "log", "profile", "review", "run", "status", "task", "help"},
       {"endpoint", "init", "serve"}},
      {{"task", "--help"}, {"eval", "info", "list", "run", "help"}, {"serve"}},
      {{"dataset", "--help"}, {"list", "help"}, {"create"}},
      {{"log", "--help"}, {"list", "review", "info", "delete", "purge", "restore", "help"}, {}},
      {{"endpoint", "--help"}, {"start", "status", "stop", "help"}, {}},
      {{"review", "--help"}, {"--log-dir"}, {"--dev"}},
  };
  for (const auto& c : cases) {
    std::string out = run(c.args).out;
    std::size_t at = out.find("Subcommands:");
    // With no Subcommands heading, as in help that lists only options, the ordered search starts
    // at the beginning of the text.
    if (at == std::string::npos) at = 0;
    for (const auto& name : c.listed) {
      std::size_t next = out.find("  " + name + " ", at);
      ASSERT_NE(next, std::string::npos) << name << " in\n" << out;
      at = next;  // listed in this order
    }
    for (const auto& name : c.hidden) EXPECT_EQ(out.find("  " + name + " "), std::string::npos) << name;
  }
}

// A separate value after -c and the --config=value form both set config; debug stays false when
// the flag is absent.
TEST(CommandLine, GlobalOptions) {
  Args a = ok({"-c", "my.toml", "--debug", "init"});
  EXPECT_EQ(a.config, std::filesystem::path("my.toml"));
  EXPECT_TRUE(a.debug);
  EXPECT_TRUE(std::holds_alternative<InitArgs>(a.cmd));
  a = ok({"--config=other.toml", "serve"});
  EXPECT_EQ(a.config, std::filesystem::path("other.toml"));
  EXPECT_FALSE(a.debug);
  EXPECT_TRUE(std::holds_alternative<ServeArgs>(a.cmd));
}

// The same options after run and after task run must fill identical records; -T and -t/--tag may
// repeat and gather into lists in the order given, and an empty --target value is kept as an empty
// string rather than being taken as absent.
TEST(CommandLine, RunRecordSameAtTopAndInGroup) {
  const std::vector<std::string> opts = {"my_task", "-i", "hello", "-T", "a=1", "-T", "b=2", "-m", "openai/x",
                                         "--target", "", "--score", "-t", "t1", "--tag", "t2", "-p", "src",
                                         "--log-dir", "logs", "-y"};
  std::vector<std::string> top = {"run"}, grouped = {"task", "run"};
  top.insert(top.end(), opts.begin(), opts.end());
  grouped.insert(grouped.end(), opts.begin(), opts.end());
  Args t = ok(top);
  Args g = ok(grouped);
  auto& r = std::get<c::task::run::Args>(t.cmd);
  auto& rg = std::get<c::task::run::Args>(std::get<c::task::Args>(g.cmd).cmd);
  for (const auto* x : {&r, &rg}) {
    EXPECT_EQ(x->task, "my_task");
    EXPECT_EQ(x->input, "hello");
    EXPECT_EQ(x->task_args, (std::vector<std::string>{"a=1", "b=2"}));
    EXPECT_EQ(x->model, "openai/x");
    EXPECT_EQ(x->target, "");
    EXPECT_TRUE(x->score);
    EXPECT_EQ(x->tags, (std::vector<std::string>{"t1", "t2"}));
    EXPECT_EQ(x->path, "src");
    EXPECT_EQ(x->log_dir, "logs");
    EXPECT_TRUE(x->yes);
  }
  // With no options every optional field is left empty and every flag false, so the disjunction is
  // false only if all of them are.
  auto empty = std::get<c::task::run::Args>(ok({"run"}).cmd);
  EXPECT_FALSE(empty.task || empty.input || empty.model || empty.target || empty.score || empty.yes);
}

// -m and --model both append to models in order, and -e 0 is kept as an epoch count of zero, which
// differs from an absent count.
TEST(CommandLine, EvalRecord) {
  Args a = ok({"eval", "t1", "t2", "-m", "m1", "--model", "m2", "-T", "x=1", "-d", "ds", "-l", "5", "-s", "s1",
               "-s", "s2", "--sandbox", "docker", "--shuffle", "-e", "0", "-p", "p", "-y", "--log-dir", "L"});
  auto& e = std::get<c::task::eval::Args>(a.cmd);
  EXPECT_EQ(e.tasks, (std::vector<std::string>{"t1", "t2"}));
  EXPECT_EQ(e.models, (std::vector<std::string>{"m1", "m2"}));
  EXPECT_EQ(e.task_args, std::vector<std::string>{"x=1"});
  EXPECT_EQ(e.dataset, "ds");
  EXPECT_EQ(e.limit, 5u);
  EXPECT_EQ(e.samples, (std::vector<std::string>{"s1", "s2"}));
  EXPECT_EQ(e.sandbox, "docker");
  EXPECT_TRUE(e.shuffle);
  EXPECT_EQ(e.epochs, 0u);
  EXPECT_EQ(e.path, "p");
  EXPECT_TRUE(e.yes);
  EXPECT_EQ(e.log_dir, std::filesystem::path("L"));
}

// Leading zeros never switch the base: "010" is ten and "08", which octal would refuse, is eight;
// a leading plus sign is allowed and "00" gives zero. Each case pairs its arguments with a
// function that picks the count out of the record it expects.
TEST(CommandLine, CountsAreDecimalWhateverTheirLeadingZeros) {
  using Get = std::optional<std::size_t> (*)(const Args&);
  // Lambdas without captures convert to the plain function pointer Get, so one case table can hold
  // all four pickers.
  const Get eval_limit = [](const Args& a) { return std::get<c::task::eval::Args>(a.cmd).limit; };
  const Get eval_epochs = [](const Args& a) { return std::get<c::task::eval::Args>(a.cmd).epochs; };
  // Top-level list yields the same log list record type as log list, only without the enclosing
  // log record.
  const Get list_limit = [](const Args& a) { return std::get<c::log::list::Args>(a.cmd).limit; };
  const Get log_list_limit = [](const Args& a) {
    return std::get<c::log::list::Args>(std::get<c::log::Args>(a.cmd).cmd).limit;
  };
  const struct {
    std::vector<std::string> args;
    Get get;
    std::size_t value;
  } cases[] = {
      {{"eval", "--limit", "010"}, eval_limit, 10},
      {{"eval", "-l", "08"}, eval_limit, 8},
      {{"eval", "--epochs", "011"}, eval_epochs, 11},
      {{"eval", "-e", "+09"}, eval_epochs, 9},
      {{"list", "-l", "010"}, list_limit, 10},
      {{"log", "list", "--limit", "0019"}, log_list_limit, 19},
      {{"list", "-l", "00"}, list_limit, 0},
  };
  // The last argument, the count text itself, labels a failing case.
  for (const auto& c : cases) EXPECT_EQ(c.get(ok(c.args)), c.value) << c.args[c.args.size() - 1];
}

// -mmm counts each repeated letter, so more is 3; with 300 letters it is capped at 255 rather than
// refused or wrapped. A limit of +18446744073709551615 must parse to exactly SIZE_MAX.
TEST(CommandLine, LogRecords) {
  auto l = std::get<c::log::list::Args>(ok({"list", "-mmm", "-d", "--log-dir", "x"}).cmd);
  EXPECT_EQ(l.more, 3);
  EXPECT_TRUE(l.deleted);
  EXPECT_FALSE(l.all);
  EXPECT_EQ(l.log_dir, std::filesystem::path("x"));
  EXPECT_EQ(std::get<c::log::list::Args>(ok({"list", "-" + std::string(300, 'm')}).cmd).more, 255);
  auto ll = std::get<c::log::list::Args>(std::get<c::log::Args>(ok({"log", "list", "-a", "-l", "7"}).cmd).cmd);
  EXPECT_TRUE(ll.all);
  EXPECT_EQ(ll.limit, 7u);
  EXPECT_EQ(std::get<c::log::list::Args>(ok({"list", "-l", "+18446744073709551615"}).cmd).limit, SIZE_MAX);

  // Index, range and ID specs are kept as written and in the given order, while the three short
  // flags are set independently.
  auto d = std::get<c::log::delete_::Args>(ok({"delete", "3", "1:2", "abc", "-a", "-y", "-p"}).cmd);
  EXPECT_EQ(d.specs, (std::vector<std::string>{"3", "1:2", "abc"}));
  EXPECT_TRUE(d.all && d.yes && d.permanent);
  // purge with -a alone is accepted, with an empty spec list.
  auto p = std::get<c::log::purge::Args>(std::get<c::log::Args>(ok({"log", "purge", "-a"}).cmd).cmd);
  EXPECT_TRUE(p.all);
  EXPECT_TRUE(p.specs.empty());
  auto r = std::get<c::log::restore::Args>(std::get<c::log::Args>(ok({"log", "restore", ":4"}).cmd).cmd);
  EXPECT_EQ(r.specs, std::vector<std::string>{":4"});
  auto i = std::get<c::log::info::Args>(std::get<c::log::Args>(ok({"log", "info", "abc", "-v"}).cmd).cmd);
  EXPECT_EQ(i.id, "abc");
  EXPECT_TRUE(i.verbose);
  auto v = std::get<c::log::review::Args>(ok({"review", "--dev"}).cmd);
  EXPECT_TRUE(v.dev);
}

// endpoint subcommands become values of an enum, while profile list is a record type of its own
// that is checked only for its presence.
TEST(CommandLine, OtherGroups) {
  auto e = std::get<c::endpoint::Args>(ok({"endpoint", "status"}).cmd);
  EXPECT_EQ(e.cmd, c::endpoint::Cmd::Status);
  auto pu = std::get<c::profile::Args>(ok({"profile", "use", "dev"}).cmd);
  EXPECT_EQ(std::get<c::profile::use_::Args>(pu.cmd).profile, "dev");
  auto ps = std::get<c::profile::Args>(ok({"profile", "status", "-v"}).cmd);
  EXPECT_TRUE(std::get<c::profile::status::Args>(ps.cmd).verbose);
  EXPECT_TRUE(std::holds_alternative<c::profile::List>(std::get<c::profile::Args>(ok({"profile", "list"}).cmd).cmd));
  auto s = std::get<c::status::Args>(ok({"status", "--log-dir", "d", "-v"}).cmd);
  EXPECT_EQ(s.log_dir, "d");
  EXPECT_TRUE(s.verbose);
  auto dc = std::get<c::dataset::Args>(ok({"dataset", "create", "-t", "x", "-y"}).cmd);
  EXPECT_EQ(std::get<c::dataset::create::Args>(dc.cmd).task, "x");
  auto ts = std::get<c::task::Args>(ok({"task", "serve"}).cmd);
  EXPECT_TRUE(std::holds_alternative<c::task::ServeArgs>(ts.cmd));
  auto ti = std::get<c::task::Args>(ok({"task", "info", "t", "-p", "src"}).cmd);
  EXPECT_EQ(std::get<c::task::info::Args>(ti.cmd).task, "t");
}

}  // namespace
}  // namespace vesk::cli

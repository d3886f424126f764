// The command-line definition over CLI11. This is the only file that includes CLI11: it
// binds every command's options to the fields of that command's argument record.
#include "cli/args.hpp"

#include <algorithm>
#include <deque>
#include <iostream>
#include <limits>
#include <memory>
#include <sstream>
#include <string_view>
#include <variant>

#include <CLI/CLI.hpp>

namespace vesk::cli {

namespace {

namespace cmd = vesk::commands;

// The options before the command.
struct Globals {
  bool debug = false;
  std::optional<std::filesystem::path> config;
};

// The parser's `help` command at one level: `help [COMMAND]...`.
struct HelpCommand {
  CLI::App* app = nullptr;
  std::vector<std::string> path;
};

// Counts and sizes are unsigned decimal numbers (an optional "+", then digits; a leading zero
// is no base prefix): the value, or why it is none. A negative value is rejected rather than
// wrapped, and one too large for a size rather than cut to it.
std::variant<std::size_t, std::string> unsigned_decimal(const std::string& value) {
  if (!value.empty() && value[0] == '-') return "a negative value is not allowed: " + value;
  std::string_view digits(value);
  if (!digits.empty() && digits[0] == '+') digits.remove_prefix(1);
  if (digits.empty() || digits.find_first_not_of("0123456789") != std::string_view::npos)
    return "not an unsigned number: " + value;
  std::size_t n = 0;
  for (char c : digits) {
    auto digit = static_cast<std::size_t>(c - '0');
    if (n > (std::numeric_limits<std::size_t>::max() - digit) / 10) return "number too large: " + value;
    n = n * 10 + digit;
  }
  return n;
}

const CLI::Validator kUnsigned(
    [](std::string& value) -> std::string {
      auto n = unsigned_decimal(value);
      return std::holds_alternative<std::string>(n) ? std::get<std::string>(n) : std::string();
    },
    "", "");

class Builder {
 public:
  Builder(Globals& globals, std::optional<Cmd>& chosen, bool long_help)
      : globals_(globals), chosen_(chosen), long_help_(long_help) {}

  // The short help with -h, the long one with --help.
  std::string help(std::string short_text, std::string long_text) const {
    return long_help_ ? long_text : short_text;
  }

  static CLI::Option* text(CLI::App* app, const std::string& name, std::optional<std::string>& field,
                           const std::string& value_name, const std::string& help) {
    return app->add_option_function<std::string>(name, [&field](const std::string& v) { field = v; }, help)
        ->type_name(value_name);
  }
  static CLI::Option* path(CLI::App* app, const std::string& name, std::optional<std::filesystem::path>& field,
                           const std::string& value_name, const std::string& help) {
    return app->add_option_function<std::string>(name, [&field](const std::string& v) { field = v; }, help)
        ->type_name(value_name);
  }
  static CLI::Option* size(CLI::App* app, const std::string& name, std::optional<std::size_t>& field,
                           const std::string& value_name, const std::string& help) {
    // Read as text: the library's own conversion takes "010" as octal.
    return app
        ->add_option_function<std::string>(
            name, [&field](const std::string& v) { field = std::get<std::size_t>(unsigned_decimal(v)); }, help)
        ->type_name(value_name)
        ->check(kUnsigned);
  }
  static CLI::Option* repeated(CLI::App* app, const std::string& name, std::vector<std::string>& field,
                               const std::string& value_name, const std::string& help) {
    // One value per occurrence, any number of occurrences.
    return app->add_option(name, field, help)->type_name(value_name)->allow_extra_args(false);
  }
  static CLI::Option* flag(CLI::App* app, const std::string& name, bool& field, const std::string& help) {
    return app->add_flag(name, field, help)->disable_flag_override();
  }

  // A command group: one subcommand required; its `help` command is added by `finish_group`.
  static void group(CLI::App* app) { app->require_subcommand(1); }

  void finish_group(CLI::App* app) {
    auto* h = app->add_subcommand("help", "Print this message or the help of the given subcommand(s)");
    auto& entry = helps_.emplace_back();
    entry.app = h;
    h->add_option("COMMAND", entry.path, "Print help for the subcommand(s)")->type_name("");
  }

  // A command that runs. Its record, which its options fill, becomes the chosen command once the
  // parser has read it: `wrap` places the record in its group's record. Only the command named
  // on the command line is read, so exactly one leaf sets the choice.
  template <class A, class Wrap>
  A& leaf(CLI::App* app, Wrap wrap) {
    auto record = std::make_shared<A>();
    app->callback([&chosen = chosen_, record, wrap] { chosen.emplace(wrap(std::move(*record))); });
    return *record;
  }
  // A command at the top level, its record as it is.
  template <class A>
  A& top_leaf(CLI::App* app) {
    return leaf<A>(app, [](A a) { return a; });
  }
  // A command inside group `G`, whose record holds the chosen subcommand's record.
  template <class G, class A>
  A& group_leaf(CLI::App* app) {
    return leaf<A>(app, [](A a) { return G{std::move(a)}; });
  }
  // A command without options: its fixed record.
  void fixed_leaf(CLI::App* app, Cmd cmd) {
    app->callback([&chosen = chosen_, cmd = std::move(cmd)] { chosen.emplace(cmd); });
  }

  void run_args(CLI::App* app, cmd::task::run::Args& a) {
    text(app, "TASK", a.task, "", "Task to run");
    text(app, "-i,--input", a.input, "INPUT", "Task input");
    repeated(app, "-T", a.task_args, "TASK_ARG", "Task argument NAME=VALUE (may use more than once)");
    text(app, "-m,--model", a.model, "MODEL",
         help("Task model",
              "Task model\n\nIf not specified, environent variables VESK_MODEL and INSPECT_EVAL_MODEL are used. "
              "Otherwise the model defined by the task itself is used."));
    text(app, "--target", a.target, "TARGET", "Expected output");
    flag(app, "--score", a.score, "Score the result (implied when --target is specified)");
    repeated(app, "-t,--tag", a.tags, "TAG", "Task tag (may use more than once)");
    text(app, "-p,--path", a.path, "PATH", "Path to find tasks");
    text(app, "--log-dir", a.log_dir, "LOG_DIR", "Inspect log dir");
    flag(app, "-y,--yes", a.yes,
         help("Don't prompt for input", "Don't prompt for input\n\n--input is required when this option is used."));
  }

  void eval_args(CLI::App* app, cmd::task::eval::Args& a) {
    app->add_option("TASK", a.tasks, "Tasks to evaluate")->type_name("");
    repeated(app, "-m,--model", a.models, "MODEL", "Task model (may be used more than once)");
    repeated(app, "-T", a.task_args, "TASK_ARG", "Task argument NAME=VALUE (may use more than once)");
    text(app, "-d,--dataset", a.dataset, "NAME", "Evaluation dataset");
    size(app, "-l,--limit", a.limit, "N", "Limit the number of samples to evaluate");
    repeated(app, "-s,--sample", a.samples, "ID", "Sample ID to evaluate (may be used more than once)");
    text(app, "--sandbox", a.sandbox, "TYPE", "Sandbox environment type");
    flag(app, "--shuffle", a.shuffle, "Suffle sample order");
    size(app, "-e,--epochs", a.epochs, "N", "Number of times to evaluate dataset");
    text(app, "-p,--path", a.path, "PATH", "Path to find tasks");
    flag(app, "-y,--yes", a.yes, "Don't prompt to for input");
    path(app, "--log-dir", a.log_dir, "LOG_DIR", "Log directory");
  }

  void log_list_args(CLI::App* app, cmd::log::list::Args& a) {
    path(app, "--log-dir", a.log_dir, "LOG_DIR", "Log directory");
    // A counted flag (-mm counts 2), saturating at the field's maximum.
    app->add_flag_function(
           "-m,--more",
           [&a](std::int64_t count) { a.more = static_cast<std::uint8_t>(std::clamp<std::int64_t>(count, 0, 255)); },
           "Show more entries")
        ->disable_flag_override();
    size(app, "-l,--limit", a.limit, "N", "Limit list to N matching entries");
    flag(app, "-a,--all", a.all, "Show all matching entries");
    flag(app, "-d,--deleted", a.deleted, "Display deleted logs");
  }

  void log_review_args(CLI::App* app, cmd::log::review::Args& a) {
    path(app, "--log-dir", a.log_dir, "LOG_DIR", "Log directory");
    flag(app, "--dev", a.dev, "")->group("");
  }

  // The targets of delete, purge and restore.
  void log_targets_args(CLI::App* app, cmd::log::common::Targets& a, const std::string& target_help,
                        const std::string& all_help) {
    app->add_option("LOG", a.specs, target_help)->type_name("");
    path(app, "--log-dir", a.log_dir, "LOG_DIR", "Log directory");
    flag(app, "-a,--all", a.all, all_help);
    flag(app, "-y,--yes", a.yes, "Don't prompt for dialog");
  }

  void log_delete_args(CLI::App* app, cmd::log::delete_::Args& a) {
    log_targets_args(app, a,
                     help("The target logs to delete",
                          "The target logs to delete\n\nLOGS may be specified using their # or Id. To delete a range, "
                          "use one of 'START:', ':END', or 'START:END'."),
                     "Delete all logs");
    flag(app, "-p,--permanent", a.permanent, "Permanently delete logs");
  }

  void build(CLI::App& top) {
    namespace c = cmd;
    // dataset
    auto* dataset = top.add_subcommand("dataset", "Manage datasets");
    group(dataset);
    auto* dataset_create = dataset->add_subcommand("create", "Create a new dataset")->group("");
    auto& create = group_leaf<c::dataset::Args, c::dataset::create::Args>(dataset_create);
    text(dataset_create, "-t,--task", create.task, "TASK", "Task to create dataset for");
    text(dataset_create, "-p,--path", create.path, "PATH", "Path to find tasks");
    flag(dataset_create, "-y,--yes", create.yes, "Don't prompt when creating dataset");
    auto* dataset_list = dataset->add_subcommand("list", "List datasets");
    text(dataset_list, "-p,--path", group_leaf<c::dataset::Args, c::dataset::list::Args>(dataset_list).path, "PATH",
         "Path to find datasets");
    finish_group(dataset);
    // delete
    auto* del = top.add_subcommand("delete", "Delete one or more logs");
    log_delete_args(del, top_leaf<c::log::delete_::Args>(del));
    // endpoint (hidden)
    auto* endpoint = top.add_subcommand("endpoint", "Manage task endpoints");
    group(endpoint);
    fixed_leaf(endpoint->add_subcommand("start", "Start a task endpoint"), c::endpoint::Args{c::endpoint::Cmd::Start});
    fixed_leaf(endpoint->add_subcommand("status", "Show endpoint status"), c::endpoint::Args{c::endpoint::Cmd::Status});
    fixed_leaf(endpoint->add_subcommand("stop", "Stop an endpoint"), c::endpoint::Args{c::endpoint::Cmd::Stop});
    finish_group(endpoint);
    // Hidden only now: subcommands take their parent's help group when they are added.
    endpoint->group("");
    // eval
    auto* eval = top.add_subcommand("eval", "Run an evaluation");
    eval_args(eval, top_leaf<c::task::eval::Args>(eval));
    // init (hidden)
    fixed_leaf(top.add_subcommand("init", "Initialize a project")->group(""), InitArgs{});
    // list
    auto* list = top.add_subcommand("list", "List eval logs");
    log_list_args(list, top_leaf<c::log::list::Args>(list));
    // log
    auto* log = top.add_subcommand("log", "Manage logs");
    group(log);
    auto* log_list = log->add_subcommand("list", "Show avaliable logs");
    log_list_args(log_list, group_leaf<c::log::Args, c::log::list::Args>(log_list));
    auto* log_review = log->add_subcommand("review", "Review logs");
    log_review_args(log_review, group_leaf<c::log::Args, c::log::review::Args>(log_review));
    auto* log_info = log->add_subcommand("info", "Show log info");
    auto& info = group_leaf<c::log::Args, c::log::info::Args>(log_info);
    log_info->add_option("ID", info.id, "Eval ID")->required()->type_name("");
    text(log_info, "--log-dir", info.log_dir, "LOG_DIR", "Log directory");
    flag(log_info, "-v,--verbose", info.verbose, "Show more detail");
    auto* log_delete = log->add_subcommand("delete", "Delete logs");
    log_delete_args(log_delete, group_leaf<c::log::Args, c::log::delete_::Args>(log_delete));
    auto* log_purge = log->add_subcommand("purge", "Purge deleted logs");
    log_targets_args(log_purge, group_leaf<c::log::Args, c::log::purge::Args>(log_purge),
                     "The target logs to permanently delete", "Permanently clean all deleted logs");
    auto* log_restore = log->add_subcommand("restore", "Restore deleted logs");
    log_targets_args(log_restore, group_leaf<c::log::Args, c::log::restore::Args>(log_restore),
                     "The target log(s) to restore", "Restore all deleted logs");
    finish_group(log);
    // profile
    auto* profile = top.add_subcommand("profile", "Manage profiles");
    group(profile);
    auto* profile_use = profile->add_subcommand("use", "Use a profile");
    profile_use->add_option("PROFILE", group_leaf<c::profile::Args, c::profile::use_::Args>(profile_use).profile,
                            "Profile to apply")
        ->required()
        ->type_name("");
    fixed_leaf(profile->add_subcommand("list", "Show avaliable profiles"), c::profile::Args{c::profile::List{}});
    auto* profile_status = profile->add_subcommand("status", "Show current profile status");
    flag(profile_status, "-v,--verbose", group_leaf<c::profile::Args, c::profile::status::Args>(profile_status).verbose,
         "Show more information");
    finish_group(profile);
    // review
    auto* review = top.add_subcommand("review", "Review logs");
    log_review_args(review, top_leaf<c::log::review::Args>(review));
    // run
    auto* run = top.add_subcommand("run", "Run a task");
    run_args(run, top_leaf<c::task::run::Args>(run));
    // status
    auto* status = top.add_subcommand("status", "Show project status");
    auto& status_args = top_leaf<c::status::Args>(status);
    text(status, "--log-dir", status_args.log_dir, "LOG_DIR", "Log directory");
    flag(status, "-v,--verbose", status_args.verbose, "Show more detail");
    // serve (hidden)
    fixed_leaf(top.add_subcommand("serve", "Start a task endpoint")->group(""), ServeArgs{});
    // task
    auto* task = top.add_subcommand("task", "Manage tasks");
    group(task);
    auto* task_eval = task->add_subcommand("eval", "Evaluate tasks");
    eval_args(task_eval, group_leaf<c::task::Args, c::task::eval::Args>(task_eval));
    auto* task_info = task->add_subcommand("info", "Show task info");
    auto& tinfo = group_leaf<c::task::Args, c::task::info::Args>(task_info);
    task_info->add_option("TASK", tinfo.task, "Task name")->required()->type_name("");
    text(task_info, "-p,--path", tinfo.path, "PATH", "Path to find tasks");
    auto* task_list = task->add_subcommand("list", "Show available tasks");
    text(task_list, "-p,--path", group_leaf<c::task::Args, c::task::list::Args>(task_list).path, "PATH",
         "Path to find tasks");
    auto* task_run = task->add_subcommand("run", "Run a task");
    run_args(task_run, group_leaf<c::task::Args, c::task::run::Args>(task_run));
    fixed_leaf(task->add_subcommand("serve", "Start a task endpoint")->group(""), c::task::Args{c::task::ServeArgs{}});
    finish_group(task);

    // The top level: global options, a required command, the version.
    group(&top);
    path(&top, "-c,--config", globals_.config, "PATH", "Vesk config file (defaults to vesk.toml)");
    flag(&top, "--debug", globals_.debug, "Enable debug logging")->multi_option_policy(CLI::MultiOptionPolicy::Throw);
    finish_group(&top);
  }

  // The `help` commands of every level; a deque, since their value lists are bound by
  // reference while more are added.
  const std::deque<HelpCommand>& helps() const { return helps_; }

 private:
  Globals& globals_;
  std::optional<Cmd>& chosen_;
  bool long_help_;
  std::deque<HelpCommand> helps_;
};

// The help of one command, with the names of its parents in the usage line.
std::string help_of(CLI::App* app) {
  std::vector<std::string> parents;
  for (CLI::App* p = app->get_parent(); p; p = p->get_parent()) parents.push_back(p->get_name());
  std::reverse(parents.begin(), parents.end());
  std::string name;
  for (const auto& p : parents) name += p + " ";
  name += app->get_name();
  // The formatter directly: App::help would show the help of a chosen subcommand instead.
  return app->get_formatter()->make_help(app, name, CLI::AppFormatMode::Normal);
}

// The deepest command that was named on the command line.
CLI::App* deepest(CLI::App* app) {
  while (true) {
    auto subs = app->get_subcommands();
    if (subs.empty()) return app;
    app = subs.front();
  }
}

constexpr const char* kMoreInfo = "Run with --help for more information.\n";

}  // namespace

std::variant<Args, Exit> parse(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  // --help asks for the long help texts, -h for the short ones.
  bool long_help = false;
  for (const auto& a : args) {
    if (a == "--") break;
    if (a == "--help") long_help = true;
    // A flag takes no value, not even after "=".
    if (a.starts_with("--debug=")) {
      err << "--debug: the flag does not take a value: " << a << "\n" << kMoreInfo;
      return Exit{2};
    }
  }

  Globals globals;
  std::optional<Cmd> chosen;
  CLI::App top{"", "vesk"};
  top.set_help_flag("-h,--help", "Print help");
  top.set_version_flag("-V,--version", "vesk " VESK_VERSION, "Print version");
  Builder builder(globals, chosen, long_help);
  builder.build(top);

  std::vector<std::string> reversed(args.rbegin(), args.rend());
  try {
    top.parse(reversed);
  } catch (const CLI::CallForHelp&) {
    out << top.help();
    return Exit{0};
  } catch (const CLI::CallForAllHelp&) {
    out << top.help("", CLI::AppFormatMode::All);
    return Exit{0};
  } catch (const CLI::CallForVersion&) {
    out << "vesk " VESK_VERSION "\n";
    return Exit{0};
  } catch (const CLI::RequiredError& e) {
    // No command at all, or a group without its subcommand: that level's help. A group given
    // something that is not one of its subcommands is told so instead.
    CLI::App* at = deepest(&top);
    if (at->get_require_subcommand_min() > 0 && at->get_subcommands().empty()) {
      if (at->remaining_size() > 0) {
        auto rest = at->remaining();
        if (rest.front().starts_with("-")) err << CLI::ExtrasError(rest).what() << "\n" << kMoreInfo;
        else err << "unrecognized subcommand '" << rest.front() << "'\n" << kMoreInfo;
        return Exit{2};
      }
      if (at != &top || args.empty()) {
        err << help_of(at);
        return Exit{2};
      }
    }
    err << e.what() << "\n" << kMoreInfo;
    return Exit{2};
  } catch (const CLI::ParseError& e) {
    err << e.what() << "\n" << kMoreInfo;
    return Exit{2};
  }

  // The parser's `help` command at any level.
  for (const auto& h : builder.helps()) {
    if (!h.app->parsed()) continue;
    CLI::App* target = h.app->get_parent();
    for (const auto& name : h.path) {
      CLI::App* next = nullptr;
      for (CLI::App* sub : target->get_subcommands([](CLI::App*) { return true; }))
        if (sub->get_name() == name) next = sub;
      if (!next) {
        err << "unrecognized subcommand '" << name << "'\n" << kMoreInfo;
        return Exit{2};
      }
      target = next;
    }
    out << help_of(target);
    return Exit{0};
  }

  // Every group requires a subcommand and every subcommand other than `help` is a leaf that
  // sets the choice; a node without one is a fault of this table, reported rather than run.
  if (!chosen) {
    err << "internal error: the command line names no command that runs\n";
    return Exit{2};
  }
  return Args{std::move(globals.config), globals.debug, std::move(*chosen)};
}

std::variant<Args, Exit> parse(int argc, const char* const* argv) {
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
  return parse(args, std::cout, std::cerr);
}

}  // namespace vesk::cli

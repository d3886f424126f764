// The command-line definition over CLI11. This is the only file that includes CLI11: it
// binds every command's options to the fields of that command's argument record.
#include "cli/args.hpp"

#include <algorithm>
#include <deque>
#include <iostream>
#include <limits>
#include <sstream>
#include <string_view>

#include <CLI/CLI.hpp>

namespace vesk::cli {

namespace {

namespace cmd = vesk::commands;

// Every record that the command line can fill, one instance per place in the tree.
struct Records {
  bool debug = false;
  std::optional<std::filesystem::path> config;

  cmd::dataset::create::Args dataset_create;
  cmd::dataset::list::Args dataset_list;
  cmd::log::delete_::Args top_delete;
  cmd::task::eval::Args top_eval;
  cmd::log::list::Args top_list;
  cmd::log::list::Args log_list;
  cmd::log::review::Args log_review;
  cmd::log::info::Args log_info;
  cmd::log::delete_::Args log_delete;
  cmd::log::purge::Args log_purge;
  cmd::log::restore::Args log_restore;
  cmd::profile::use_::Args profile_use;
  cmd::profile::status::Args profile_status;
  cmd::log::review::Args top_review;
  cmd::task::run::Args top_run;
  cmd::status::Args status;
  cmd::task::eval::Args task_eval;
  cmd::task::info::Args task_info;
  cmd::task::list::Args task_list;
  cmd::task::run::Args task_run;
};

// The nodes of the tree, to see after parsing which command was chosen.
struct Nodes {
  CLI::App *dataset, *dataset_create, *dataset_list;
  CLI::App *del, *endpoint, *endpoint_start, *endpoint_status, *endpoint_stop;
  CLI::App *eval, *init, *list;
  CLI::App *log, *log_list, *log_review, *log_info, *log_delete, *log_purge, *log_restore;
  CLI::App *profile, *profile_use, *profile_list, *profile_status;
  CLI::App *review, *run, *status, *serve;
  CLI::App *task, *task_eval, *task_info, *task_list, *task_run, *task_serve;
};

// The parser's `help` command at one level: `help [COMMAND]...`.
struct HelpCommand {
  CLI::App* app = nullptr;
  std::vector<std::string> path;
};

// Counts and sizes are unsigned decimal numbers (an optional "+", then digits): a negative
// value is rejected rather than wrapped, and one too large for a size rather than cut to it.
const CLI::Validator kUnsigned(
    [](std::string& value) -> std::string {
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
      return {};
    },
    "", "");

class Builder {
 public:
  Builder(Records& r, bool long_help) : r_(r), long_help_(long_help) {}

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
    return app->add_option_function<std::size_t>(name, [&field](const std::size_t& v) { field = v; }, help)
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

  void log_delete_args(CLI::App* app, cmd::log::delete_::Args& a) {
    app->add_option("LOG", a.specs,
                    help("The target logs to delete",
                         "The target logs to delete\n\nLOGS may be specified using their # or Id. To delete a range, "
                         "use one of 'START:', ':END', or 'START:END'."))
        ->type_name("");
    path(app, "--log-dir", a.log_dir, "LOG_DIR", "Log directory");
    flag(app, "-a,--all", a.all, "Delete all logs");
    flag(app, "-y,--yes", a.yes, "Don't prompt for dialog");
    flag(app, "-p,--permanent", a.permanent, "Permanently delete logs");
  }

  template <class A>
  void log_deleted_args(CLI::App* app, A& a, const std::string& target_help, const std::string& all_help) {
    app->add_option("LOG", a.specs, target_help)->type_name("");
    path(app, "--log-dir", a.log_dir, "LOG_DIR", "Log directory");
    flag(app, "-a,--all", a.all, all_help);
    flag(app, "-y,--yes", a.yes, "Don't prompt for dialog");
  }

  Nodes build(CLI::App& top) {
    Nodes n{};
    // dataset
    n.dataset = top.add_subcommand("dataset", "Manage datasets");
    group(n.dataset);
    n.dataset_create = n.dataset->add_subcommand("create", "Create a new dataset")->group("");
    text(n.dataset_create, "-t,--task", r_.dataset_create.task, "TASK", "Task to create dataset for");
    text(n.dataset_create, "-p,--path", r_.dataset_create.path, "PATH", "Path to find tasks");
    flag(n.dataset_create, "-y,--yes", r_.dataset_create.yes, "Don't prompt when creating dataset");
    n.dataset_list = n.dataset->add_subcommand("list", "List datasets");
    text(n.dataset_list, "-p,--path", r_.dataset_list.path, "PATH", "Path to find datasets");
    finish_group(n.dataset);
    // delete
    n.del = top.add_subcommand("delete", "Delete one or more logs");
    log_delete_args(n.del, r_.top_delete);
    // endpoint (hidden)
    n.endpoint = top.add_subcommand("endpoint", "Manage task endpoints");
    group(n.endpoint);
    n.endpoint_start = n.endpoint->add_subcommand("start", "Start a task endpoint");
    n.endpoint_status = n.endpoint->add_subcommand("status", "Show endpoint status");
    n.endpoint_stop = n.endpoint->add_subcommand("stop", "Stop an endpoint");
    finish_group(n.endpoint);
    // Hidden only now: subcommands take their parent's help group when they are added.
    n.endpoint->group("");
    // eval
    n.eval = top.add_subcommand("eval", "Run an evaluation");
    eval_args(n.eval, r_.top_eval);
    // init (hidden)
    n.init = top.add_subcommand("init", "Initialize a project")->group("");
    // list
    n.list = top.add_subcommand("list", "List eval logs");
    log_list_args(n.list, r_.top_list);
    // log
    n.log = top.add_subcommand("log", "Manage logs");
    group(n.log);
    n.log_list = n.log->add_subcommand("list", "Show avaliable logs");
    log_list_args(n.log_list, r_.log_list);
    n.log_review = n.log->add_subcommand("review", "Review logs");
    log_review_args(n.log_review, r_.log_review);
    n.log_info = n.log->add_subcommand("info", "Show log info");
    n.log_info->add_option("ID", r_.log_info.id, "Eval ID")->required()->type_name("");
    text(n.log_info, "--log-dir", r_.log_info.log_dir, "LOG_DIR", "Log directory");
    flag(n.log_info, "-v,--verbose", r_.log_info.verbose, "Show more detail");
    n.log_delete = n.log->add_subcommand("delete", "Delete logs");
    log_delete_args(n.log_delete, r_.log_delete);
    n.log_purge = n.log->add_subcommand("purge", "Purge deleted logs");
    log_deleted_args(n.log_purge, r_.log_purge, "The target logs to permanently delete",
                     "Permanently clean all deleted logs");
    n.log_restore = n.log->add_subcommand("restore", "Restore deleted logs");
    log_deleted_args(n.log_restore, r_.log_restore, "The target log(s) to restore", "Restore all deleted logs");
    finish_group(n.log);
    // profile
    n.profile = top.add_subcommand("profile", "Manage profiles");
    group(n.profile);
    n.profile_use = n.profile->add_subcommand("use", "Use a profile");
    n.profile_use->add_option("PROFILE", r_.profile_use.profile, "Profile to apply")->required()->type_name("");
    n.profile_list = n.profile->add_subcommand("list", "Show avaliable profiles");
    n.profile_status = n.profile->add_subcommand("status", "Show current profile status");
    flag(n.profile_status, "-v,--verbose", r_.profile_status.verbose, "Show more information");
    finish_group(n.profile);
    // review
    n.review = top.add_subcommand("review", "Review logs");
    log_review_args(n.review, r_.top_review);
    // run
    n.run = top.add_subcommand("run", "Run a task");
    run_args(n.run, r_.top_run);
    // status
    n.status = top.add_subcommand("status", "Show project status");
    text(n.status, "--log-dir", r_.status.log_dir, "LOG_DIR", "Log directory");
    flag(n.status, "-v,--verbose", r_.status.verbose, "Show more detail");
    // serve (hidden)
    n.serve = top.add_subcommand("serve", "Start a task endpoint")->group("");
    // task
    n.task = top.add_subcommand("task", "Manage tasks");
    group(n.task);
    n.task_eval = n.task->add_subcommand("eval", "Evaluate tasks");
    eval_args(n.task_eval, r_.task_eval);
    n.task_info = n.task->add_subcommand("info", "Show task info");
    n.task_info->add_option("TASK", r_.task_info.task, "Task name")->required()->type_name("");
    text(n.task_info, "-p,--path", r_.task_info.path, "PATH", "Path to find tasks");
    n.task_list = n.task->add_subcommand("list", "Show available tasks");
    text(n.task_list, "-p,--path", r_.task_list.path, "PATH", "Path to find tasks");
    n.task_run = n.task->add_subcommand("run", "Run a task");
    run_args(n.task_run, r_.task_run);
    n.task_serve = n.task->add_subcommand("serve", "Start a task endpoint")->group("");
    finish_group(n.task);

    // The top level: global options, a required command, the version.
    group(&top);
    path(&top, "-c,--config", r_.config, "PATH", "Vesk config file (defaults to vesk.toml)");
    flag(&top, "--debug", r_.debug, "Enable debug logging")->multi_option_policy(CLI::MultiOptionPolicy::Throw);
    finish_group(&top);
    return n;
  }

  // The `help` commands of every level; a deque, since their value lists are bound by
  // reference while more are added.
  const std::deque<HelpCommand>& helps() const { return helps_; }

 private:
  Records& r_;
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

template <class T>
T take(T& record) {
  return std::move(record);
}

Cmd chosen(const Nodes& n, Records& r) {
  if (n.dataset->parsed()) {
    if (n.dataset_create->parsed()) return cmd::dataset::Args{take(r.dataset_create)};
    return cmd::dataset::Args{take(r.dataset_list)};
  }
  if (n.del->parsed()) return take(r.top_delete);
  if (n.endpoint->parsed()) {
    if (n.endpoint_start->parsed()) return cmd::endpoint::Args{cmd::endpoint::Cmd::Start};
    if (n.endpoint_status->parsed()) return cmd::endpoint::Args{cmd::endpoint::Cmd::Status};
    return cmd::endpoint::Args{cmd::endpoint::Cmd::Stop};
  }
  if (n.eval->parsed()) return take(r.top_eval);
  if (n.init->parsed()) return InitArgs{};
  if (n.list->parsed()) return take(r.top_list);
  if (n.log->parsed()) {
    if (n.log_list->parsed()) return cmd::log::Args{take(r.log_list)};
    if (n.log_review->parsed()) return cmd::log::Args{take(r.log_review)};
    if (n.log_info->parsed()) return cmd::log::Args{take(r.log_info)};
    if (n.log_delete->parsed()) return cmd::log::Args{take(r.log_delete)};
    if (n.log_purge->parsed()) return cmd::log::Args{take(r.log_purge)};
    return cmd::log::Args{take(r.log_restore)};
  }
  if (n.profile->parsed()) {
    if (n.profile_use->parsed()) return cmd::profile::Args{take(r.profile_use)};
    if (n.profile_list->parsed()) return cmd::profile::Args{cmd::profile::List{}};
    return cmd::profile::Args{take(r.profile_status)};
  }
  if (n.review->parsed()) return take(r.top_review);
  if (n.run->parsed()) return take(r.top_run);
  if (n.status->parsed()) return take(r.status);
  if (n.serve->parsed()) return ServeArgs{};
  if (n.task_eval->parsed()) return cmd::task::Args{take(r.task_eval)};
  if (n.task_info->parsed()) return cmd::task::Args{take(r.task_info)};
  if (n.task_list->parsed()) return cmd::task::Args{take(r.task_list)};
  if (n.task_run->parsed()) return cmd::task::Args{take(r.task_run)};
  return cmd::task::Args{cmd::task::ServeArgs{}};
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

  Records records;
  CLI::App top{"", "vesk"};
  top.set_help_flag("-h,--help", "Print help");
  top.set_version_flag("-V,--version", "vesk " VESK_VERSION, "Print version");
  Builder builder(records, long_help);
  Nodes nodes = builder.build(top);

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

  Args result;
  result.cmd = chosen(nodes, records);
  result.config = std::move(records.config);
  result.debug = records.debug;
  return result;
}

std::variant<Args, Exit> parse(int argc, const char* const* argv) {
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
  return parse(args, std::cout, std::cerr);
}

}  // namespace vesk::cli

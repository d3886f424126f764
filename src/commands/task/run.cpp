/*
 * Runs one task on one input interactively and shows the answer and the scores from its log. main
 * requires --input with --yes, checks the option texts for UTF-8 and resolves a writable log
 * directory, then runs run_dialog with the interpreter lock held. The dialog takes the task, its
 * description, the input, an optional target, the model and the options, confirms, then runs the
 * task under a spinner. A failed run that carries a Python exception is passed through
 * rewrite_run_error, which searches the exception text with PCRE2 patterns (each compiled once)
 * and can replace the error with a short message. The to_dialog_info overloads turn scores,
 * content parts and model output into safe, wrapped, styled text.
 */
#include "commands/task/run.hpp"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <variant>

#include <fmt/format.h>
#include <pcre2.h>

#include "commands/task/common.hpp"
#include "debug/debug.hpp"
#include "inspect/log/access.hpp"
#include "inspect/log/eval_log.hpp"
#include "inspect/model/content_text.hpp"
#include "inspect/task/task.hpp"
#include "prompt/prompt.hpp"
#include "prompt/spinner.hpp"
#include "py/py.hpp"
#include "term/safe.hpp"
#include "term/size.hpp"
#include "term/style.hpp"
#include "util/util.hpp"

namespace vesk::commands::task::run {

namespace {

// ---- regular expressions ----------------------------------------------------------------------

// The Unicode word characters that `\w` stands for in the patterns above.
constexpr std::string_view kWordClass = R"(\p{Alphabetic}\p{M}\p{Nd}\p{Pc}\p{Join_Control})";

// `pattern` with each `\w` written as the Unicode word class (inside a bracket expression
// as its members, outside as a class of its own).
std::string unicode_words(std::string_view pattern) {
  // Tracks whether it is inside a bracket expression. There, \w becomes the class members;
  // outside, it becomes a bracketed class. So "\w+" becomes "[\p{Alphabetic}…]+" and "[\w.]"
  // becomes "[\p{Alphabetic}….]". Any other escape is copied as its two characters, so an escaped
  // bracket does not change in_class. A lone trailing backslash is copied as it is.
  std::string out;
  bool in_class = false;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    char c = pattern[i];
    if (c == '\\' && i + 1 < pattern.size()) {
      char next = pattern[++i];
      if (next == 'w') {
        if (in_class) {
          out += kWordClass;
        } else {
          out += '[';
          out += kWordClass;
          out += ']';
        }
      } else {
        out += c;
        out += next;
      }
      continue;
    }
    if (c == '[' && !in_class) in_class = true;
    else if (c == ']' && in_class) in_class = false;
    out += c;
  }
  return out;
}

// A compiled pattern (UTF-8, Unicode properties) with its searches.
class Regex {
 public:
  // PCRE2_UTF reads both the pattern and the subject as UTF-8, and PCRE2_UCP makes the built-in
  // classes follow Unicode properties. A pattern that does not compile throws logic_error carrying
  // the library's message and the rewritten source.
  explicit Regex(std::string_view pattern) {
    std::string source = unicode_words(pattern);
    int code = 0;
    PCRE2_SIZE offset = 0;
    code_ = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(source.data()), source.size(),
                          PCRE2_UTF | PCRE2_UCP, &code, &offset, nullptr);
    if (!code_) {
      PCRE2_UCHAR buf[256];
      pcre2_get_error_message(code, buf, sizeof buf);
      throw std::logic_error("bad pattern " + source + ": " + reinterpret_cast<char*>(buf));
    }
  }
  // The object owns the compiled code and frees it once; copying is deleted so that the free is
  // never repeated.
  ~Regex() { pcre2_code_free(code_); }
  Regex(const Regex&) = delete;
  Regex& operator=(const Regex&) = delete;

  using Groups = std::vector<std::string>;

  // The groups (0 the whole match) of the leftmost match at or after `start`, and where the
  // match ends; none when there is none. `text` is valid UTF-8 (checked once by the caller:
  // the library would check all of it again on every call).
  std::optional<std::pair<Groups, std::size_t>> find(std::string_view text, std::size_t start = 0) const {
    // Match data sized for this pattern's groups is created on each call and freed on every
    // return, so find keeps no state between calls.
    std::unique_ptr<pcre2_match_data, decltype(&pcre2_match_data_free)> data(
        pcre2_match_data_create_from_pattern(code_, nullptr), &pcre2_match_data_free);
    int rc = pcre2_match(code_, reinterpret_cast<PCRE2_SPTR>(text.data()), text.size(), start,
                         PCRE2_NO_UTF_CHECK, data.get(), nullptr);
    // Both "no match" and library errors are negative and give none.
    if (rc <= 0) return std::nullopt;
    const PCRE2_SIZE* ov = pcre2_get_ovector_pointer(data.get());
    Groups groups;
    // rc is one more than the highest group that took part. Later groups are therefore absent from
    // the result, and an unset group before them is an empty string.
    for (int i = 0; i < rc; ++i) {
      if (ov[2 * i] == PCRE2_UNSET) groups.emplace_back();
      else groups.emplace_back(text.substr(ov[2 * i], ov[2 * i + 1] - ov[2 * i]));
    }
    return std::make_pair(std::move(groups), static_cast<std::size_t>(ov[1]));
  }

  // Where the last match ends; 0 when there is none.
  std::size_t last_match_end(std::string_view text) const {
    // Searches from each previous end: with a pattern that matches "ab", the text "ab x ab" gives
    // ends 2 and then 7, so the result is 7. The loop stops at the first failed search, and at a
    // match that does not end past `at`, so an empty match cannot loop forever.
    std::size_t end = 0;
    for (std::size_t at = 0; at < text.size();) {
      auto m = find(text, at);
      if (!m || m->second <= at) break;
      end = at = m->second;
    }
    return end;
  }

  // Group `group` of every match, left to right, without overlaps.
  std::vector<std::string> find_all(std::string_view text, std::size_t group) const {
    std::vector<std::string> out;
    std::size_t at = 0;
    // `<=` lets an empty match at the very end of the text still be found.
    while (at <= text.size()) {
      auto m = find(text, at);
      if (!m) break;
      out.push_back(group < m->first.size() ? m->first[group] : std::string());
      // An empty match moves on by one character so that the search ends.
      std::size_t end = m->second;
      // The new start is then carried past UTF-8 continuation bytes. With PCRE2_NO_UTF_CHECK, the
      // start must fall on the first byte of a character.
      at = end > at || !m->first[0].empty() ? end : end + 1;
      while (at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) ++at;
    }
    return out;
  }

 private:
  pcre2_code* code_ = nullptr;
};

// Each pattern is compiled on its first use (function-local statics are initialised once,
// also under concurrent first use).
const Regex& dep_error_p() {
  // A pattern is compiled, and any compile error thrown, on first use, which is the first error
  // message checked, not at program start.
  static const Regex re(DEP_ERROR_P);
  return re;
}
// The closing part of `DEP_ERROR_P`.
const Regex& dep_install_p() {
  // Group 1 is the package name, a run of word characters between the [bold] markers.
  static const Regex re(R"(\[bold\]pip install (\w+)\[/bold\])");
  return re;
}
const Regex& client_init_error_p() {
  static const Regex re(CLIENT_INIT_ERROR_P);
  return re;
}
const Regex& client_env_p() {
  static const Regex re(CLIENT_ENV_P);
  return re;
}

}  // namespace

// ---- framework errors -------------------------------------------------------------------------

// A lazy `.*?` before a closing text scans to the end from every opening that is never
// closed, which is quadratic on long texts; every match ends by the end of the last closing,
// so the searches stop there.
std::optional<std::string> framework_error_message(std::string_view text) {
  // Text that is not valid UTF-8 matches nothing.
  if (!util::valid_utf8(text)) return std::nullopt;
  // The dependency pattern searches only up to the end of the last closing "pip install" part.
  // When there is none, last_match_end is 0 and the search runs over the empty prefix. Group 1
  // fills "for …", and group 2 fills both the package named in the message and the install
  // command.
  if (auto m = dep_error_p().find(text.substr(0, dep_install_p().last_match_end(text)))) {
    const auto& g = m->first;
    return "Missing required package for " + g[1] + "\n\nTask model requires the " + g[2] +
           " Python package. Install it by running 'uv pip install " + g[2] + "'.";
  }
  if (auto m = client_init_error_p().find(text)) {
    std::string names;
    constexpr std::string_view kEnvClose = "[/blue][/bold]";
    // Variable names are collected only up to the end of the last "[/blue][/bold]", for the same
    // reason. With no such closing the range is empty, no names are found, and the message ends
    // "Missing one of: ".
    const std::size_t close = text.rfind(kEnvClose);
    const std::size_t env_end = close == std::string_view::npos ? 0 : close + kEnvClose.size();
    for (const auto& name : client_env_p().find_all(text.substr(0, env_end), 1)) {
      if (!names.empty()) names += ", ";
      names += name;
    }
    return "Error initializing " + m->first[1] + "\n\nMissing one of: " + names;
  }
  return std::nullopt;
}

// Returns the error unchanged unless it carries a Python exception whose text one of the patterns
// recognises. The new message is wrapped to the terminal width, or to 60 columns when the width is
// unknown, and its lines are left unstyled.
Error rewrite_run_error(Error error) {
  const py::PyException* exception = py::as_exception(error);
  if (!exception) return error;
  auto message = framework_error_message(py::exception_text(*exception));
  if (!message) return error;
  return Error::general(util::wrap_map(*message, term::terminal_width_or(60),
                                       [](std::string_view line) { return std::string(line); }));
}

// ---- result text ------------------------------------------------------------------------------

namespace {

// `text` (a model's answer, a log's error message) shown safely, wrapped, each line painted.
std::string paint_lines(std::string_view text, std::size_t width, const term::Style& style) {
  // Text is made safe before wrapping, so widths count what is actually shown. Each wrapped line
  // is painted on its own.
  return util::wrap_map(term::shown_safely(text), width, [&](std::string_view line) { return style.paint(line); });
}

// Dim and italic; used for score explanations.
term::Style dim_italic() {
  term::Style s = term::dim();
  s.italic = true;
  return s;
}

// A heading line in dim, then "key: value" lines unstyled.
class Block {
 public:
  // The heading is dimmed once. Each value is made safe, while keys are written as given.
  explicit Block(std::string_view heading) : text_(term::dim(heading)) {}
  Block& line(std::string_view key, std::string_view value) {
    text_ += '\n';
    text_ += key;
    text_ += ": ";
    text_ += term::shown_safely(value);
    return *this;
  }
  const std::string& str() const { return text_; }

 private:
  std::string text_;
};

// A part's heading and its set fields as key lines; a reasoning line only for a reasoning
// text (hidden when redacted), summary and signature only when not empty, no redacted flag.
std::string key_lines(const inspect::model::Content& content) {
  // A reasoning part skips empty values and its redacted field, and a redacted one shows
  // "[REDACTED]" in place of its text. Other parts show every set field, including empty ones.
  const bool reasoning = std::holds_alternative<inspect::model::ContentReasoning>(content);
  const bool redacted = reasoning && std::get<inspect::model::ContentReasoning>(content).redacted;
  Block b(inspect::model::kind_heading(content));
  for (const auto& [name, value] : inspect::model::content_fields(content)) {
    if (!value || (reasoning && (value->empty() || name == "redacted"))) continue;
    b.line(name, redacted && name == "reasoning" ? "[REDACTED]" : *value);
  }
  return b.str();
}

}  // namespace

// Model text in yellow, wrapped to the prompt width.
std::string wrapped_output(std::string_view text) {
  return paint_lines(text, term::prompt_width(), term::fg(term::Color::Yellow));
}

// The value "C" shows as cyan "Correct" and "I" as red "Incorrect". Any other value, e.g. "0.75",
// is shown dim as its text. An explanation follows on new lines in dim italic.
std::string to_dialog_info(const inspect::scorer::Score& score) {
  std::string value = inspect::scorer::text(score.value);
  std::string out;
  if (value == "C") out = term::fg(term::Color::Cyan).paint("Correct");
  else if (value == "I") out = term::fg(term::Color::Red).paint("Incorrect");
  else out = term::dim(term::shown_safely(value));
  if (score.explanation) {
    out += '\n';
    out += paint_lines(*score.explanation, term::prompt_width(), dim_italic());
  }
  return out;
}

std::string to_dialog_info(const inspect::model::Content& content) {
  if (const auto* text = std::get_if<inspect::model::ContentText>(&content)) return wrapped_output(text->text);
  return key_lines(content);
}

// Choices are separated by a blank line, and so are the parts within one choice. Content that is
// not a plain string is read as the list of parts.
std::string to_dialog_info(const inspect::model::ModelOutput& output) {
  std::string out;
  for (std::size_t i = 0; i < output.choices.size(); ++i) {
    if (i) out += "\n\n";
    const auto& content = output.choices[i].message.base.content;
    if (const auto* text = std::get_if<std::string>(&content)) {
      out += wrapped_output(*text);
      continue;
    }
    const auto& parts = std::get<std::vector<inspect::model::Content>>(content);
    for (std::size_t j = 0; j < parts.size(); ++j) {
      if (j) out += "\n\n";
      out += to_dialog_info(parts[j]);
    }
  }
  return out;
}

// ---- the dialog -------------------------------------------------------------------------------

std::string input_placeholder(const std::optional<py::Docstring>& doc) {
  // With no docstring the placeholder is empty. A single parameter that is untyped or typed str
  // gives its description, else its name: q(str, "The question") gives "The question". Otherwise
  // there is one line per parameter: a(int) and b("count") give "a\nb: count".
  if (!doc) return "";
  const auto& params = doc->params;
  if (params.size() == 1 && (!params[0].type_name || *params[0].type_name == "str"))
    return params[0].description ? *params[0].description : params[0].arg_name;
  std::string out;
  for (std::size_t i = 0; i < params.size(); ++i) {
    if (i) out += '\n';
    out += params[i].arg_name;
    if (params[i].description) out += ": " + *params[i].description;
  }
  return out;
}

// "Output will be scored" appears only when scoring is asked for with no target; run_dialog then
// passes an empty target.
std::vector<std::string> additional_options(const Args& args, bool has_target) {
  auto joined = [](const std::vector<std::string>& values) {
    std::string out;
    for (std::size_t i = 0; i < values.size(); ++i) out += (i ? ", " : "") + values[i];
    return out;
  };
  std::vector<std::string> out;
  if (args.score && !has_target) out.emplace_back("Output will be scored");
  if (!args.task_args.empty()) out.push_back("Task args: " + joined(args.task_args));
  if (!args.tags.empty()) out.push_back("Tags: " + joined(args.tags));
  return out;
}

namespace {

// On success, an error from reading the sample ends the dialog with that error. An empty choices
// list is reported but still returns success. Scores are separated by a blank line, in the order
// the scores map gives them. An Error status shows the log's message, or a fallback when it has
// none, in bright red and returns failed. Any other status also returns failed.
error::Status show_result(const inspect::task::TaskResult& result) {
  const auto& log = result.log;
  switch (log.status) {
    case inspect::log::EvalStatus::Success: {
      // A log without a sample ends the dialog with a message instead of showing nothing.
      const auto& sample = *VESK_TRY(result.sample());
      // The texts of a result are shown safely by to_dialog_info.
      if (sample.output.choices.empty()) {
        VESK_TRY(prompt::error("ERROR: model returned an empty response - does the solver call generate()?"));
      } else {
        VESK_TRY(prompt::info(prompt::Text::shown_already("Output:\n\n" + to_dialog_info(sample.output))));
      }
      if (sample.scores && !sample.scores->empty()) {
        std::string scores;
        for (const auto& [name, score] : *sample.scores) {
          if (!scores.empty()) scores += "\n\n";
          scores += to_dialog_info(score);
        }
        VESK_TRY(prompt::remark(prompt::Text::shown_already("Score:\n\n" + scores)));
      }
      return {};
    }
    case inspect::log::EvalStatus::Error: {
      std::string message = log.error ? log.error->message : "The run failed, but its log holds no error message.";
      VESK_TRY(prompt::error(
          prompt::Text::shown_already(paint_lines(message, term::prompt_width(), term::bright(term::Color::Red)))));
      return Error::failed();
    }
    default:
      VESK_TRY(prompt::error("Unexpected log status: " + std::string(inspect::log::text(log.status))));
      return Error::failed();
  }
}

}  // namespace

Result<dialog::DialogResult> run_dialog(const Args& args, const std::string& log_dir) {
  VESK_TRY(prompt::intro(prompt::Text(term::bold(), "Run task")));
  VESK_TRY(py::start());
  py::LockScope lock;

  // With show set, discovery runs under its spinner, and a task taken without the prompt is named
  // in a step line.
  TaskInfo task = VESK_TRY(select_task_impl(args.task, args.path, args.yes, true));
  std::optional<py::Docstring> doc = VESK_TRY(inspect::task::get_task_doc(task));

  // The docstring's short description wins over the task's description. It is wrapped to the
  // prompt width, capped at 72 columns.
  std::optional<std::string> description;
  if (doc && doc->short_description) description = doc->short_description;
  else description = task.get_description();
  if (description) {
    std::size_t width = std::min<std::size_t>(term::prompt_width(), 72);
    VESK_TRY(prompt::remark(
        "Description:\n" + prompt::Text::shown_already(paint_lines(*description, width, term::dim()))));
  }

  std::string input;
  // A given input is echoed as a step; otherwise a multiline prompt asks for it and will not
  // accept an empty answer.
  if (args.input) {
    input = *args.input;
    VESK_TRY(prompt::step("Input:\n" + prompt::Text(term::dim(), input)));
  } else {
    input = VESK_TRY(prompt::Input("Input:").multiline().required(true).placeholder(input_placeholder(doc)).interact());
  }

  std::optional<std::string> target;
  // A given target is echoed; --yes means no target. Otherwise the prompt's default input is "None
  // " with a trailing space, and only that exact answer means no target. Any other answer becomes
  // the target, including the empty string.
  if (args.target) {
    target = args.target;
    VESK_TRY(prompt::step("Target:\n" + prompt::Text(term::dim(), *target)));
  } else if (args.yes) {
    VESK_TRY(prompt::step("Target:\n" + prompt::Text(term::dim(), "None")));
  } else {
    std::string placeholder;
    if (doc && doc->returns && doc->returns->description) placeholder = *doc->returns->description;
    std::string answer = VESK_TRY(
        prompt::Input("Target (optional):").required(false).placeholder(placeholder).default_input("None ").interact());
    if (answer != "None ") target = std::move(answer);
  }

  // Under --yes with no model anywhere, none is passed and the task's own model is used.
  std::optional<std::string> model = VESK_TRY(select_model_dialog(args.model, args.yes));

  // has_target is read before the empty target is set below, so the summary reflects what the user
  // gave.
  auto options = additional_options(args, target.has_value());
  if (!options.empty())
    VESK_TRY(prompt::step("Additional options:\n" + prompt::Text::shown_already(list_value(options))));

  if (!args.yes) {
    bool go = VESK_TRY(prompt::Confirm("You are about to run " +
                                       prompt::Text(term::bright(term::Color::Cyan), task.name) + ". Continue?")
                           .initial_value(true)
                           .interact());
    if (!go) return Error::canceled();
  }

  // With --score and no target, an empty target is passed, which matches the "Output will be
  // scored" line.
  if (!target && args.score) target = std::string();

  // The spinner is cleared before the result is checked, so it is gone before either an error or
  // the output is shown.
  prompt::Spinner spinner;
  spinner.start("Running " + task.name);
  auto result = inspect::task::run_task(task.get_full_name(), input, args.task_args, model, target, log_dir,
                                        args.tags);
  spinner.clear();
  // Only the run's own error is rewritten; failures while showing the result are returned as they
  // are.
  if (!result.ok()) return rewrite_run_error(std::move(result).error());
  VESK_TRY(show_result(result.value()));
  return dialog::DialogResult{};
}

namespace {

// The order is --input, --target, --model, -T, --tag, so the first invalid value in this order is
// reported.
error::Status require_run_text(const Args& args) {
  std::vector<OptionText> texts;
  if (args.input) texts.push_back({"--input", &*args.input});
  if (args.target) texts.push_back({"--target", &*args.target});
  if (args.model) texts.push_back({"--model", &*args.model});
  for (const auto& a : args.task_args) texts.push_back({"-T", &a});
  for (const auto& t : args.tags) texts.push_back({"--tag", &t});
  return require_text(texts);
}

}  // namespace

// --yes skips every prompt, and the input prompt is required, so --yes without --input is refused
// before anything is shown. The log directory option is then passed on as an optional path.
error::Status main(Args args) {
  if (args.yes && !args.input) return Error::general("--input required with --yes");
  VESK_TRY(require_run_text(args));
  std::optional<std::filesystem::path> named;
  if (args.log_dir) named = *args.log_dir;
  const std::string log_dir = VESK_TRY(writable_log_dir(named));
  return dialog::handle_dialog_result(run_dialog(args, log_dir));
}

}  // namespace vesk::commands::task::run

#include "commands/task/run.hpp"

#include <memory>
#include <stdexcept>

#include <pcre2.h>

#include "py/exception.hpp"
#include "term/size.hpp"
#include "util/util.hpp"

namespace vesk::commands::task::run {

namespace {

// ---- regular expressions ----------------------------------------------------------------------

// The Unicode word characters that `\w` stands for in the patterns above.
constexpr std::string_view kWordClass = R"(\p{Alphabetic}\p{M}\p{Nd}\p{Pc}\p{Join_Control})";

// `pattern` with each `\w` written as the Unicode word class (inside a bracket expression
// as its members, outside as a class of its own).
std::string unicode_words(std::string_view pattern) {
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
  ~Regex() { pcre2_code_free(code_); }
  Regex(const Regex&) = delete;
  Regex& operator=(const Regex&) = delete;

  using Groups = std::vector<std::string>;

  // The groups (0 the whole match) of the leftmost match at or after `start`, and where the
  // match ends; none when there is none.
  std::optional<std::pair<Groups, std::size_t>> find(std::string_view text, std::size_t start = 0) const {
    std::unique_ptr<pcre2_match_data, decltype(&pcre2_match_data_free)> data(
        pcre2_match_data_create_from_pattern(code_, nullptr), &pcre2_match_data_free);
    // Text that is not valid UTF-8 matches nothing.
    int rc = pcre2_match(code_, reinterpret_cast<PCRE2_SPTR>(text.data()), text.size(), start, 0,
                         data.get(), nullptr);
    if (rc <= 0) return std::nullopt;
    const PCRE2_SIZE* ov = pcre2_get_ovector_pointer(data.get());
    Groups groups;
    for (int i = 0; i < rc; ++i) {
      if (ov[2 * i] == PCRE2_UNSET) groups.emplace_back();
      else groups.emplace_back(text.substr(ov[2 * i], ov[2 * i + 1] - ov[2 * i]));
    }
    return std::make_pair(std::move(groups), static_cast<std::size_t>(ov[1]));
  }

  // Group `group` of every match, left to right, without overlaps.
  std::vector<std::string> find_all(std::string_view text, std::size_t group) const {
    std::vector<std::string> out;
    std::size_t at = 0;
    while (at <= text.size()) {
      auto m = find(text, at);
      if (!m) break;
      out.push_back(group < m->first.size() ? m->first[group] : std::string());
      // An empty match moves on by one character so that the search ends.
      std::size_t end = m->second;
      at = end > at || !m->first[0].empty() ? end : end + 1;
    }
    return out;
  }

 private:
  pcre2_code* code_ = nullptr;
};

// Each pattern is compiled on its first use (function-local statics are initialised once,
// also under concurrent first use).
const Regex& dep_error_p() {
  static const Regex re(DEP_ERROR_P);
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

std::optional<std::string> framework_error_message(std::string_view text) {
  if (auto m = dep_error_p().find(text)) {
    const auto& g = m->first;
    return "Missing required package for " + g[1] + "\n\nTask model requires the " + g[2] +
           " Python package. Install it by running 'uv pip install " + g[2] + "'.";
  }
  if (auto m = client_init_error_p().find(text)) {
    std::string names;
    for (const auto& name : client_env_p().find_all(text, 1)) {
      if (!names.empty()) names += ", ";
      names += name;
    }
    return "Error initializing " + m->first[1] + "\n\nMissing one of: " + names;
  }
  return std::nullopt;
}

Error rewrite_run_error(Error error) {
  const py::PyException* exception = py::as_exception(error);
  if (!exception) return error;
  auto message = framework_error_message(py::exception_text(*exception));
  if (!message) return error;
  return Error::general(util::wrap_map(*message, term::terminal_width_or(60),
                                       [](std::string_view line) { return std::string(line); }));
}

// ---- the command ------------------------------------------------------------------------------

error::Status main(Args) {
  return Error::general("'vesk task run' is not available yet");
}

}  // namespace vesk::commands::task::run

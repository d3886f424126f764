/*
 * Turns values into debug text: floats laid out from their shortest round-trip digits, strings
 * quoted with escapes for quotes, control, invisible and invalid bytes, and nested records and
 * lists written by Formatter either on one line or, when pretty, indented four columns per level.
 * Formatter keeps one first-item flag per open bracket, so every open call must pair with a close
 * call.
 */
#include "debug/debug.hpp"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

#include <fmt/format.h>
#include <utf8proc.h>

#include "tuifw/measure.hpp"
#include "util/util.hpp"

namespace vesk::debug {

namespace {

// The shortest decimal digits that read back as `value` (finite, non-zero, positive),
// and the decimal exponent of the first digit: value = d.ddd × 10^exponent.
struct Shortest {
  std::string digits;
  int exponent = 0;
};

// to_chars without a precision gives the shortest digits that read back as the value; 1234.5 comes
// out as "1.2345e+03", which yields digits 12345 and exponent 3.
Shortest shortest_digits(double value) {
  char buf[64];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
  (void)ec;
  std::string_view text(buf, static_cast<std::size_t>(end - buf));
  auto e = text.find('e');
  Shortest s;
  for (char c : text.substr(0, e))
    if (c != '.') s.digits.push_back(c);
  s.exponent = std::atoi(std::string(text.substr(e + 1)).c_str());
  return s;
}

// Positional notation of the shortest digits; whole numbers have no point.
std::string positional(const Shortest& s) {
  const int n = static_cast<int>(s.digits.size());
  // With digits 12345, exponent 3 gives 1234.5, exponent 5 pads to 123450, and exponent -2 gives
  // 0.012345.
  if (s.exponent >= 0) {
    if (n <= s.exponent + 1) return s.digits + std::string(static_cast<std::size_t>(s.exponent + 1 - n), '0');
    return s.digits.substr(0, static_cast<std::size_t>(s.exponent + 1)) + "." +
           s.digits.substr(static_cast<std::size_t>(s.exponent + 1));
  }
  return "0." + std::string(static_cast<std::size_t>(-s.exponent - 1), '0') + s.digits;
}

std::string exponential(const Shortest& s) {
  std::string out(1, s.digits[0]);
  if (s.digits.size() > 1) out += "." + s.digits.substr(1);
  return out + "e" + std::to_string(s.exponent);
}

// Control, format, line and paragraph separator, unassigned, private-use, surrogate, and
// nonspacing or enclosing mark code points are escaped; the ASCII space is the only space
// separator printed as is.
bool printable(utf8proc_int32_t cp) {
  switch (utf8proc_category(cp)) {
    case UTF8PROC_CATEGORY_CC:
    case UTF8PROC_CATEGORY_CF:
    case UTF8PROC_CATEGORY_ZL:
    case UTF8PROC_CATEGORY_ZP:
    case UTF8PROC_CATEGORY_CN:
    case UTF8PROC_CATEGORY_CO:
    case UTF8PROC_CATEGORY_CS:
    case UTF8PROC_CATEGORY_MN:
    case UTF8PROC_CATEGORY_ME:
      return false;
    case UTF8PROC_CATEGORY_ZS:
      return cp == ' ';
    default:
      return true;
  }
}

}  // namespace

// Never uses exponent form, and whole values get no point: 2.0 gives 2 and 1e-7 gives 0.0000001.
std::string float_text(double value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
  if (value == 0) return std::signbit(value) ? "-0" : "0";
  std::string sign = value < 0 ? "-" : "";
  return sign + positional(shortest_digits(std::fabs(value)));
}

std::string float_debug(double value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
  if (value == 0) return std::signbit(value) ? "-0.0" : "0.0";
  std::string sign = value < 0 ? "-" : "";
  const double mag = std::fabs(value);
  Shortest s = shortest_digits(mag);
  // 1e16 gives 1e16 and 0.00005 gives 5e-5; between those bounds a point is always shown, so 3
  // gives 3.0.
  if (mag >= 1e16 || mag < 1e-4) return sign + exponential(s);
  std::string out = positional(s);
  if (out.find('.') == std::string::npos) out += ".0";
  return sign + out;
}

std::string quote(std::string_view text, Quoting how) {
  std::string out = "\"";
  for (std::size_t i = 0; i < text.size();) {
    const tuifw::Decoded d = tuifw::decode_front(text.substr(i));
    const std::int32_t cp = d.code_point;
    if (cp < 0) {
      // A byte that does not start valid UTF-8: its value, else the replacement character.
      if (how.invalid_as_hex) out += fmt::format("\\x{:02X}", static_cast<unsigned char>(text[i]));
      else out += "\xEF\xBF\xBD";
      i += 1;
      continue;
    }
    switch (cp) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      case '\0': out += "\\0"; break;
      case '\'':
        if (how.escape_single_quote) out += "\\'";
        else out += '\'';
        break;
      default:
        if (printable(cp))
          out.append(text.substr(i, d.bytes));
        else
          out += fmt::format("\\u{{{:x}}}", cp);
    }
    i += d.bytes;
  }
  out += '"';
  return out;
}

void debug_fmt(Formatter& f, std::string_view value) { f.raw(quote(value)); }
void debug_fmt(Formatter& f, const std::string& value) { f.raw(quote(value)); }
void debug_fmt(Formatter& f, const char* value) { f.raw(quote(value)); }
void debug_fmt(Formatter& f, Verbatim value) { f.raw(value.text); }
void debug_fmt(Formatter& f, const std::filesystem::path& value) { f.raw(quote(value.string())); }
void debug_fmt(Formatter& f, bool value) { f.raw(value ? "true" : "false"); }
void debug_fmt(Formatter& f, double value) { f.raw(float_debug(value)); }
void debug_fmt(Formatter& f, float value) {
  // A float32 shows its own shortest digits, not those of its widened double.
  char buf[64];
  // 0.1f prints as 0.1, not as its widened 0.10000000149011612; zero and non-finite values take
  // the plain path below.
  if (std::isfinite(value) && value != 0) {
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general);
    (void)ec;
    f.raw(float_debug(std::strtod(std::string(buf, end).c_str(), nullptr)));
    return;
  }
  f.raw(float_debug(value));
}
void debug_fmt(Formatter& f, long long value) { f.raw(std::to_string(value)); }
void debug_fmt(Formatter& f, unsigned long long value) { f.raw(std::to_string(value)); }

void Formatter::newline_indent() {
  out_ += '\n';
  out_.append(indent_, ' ');
}

void Formatter::open(std::string_view bracket) {
  out_.append(bracket);
  if (pretty_) indent_ += 4;
  first_.push_back(true);
}

void Formatter::close(std::string_view bracket) {
  first_.pop_back();
  if (pretty_) {
    indent_ -= 4;
    newline_indent();
  }
  out_.append(bracket);
}

// Compact mode puts ", " before every item except the first in its bracket; pretty mode starts
// each item on an indented line, and item_end adds a comma after every item, including the last.
void Formatter::item_begin() {
  if (pretty_)
    newline_indent();
  else if (!first_.back())
    out_ += ", ";
  first_.back() = false;
}

void Formatter::item_end() {
  if (pretty_) out_ += ',';
}

// A record without fields prints as its bare name, because Record opens the braces only when the
// first field arrives.
Formatter::Record Formatter::record(std::string_view name) {
  raw(name);
  return Record(*this);
}

void Formatter::Record::begin_field(std::string_view name) {
  if (!any_) {
    f_.raw(f_.pretty_ ? " {" : " { ");
    if (f_.pretty_) f_.indent_ += 4;
    any_ = true;
  } else if (!f_.pretty_) {
    f_.raw(", ");
  }
  if (f_.pretty_) f_.newline_indent();
  f_.raw(name).raw(": ");
}

void Formatter::Record::end_field() {
  if (f_.pretty_) f_.raw(",");
}

// Undoes the indent that begin_field added; resetting any_ makes a repeated call do nothing.
void Formatter::Record::finish() {
  if (!any_) return;
  if (f_.pretty_) {
    f_.indent_ -= 4;
    f_.newline_indent();
    f_.raw("}");
  } else {
    f_.raw(" }");
  }
  any_ = false;
}

}  // namespace vesk::debug

// Structural debug text of values, compact (one line) or pretty (indented, multi-line),
// and the text forms of floating-point numbers.
//
// Every type takes part through one customization point, a free function
//   void debug_fmt(debug::Formatter& f, const T& value);
// found by argument-dependent lookup, so a record declares it next to itself:
//
//   void debug_fmt(debug::Formatter& f, const Score& s) {
//     f.record("Score").field("value", s.value).field("answer", s.answer).finish();
//   }
//
// Overloads for texts, integers, floats, booleans, std::optional, std::vector,
// std::map/unordered_map and std::pair are provided here.
#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace vesk::debug {

class Formatter;

// The text form of a float: positional notation, never an exponent; whole numbers without
// a point ("1", "0.0001", "10000000000000000", "-0", "NaN", "inf").
std::string float_text(double value);
// The debug form of a float: always a point or an exponent ("1.0", "2.5", "1e16", "1e-7").
std::string float_debug(double value);
// How `quote` treats what its defaults leave alone.
struct Quoting {
  // A byte that does not start valid UTF-8 as "\xHH" (upper-case hex) instead of U+FFFD.
  bool invalid_as_hex = false;
  // A single quote as "\'".
  bool escape_single_quote = false;
};
// A text in double quotes, for messages and debug texts: `"` and `\` escaped, tab, carriage
// return, line feed and NUL as \t \r \n \0, and every other character that does not show
// as itself (controls, formats, separators other than the space, private-use, unassigned and
// surrogate code points, non-spacing and enclosing marks) as \u{hex}.
std::string quote(std::string_view text, Quoting how = {});

// A text written as it is where a value goes, unquoted (the time inside "EpochMillis(...)").
struct Verbatim {
  std::string_view text;
};

// Overloads for the basic types; declared before Formatter::value so that templates
// instantiated later see them, while records in other namespaces are found by ADL.
void debug_fmt(Formatter& f, std::string_view value);
void debug_fmt(Formatter& f, const std::string& value);
void debug_fmt(Formatter& f, const char* value);
void debug_fmt(Formatter& f, Verbatim value);
void debug_fmt(Formatter& f, const std::filesystem::path& value);
void debug_fmt(Formatter& f, bool value);
void debug_fmt(Formatter& f, double value);
void debug_fmt(Formatter& f, float value);
void debug_fmt(Formatter& f, long long value);
void debug_fmt(Formatter& f, unsigned long long value);
template <std::integral T>
  requires(!std::same_as<T, bool> && !std::same_as<T, char>)
void debug_fmt(Formatter& f, T value) {
  if constexpr (std::is_signed_v<T>)
    debug_fmt(f, static_cast<long long>(value));
  else
    debug_fmt(f, static_cast<unsigned long long>(value));
}
template <class T>
void debug_fmt(Formatter& f, const std::optional<T>& value);
template <class T, class A>
void debug_fmt(Formatter& f, const std::vector<T, A>& value);
template <class K, class V, class C, class A>
void debug_fmt(Formatter& f, const std::map<K, V, C, A>& value);
template <class K, class V, class H, class E, class A>
void debug_fmt(Formatter& f, const std::unordered_map<K, V, H, E, A>& value);
template <class A, class B>
void debug_fmt(Formatter& f, const std::pair<A, B>& value);

class Formatter {
 public:
  explicit Formatter(bool pretty) : pretty_(pretty) {}

  bool is_pretty() const { return pretty_; }
  const std::string& text() const& { return out_; }
  std::string text() && { return std::move(out_); }

  // Appends text as it is (for types that write their own debug text).
  Formatter& raw(std::string_view text) {
    out_.append(text);
    return *this;
  }

  // Writes any value through its debug_fmt.
  template <class T>
  Formatter& value(const T& v) {
    using vesk::debug::debug_fmt;
    debug_fmt(*this, v);
    return *this;
  }

  // A record: `record("R").field("a", a).field("b", b).finish()`. Without fields the
  // record is its name alone.
  class Record {
   public:
    template <class T>
    Record& field(std::string_view name, const T& v) {
      begin_field(name);
      f_.value(v);
      end_field();
      return *this;
    }
    void finish();

   private:
    friend class Formatter;
    explicit Record(Formatter& f) : f_(f) {}
    void begin_field(std::string_view name);
    void end_field();
    Formatter& f_;
    bool any_ = false;
  };
  Record record(std::string_view name);

  // A kind (an alternative of a choice) holding one value, or none.
  template <class T>
  Formatter& kind(std::string_view name, const T& v) {
    raw(name);
    open("(");
    item(v);
    close(")");
    return *this;
  }
  Formatter& kind(std::string_view name) { return raw(name); }

  // "None" or Some(value).
  template <class T>
  Formatter& optional(const std::optional<T>& v) {
    if (v) return kind("Some", *v);
    return raw("None");
  }

  template <class A, class B>
  Formatter& pair(const A& a, const B& b) {
    open("(");
    item(a);
    item(b);
    close(")");
    return *this;
  }

  template <class R>
  Formatter& list(const R& range) {
    if (std::begin(range) == std::end(range)) return raw("[]");
    open("[");
    for (const auto& entry : range) item(entry);
    close("]");
    return *this;
  }

  // Entries are pairs (key, value), as std::map and std::unordered_map give them.
  template <class R>
  Formatter& map(const R& range) {
    if (std::begin(range) == std::end(range)) return raw("{}");
    open("{");
    for (const auto& [k, v] : range) {
      item_begin();
      value(k);
      raw(": ");
      value(v);
      item_end();
    }
    close("}");
    return *this;
  }

 private:
  // Containers: in pretty mode every item stands on its own line, four blanks deeper than
  // the line that opened the container, and is followed by ","; compact mode separates
  // items by ", ".
  void open(std::string_view bracket);
  void close(std::string_view bracket);
  void item_begin();
  void item_end();
  // One item of a container: its value between `item_begin` and `item_end`.
  template <class T>
  void item(const T& v) {
    item_begin();
    value(v);
    item_end();
  }
  void newline_indent();

  bool pretty_;
  std::string out_;
  std::size_t indent_ = 0;
  // One flag per open container: whether an item was written yet (compact separators).
  std::vector<bool> first_;
};

template <class T>
void debug_fmt(Formatter& f, const std::optional<T>& value) {
  f.optional(value);
}
template <class T, class A>
void debug_fmt(Formatter& f, const std::vector<T, A>& value) {
  f.list(value);
}
template <class K, class V, class C, class A>
void debug_fmt(Formatter& f, const std::map<K, V, C, A>& value) {
  f.map(value);
}
template <class K, class V, class H, class E, class A>
void debug_fmt(Formatter& f, const std::unordered_map<K, V, H, E, A>& value) {
  f.map(value);
}
template <class A, class B>
void debug_fmt(Formatter& f, const std::pair<A, B>& value) {
  f.pair(value.first, value.second);
}

// One declared field of a record type T: its name and member.
template <class T, class M>
struct Member {
  std::string_view name;
  M T::*member;
};
template <class T, class M>
constexpr Member<T, M> member(std::string_view name, M T::*m) {
  return {name, m};
}

// The debug text of a record from its declared field list, in order:
//   debug::record_of(f, "Score", s, debug::member("value", &Score::value),
//                    debug::member("answer", &Score::answer));
template <class T, class... Ms>
void record_of(Formatter& f, std::string_view name, const T& object, const Member<T, Ms>&... fields) {
  auto r = f.record(name);
  (r.field(fields.name, object.*(fields.member)), ...);
  r.finish();
}

// The compact (one-line) debug text of a value.
template <class T>
std::string compact(const T& v) {
  Formatter f(false);
  f.value(v);
  return std::move(f).text();
}

// The pretty (multi-line) debug text of a value; no line end after the last line.
template <class T>
std::string pretty(const T& v) {
  Formatter f(true);
  f.value(v);
  return std::move(f).text();
}

}  // namespace vesk::debug

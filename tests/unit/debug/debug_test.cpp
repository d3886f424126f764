/*
 * Tests the debug text module: the float_text and float_debug number forms, quote for strings, and
 * the compact and pretty renderers. Both renderers call a debug_fmt overload for each value, and a
 * type provides that overload through the Formatter builder or through record_of with member
 * pointers. Records, kinds, maps, vectors, pairs and optionals nest freely. compact keeps
 * everything on one line, while pretty puts each item on its own line, indented four spaces with a
 * trailing comma.
 */
#include "debug/debug.hpp"

#include <cmath>
#include <cstdlib>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace vesk::debug {
namespace {

// When text is null, only the debug form is checked for that value.
struct FloatCase {
  double value;
  const char* text;
  const char* debug;
};

// float_text never uses an exponent, and an integral value drops its fraction. float_debug adds
// ".0" to integral values and switches to exponent form below 0.0001 and from 1e16 up. For
// example, 1e15 stays plain but 1e16 becomes "1e16". 2^63 keeps its shortest digits and pads the
// rest with zeros.
TEST(FloatForms, TextAndDebug) {
  const double inf = std::numeric_limits<double>::infinity();
  const FloatCase cases[] = {
      {3.0, "3", "3.0"},
      {1.0, "1", "1.0"},
      {-2.0, "-2", "-2.0"},
      {2.5, "2.5", "2.5"},
      {0.1, "0.1", "0.1"},
      {0.0001, "0.0001", "0.0001"},
      {0.000015, "0.000015", "1.5e-5"},
      {1e-7, "0.0000001", "1e-7"},
      {1e16, "10000000000000000", "1e16"},
      {std::ldexp(1.0, 63), "9223372036854776000", "9.223372036854776e18"},
      {123456789012345.6, "123456789012345.6", "123456789012345.6"},
      {1e15, "1000000000000000", "1000000000000000.0"},
      {0.0, "0", "0.0"},
      {-0.0, "-0", "-0.0"},
      {std::nan(""), "NaN", "NaN"},
      {inf, "inf", "inf"},
      {-inf, "-inf", "-inf"},
      {-1.5e-300, nullptr, "-1.5e-300"},
  };
  for (const auto& c : cases) {
    if (c.text) {
      EXPECT_EQ(float_text(c.value), c.text) << c.debug;
    }
    EXPECT_EQ(float_debug(c.value), c.debug) << c.debug;
  }
  // Without an exponent, -1.5e-300 is written out with 299 zeros after the point.
  EXPECT_EQ(float_text(-1.5e-300), "-0." + std::string(299, '0') + "15");
}

// Both forms must give back the same double through strtod, including the smallest subnormal and
// the largest finite value.
TEST(FloatForms, ShortestDigitsReadBack) {
  for (double v : {0.1 + 0.2, 1.0 / 3.0, 5e-324, 1.7976931348623157e308, 123.456e-10}) {
    EXPECT_EQ(std::strtod(float_text(v).c_str(), nullptr), v) << float_text(v);
    EXPECT_EQ(std::strtod(float_debug(v).c_str(), nullptr), v) << float_debug(v);
  }
}

TEST(Quote, Escapes) {
  const std::pair<std::string, std::string> cases[] = {
      {"plain", R"("plain")"},
      {"a\"b\\c", R"("a\"b\\c")"},
      {"l1\nl2\r\t", R"("l1\nl2\r\t")"},
      {std::string("nul\0x", 5), R"("nul\0x")"},
      {"it's", R"("it's")"},
      {"\xC3\xA9", "\"\xC3\xA9\""},             // é, precomposed
      {"\xCC\x81", R"("\u{301}")"},             // a lone combining acute accent
      {"\x1b[0m", R"("\u{1b}[0m")"},            // a control character
      {"a\xC2\xA0" "b", R"("a\u{a0}b")"},       // a no-break space
      {"\xE2\x80\xA8", R"("\u{2028}")"},        // line separator
      {"\xEE\x80\x80", R"("\u{e000}")"},        // private use
      {"\xE2\x80\x8B", R"("\u{200b}")"},        // zero-width space (format)
      {"\xF0\x9F\x98\x80", "\"\xF0\x9F\x98\x80\""},  // emoji stand as themselves
      {"bad\xFF", "\"bad\xEF\xBF\xBD\""},       // invalid UTF-8
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(quote(in), out);
}

struct R {
  std::optional<std::string> a;
  std::vector<int> b;
};
void debug_fmt(Formatter& f, const R& r) { f.record("R").field("a", r.a).field("b", r.b).finish(); }

struct Declared {
  std::string name;
  std::filesystem::path file;
  std::vector<std::optional<bool>> flags;
};
// record_of with member pointers yields the same record format as the field-by-field builder.
void debug_fmt(Formatter& f, const Declared& d) {
  record_of(f, "Declared", d, member("name", &Declared::name), member("file", &Declared::file),
            member("flags", &Declared::flags));
}

TEST(DebugText, FromDeclaredFields) {
  Declared d{"n", "a/b.py", {true, std::nullopt}};
  EXPECT_EQ(compact(d), R"(Declared { name: "n", file: "a/b.py", flags: [Some(true), None] })");
  // The path is printed as a quoted string, and pretty keeps an empty vector on one line as [].
  EXPECT_EQ(pretty(Declared{"n", "", {}}), "Declared {\n    name: \"n\",\n    file: \"\",\n    flags: [],\n}");
}

struct Empty {};
void debug_fmt(Formatter& f, const Empty&) { f.record("Empty").finish(); }

struct IntKind {
  long value;
};
void debug_fmt(Formatter& f, const IntKind& k) { f.kind("Int", k.value); }

struct Outer {
  std::vector<R> items;
  std::map<std::string, IntKind> named;
  std::pair<bool, double> pair;
  Empty empty;
};
void debug_fmt(Formatter& f, const Outer& o) {
  f.record("Outer").field("items", o.items).field("named", o.named).field("pair", o.pair).field("empty", o.empty).finish();
}

TEST(DebugText, Compact) {
  EXPECT_EQ(compact(R{}), "R { a: None, b: [] }");
  EXPECT_EQ(compact(R{"x\n", {1, -2}}), R"(R { a: Some("x\n"), b: [1, -2] })");
  EXPECT_EQ(compact(Empty{}), "Empty");
  EXPECT_EQ(compact(IntKind{1}), "Int(1)");
  EXPECT_EQ(compact(std::map<std::string, int>{}), "{}");
  EXPECT_EQ(compact(std::vector<int>{}), "[]");
  EXPECT_EQ(compact(std::map<std::string, int>{{"k", 1}, {"l", 2}}), R"({"k": 1, "l": 2})");
  EXPECT_EQ(compact(std::pair<int, std::string>{1, "a"}), R"((1, "a"))");
  EXPECT_EQ(compact(3.0), "3.0");
  EXPECT_EQ(compact(true), "true");
  EXPECT_EQ(compact(Outer{{R{}}, {{"n", IntKind{7}}}, {false, 0.5}, {}}),
            R"(Outer { items: [R { a: None, b: [] }], named: {"n": Int(7)}, pair: (false, 0.5), empty: Empty })");
}

TEST(DebugText, Pretty) {
  // pretty spreads even a one-value kind over several lines, while Empty and {} stay on one line.
  EXPECT_EQ(pretty(IntKind{1}), "Int(\n    1,\n)");
  EXPECT_EQ(pretty(R{"x", {}}), "R {\n    a: Some(\n        \"x\",\n    ),\n    b: [],\n}");
  EXPECT_EQ(pretty(Empty{}), "Empty");
  EXPECT_EQ(pretty(std::map<std::string, int>{}), "{}");
  EXPECT_EQ(pretty(std::pair<int, int>{1, 2}), "(\n    1,\n    2,\n)");
  EXPECT_EQ(pretty(Outer{{R{std::nullopt, {1}}}, {{"n", IntKind{7}}}, {true, 1e16}, {}}),
            "Outer {\n"
            "    items: [\n"
            "        R {\n"
            "            a: None,\n"
            "            b: [\n"
            "                1,\n"
            "            ],\n"
            "        },\n"
            "    ],\n"
            "    named: {\n"
            "        \"n\": Int(\n"
            "            7,\n"
            "        ),\n"
            "    },\n"
            "    pair: (\n"
            "        true,\n"
            "        1e16,\n"
            "    ),\n"
            "    empty: Empty,\n"
            "}");
}

}  // namespace
}  // namespace vesk::debug

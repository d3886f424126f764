/*
 * Checks how Python objects convert to C++ values and how they are rendered as text. convert_as
 * picks an extract target from a short type tag and turns its Result into "ok: value" or "err:
 * cause chain" through outcome, so each ConversionTable row is a single string comparison. Each
 * row is then followed by a check that no exception was left pending. The text tests compare
 * object_text with the interpreter's own str(), and install a sys.unraisablehook that records
 * failures, to show that a failing str() or repr() is reported rather than lost. The last test
 * covers fetching an error when none is pending.
 */
#include <fmt/ranges.h>

#include "py_fixture.hpp"

namespace vesk::py {
namespace {

using testing::outcome;
using testing::PyTest;

// fmt's default formatting is used for every number and bool: bools print as true or false and
// doubles in shortest form, so 3.0 gives 3, matching the f64 row for the int 3.
std::string num(auto v) { return fmt::format("{}", v); }

// Each branch pairs a target type with how its value is shown; opt<str> shows an empty result as
// absent, and an unknown tag returns text that matches no expected row, so a mistyped tag fails
// its case.
std::string convert_as(std::string_view type, PyObject* o) {
  if (type == "str") return outcome(extract<std::string>(o), [](const auto& v) { return v; });
  if (type == "i64") return outcome(extract<std::int64_t>(o), [](auto v) { return num(v); });
  if (type == "i32") return outcome(extract<std::int32_t>(o), [](auto v) { return num(v); });
  if (type == "u16") return outcome(extract<std::uint16_t>(o), [](auto v) { return num(v); });
  if (type == "u32") return outcome(extract<std::uint32_t>(o), [](auto v) { return num(v); });
  if (type == "u64") return outcome(extract<std::uint64_t>(o), [](auto v) { return num(v); });
  if (type == "f64") return outcome(extract<double>(o), [](auto v) { return num(v); });
  if (type == "bool") return outcome(extract<bool>(o), [](auto v) { return num(v); });
  if (type == "opt<str>")
    return outcome(extract<std::optional<std::string>>(o), [](const auto& v) { return v ? *v : "absent"; });
  if (type == "list<i64>")
    return outcome(extract<std::vector<std::int64_t>>(o), [](const auto& v) { return fmt::format("{}", v); });
  if (type == "map<i64>")
    return outcome(extract<Map<std::int64_t>>(o), [](const auto& v) {
      // Copied into std::map so keys print in sorted order whatever order Map iterates in.
      std::map<std::string, std::int64_t> sorted(v.begin(), v.end());
      return fmt::format("{}", sorted);
    });
  if (type == "pair")
    return outcome(extract<std::pair<std::int64_t, std::int64_t>>(o),
                   [](const auto& v) { return fmt::format("{},{}", v.first, v.second); });
  if (type == "dict") return outcome(extract<Dict>(o), [](const auto& v) { return object_text(v.object.get()); });
  return "unknown type " + std::string(type);
}

// The ObjectText test leaves type empty, since it only renders the evaluated expression.
struct Case {
  const char* type;
  const char* expr;
  const char* expected;
};

TEST_F(PyTest, ConversionTable) {
  // FakeNumpyBool sets its module and type name to those of a numpy bool; the table expects bool
  // to accept it and give the value its __bool__ returns, while a plain int 1 is rejected.
  run("class FakeNumpyBool:\n"
      "    __module__ = 'numpy'\n"
      "    def __init__(self, v): self.v = v\n"
      "    def __bool__(self): return self.v\n"
      "FakeNumpyBool.__name__ = 'bool_'\n");
  // Rows cover the edges of each reader: bool and __index__ objects pass as integers while floats
  // and numeric strings do not, range limits and 2**63 overflow, str and set rejected as lists
  // although tuples and ranges pass, and pairs needing a tuple of exactly two.
  const Case cases[] = {
      {"str", "'abc'", "ok: abc"},
      {"str", "'é'", "ok: é"},
      {"str", "None", "err: TypeError: 'NoneType' object cannot be cast as 'str'"},
      {"str", "5", "err: TypeError: 'int' object cannot be cast as 'str'"},
      {"str", "'\\ud800'",
       "err: UnicodeEncodeError: 'utf-8' codec can't encode character '\\ud800' in position 0: surrogates not "
       "allowed"},
      {"opt<str>", "None", "ok: absent"},
      {"opt<str>", "'x'", "ok: x"},
      {"opt<str>", "1", "err: TypeError: 'int' object cannot be cast as 'str'"},
      {"i64", "True", "ok: 1"},
      {"i64", "False", "ok: 0"},
      {"i64", "Idx()", "ok: 7"},
      {"i64", "-9223372036854775808", "ok: -9223372036854775808"},
      {"i64", "2.5", "err: TypeError: 'float' object cannot be interpreted as an integer"},
      {"i64", "'3'", "err: TypeError: 'str' object cannot be interpreted as an integer"},
      {"i64", "2**63", "err: OverflowError: int too big to convert"},
      {"i32", "2147483647", "ok: 2147483647"},
      {"i32", "-2147483649", "err: OverflowError: out of range integral type conversion attempted"},
      {"u16", "65535", "ok: 65535"},
      {"u16", "70000", "err: OverflowError: out of range integral type conversion attempted"},
      {"u32", "4294967295", "ok: 4294967295"},
      {"u32", "-1", "err: OverflowError: out of range integral type conversion attempted"},
      {"u64", "2**64-1", "ok: 18446744073709551615"},
      {"u64", "Idx()", "ok: 7"},
      {"u64", "-1", "err: OverflowError: can't convert negative int to unsigned"},
      {"u64", "1.0", "err: TypeError: 'float' object cannot be interpreted as an integer"},
      {"f64", "3", "ok: 3"},
      {"f64", "True", "ok: 1"},
      {"f64", "2.5", "ok: 2.5"},
      {"f64", "'2.5'", "err: TypeError: must be real number, not str"},
      {"f64", "None", "err: TypeError: must be real number, not NoneType"},
      {"bool", "True", "ok: true"},
      {"bool", "1", "err: TypeError: 'int' object cannot be cast as 'bool'"},
      {"bool", "None", "err: TypeError: 'NoneType' object cannot be cast as 'bool'"},
      {"bool", "FakeNumpyBool(True)", "ok: true"},
      {"bool", "FakeNumpyBool(False)", "ok: false"},
      {"list<i64>", "[1, 2]", "ok: [1, 2]"},
      {"list<i64>", "(1, 2)", "ok: [1, 2]"},
      {"list<i64>", "range(3)", "ok: [0, 1, 2]"},
      {"list<i64>", "[]", "ok: []"},
      {"list<i64>", "'ab'", "err: TypeError: 'str' object cannot be extracted as a list"},
      {"list<i64>", "{1: 2}", "err: TypeError: 'dict' object cannot be cast as 'Sequence'"},
      {"list<i64>", "{1, 2}", "err: TypeError: 'set' object cannot be cast as 'Sequence'"},
      {"list<i64>", "None", "err: TypeError: 'NoneType' object cannot be cast as 'Sequence'"},
      {"list<i64>", "[1, 'x']", "err: TypeError: 'str' object cannot be interpreted as an integer"},
      {"map<i64>", "{'a': 1, 'b': 2}", "ok: {\"a\": 1, \"b\": 2}"},
      {"map<i64>", "{}", "ok: {}"},
      {"map<i64>", "{1: 2}", "err: TypeError: 'int' object cannot be cast as 'str'"},
      {"map<i64>", "{'a': 'x'}", "err: TypeError: 'str' object cannot be interpreted as an integer"},
      {"map<i64>", "[('a', 1)]", "err: TypeError: 'list' object cannot be cast as 'dict'"},
      {"pair", "(100, 20)", "ok: 100,20"},
      {"pair", "[100, 20]", "err: TypeError: 'list' object cannot be cast as 'tuple'"},
      {"pair", "(1, 2, 3)", "err: ValueError: expected tuple of length 2, but got tuple of length 3"},
      {"pair", "(1, 'x')", "err: TypeError: 'str' object cannot be interpreted as an integer"},
      {"dict", "{'k': 1}", "ok: {'k': 1}"},
      {"dict", "[1]", "err: TypeError: 'list' object cannot be cast as 'dict'"},
  };
  for (const auto& c : cases) {
    Object o = eval(c.expr);
    // Asserting that the expression evaluated stops the test on a broken row instead of reporting
    // it as a conversion error.
    ASSERT_TRUE(o) << c.expr;
    EXPECT_EQ(convert_as(c.type, o.get()), c.expected) << c.type << " of " << c.expr;
    // A failed conversion must hand its exception back in the Result and leave the interpreter's
    // error indicator clear; a stale pending exception could leak into the next row's eval.
    EXPECT_FALSE(PyErr_Occurred()) << "error left pending by " << c.type << " of " << c.expr;
  }
}

TEST_F(PyTest, ObjectText) {
  // BadStr's __str__ raises, and object_text is expected to fall back to a fixed unprintable text
  // naming the type instead of failing; the string holding a lone surrogate, which UTF-8 cannot
  // encode, still gives text.
  const Case cases[] = {
      {"", "None", "None"},
      {"", "[1, 2]", "[1, 2]"},
      {"", "'\\ud800x'", "\xEF\xBF\xBDx"},
      {"", "BadStr()", "<unprintable BadStr object>"},
  };
  // The hook records the repr of each unraisable exception, so the last check can see the failure
  // from BadStr's str().
  run("import sys\nunraisable = []\nsys.unraisablehook = lambda u: unraisable.append(repr(u.exc_value))\n");
  for (const auto& c : cases) {
    Object o = eval(c.expr);
    EXPECT_EQ(object_text(o.get()), c.expected) << c.expr;
  }
  // The failing str() went to the unraisable hook rather than vanishing.
  EXPECT_EQ(object_text(eval("unraisable").get()), "[\"RuntimeError('no text')\"]");
}

// Dicts and lists of plain values have their text made without the interpreter's repr(); it must
// be the interpreter's text to the byte, and a failure inside must fail as str() does.
TEST_F(PyTest, ObjectTextOfContainersIsTheInterpretersText) {
  // Defines objects for the hard cases: a non-ASCII repr, a raising repr, a str subclass, a list
  // and a dict that contain themselves, lists nested 150 deep, and the same recording hook.
  run("class R:\n    def __repr__(self): return 'R<\\u00e9>'\n"
      "class Boom:\n    def __repr__(self): raise RuntimeError('boom')\n"
      "class S(str): pass\n"
      "cyclic = [1]\ncyclic.append(cyclic)\nself_dict = {}\nself_dict['me'] = self_dict\n"
      "deep = []\nfor _ in range(150): deep = [deep]\n"
      "import sys\nunraisable = []\nsys.unraisablehook = lambda u: unraisable.append(repr(u.exc_value))\n");
  // Expressions cover quote choice, control and invisible characters, surrogates, huge ints, float
  // forms such as -0.0, inf, nan and exponents, mixed dict keys, and a long repeated string.
  const char* const exprs[] = {
      "[]", "{}", "[[], {}, [[]]]",
      "['plain', \"it's\", 'say \"hi\"', 'both \\' and \"', 'back\\\\slash']",
      "['\\t\\n\\r\\x00\\x1f\\x7f\\x80\\xa0\\xad', '\\u200b\\u2028\\ufeff', '\\U0001f600 \\u00e9\\u4e2d', '\\ud800', '\\U000e0001']",
      "[0, -1, 2**62, 2**64, -2**70, True, False, None]",
      "[1.0, -0.0, 0.1, 1e16, 1e-05, 123456789.125, float('inf'), float('-inf'), float('nan'), 1e300]",
      "{'a': 1, 2: 'b', None: [1.5, {'x': ()}], (1, 2): {3}, 'nested': {'deep': [{'k': 'v'}]}}",
      "[R(), (1,), (1, 2), S('sub'), b'bytes\\x00']",
      "cyclic", "self_dict", "deep",
      "[{'id': 'x', 'content': '\\nYou are comparing\\n\\n[BEGIN DATA]\\n' * 20, 'role': 'user'}]",
  };
  for (const char* expr : exprs) {
    Object o = eval(expr);
    ASSERT_TRUE(o) << expr;
    // The expected text is the interpreter's own str(), turned into a C++ string by str_text_lossy
    // for the comparison.
    Object expected = Object::steal(PyObject_Str(o.get()));
    ASSERT_TRUE(expected) << expr;
    EXPECT_EQ(object_text(o.get()), str_text_lossy(expected.get())) << expr;
  }
  // One raising repr inside the list makes object_text give the unprintable text for the whole
  // list, and the RuntimeError reaches the hook.
  EXPECT_EQ(object_text(eval("[1, Boom()]").get()), "<unprintable list object>");
  EXPECT_EQ(object_text(eval("unraisable").get()), "[\"RuntimeError('boom')\"]");
  EXPECT_FALSE(PyErr_Occurred());
}

TEST_F(PyTest, FailureWithoutPendingException) {
  // Clearing first guarantees no exception is pending, so fetch_error has to produce its own
  // SystemError rather than an empty error.
  PyErr_Clear();
  EXPECT_EQ(testing::chain(fetch_error()), "SystemError: attempted to fetch exception but none was set");
}

}  // namespace
}  // namespace vesk::py

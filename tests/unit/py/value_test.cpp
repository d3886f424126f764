// The shared value records: Any, EpochMillis and the docstring records.
#include "py_fixture.hpp"

namespace vesk::py {
namespace {

using testing::chain;
using testing::PyTest;

// An expression evaluated in the test interpreter, paired with the text the read must produce,
// either as shown by show or as an RFC 3339 time or error chain.
struct Row {
  const char* expr;
  const char* expected;
};

// Renders each of Any's four alternatives as its tag and value, with texts debug-quoted through
// {:?}, so that a whole table row compares as one string.
std::string show(const Any& a) {
  return std::visit(
      [](const auto& v) -> std::string {
        using V = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<V, Any::Str>) return fmt::format("Str({:?})", v.value);
        if constexpr (std::is_same_v<V, Any::Int>) return fmt::format("Int({})", v.value);
        if constexpr (std::is_same_v<V, Any::Float>) return fmt::format("Float({})", v.value);
        if constexpr (std::is_same_v<V, Any::Other>) return fmt::format("Other({:?})", v.value);
      },
      a.value);
}

// The table fixes the order of attempts. A str stays Str even when it holds digits, and True reads
// as Int(1), so bool is not kept apart. 2**70 overflows the integer read and falls through to
// Float, while arbitrary integers that shrink back into range, such as -100 and 49, read as Int.
TEST_F(PyTest, AnyTakesTheFirstFormThatFits) {
  // Replacing sys.unraisablehook with a no-op keeps exceptions that Python reports as unraisable
  // while rows are read out of the test output.
  run("import sys\nsys.unraisablehook = lambda u: None\n");
  const Row rows[] = {
      {"'12'", "Str(\"12\")"},
      {"True", "Int(1)"},
      {"False", "Int(0)"},
      {"Idx()", "Int(7)"},
      {"-5", "Int(-5)"},
      {"2.5", "Float(2.5)"},
      {"2**70", "Float(1.1805916207174113e+21)"},
      {"__import__('decimal').Decimal('0.5')", "Float(0.5)"},
      {"None", "Other(\"None\")"},
      {"[1, 2]", "Other(\"[1, 2]\")"},
      {"{'a': 1}", "Other(\"{'a': 1}\")"},
      {"-10**400 // 10**398", "Int(-100)"},
      {"10**400 - 10**400 + 7**2", "Int(49)"},
      {"BadStr()", "Other(\"<unprintable BadStr object>\")"},
  };
  // Too large for a float as well: the object's own text.
  auto huge = extract<Any>(eval("10**400").get());
  // 10**400 is beyond both int64 and double range, so the read ends in Other and holds the
  // object's decimal text, a 1 followed by 400 zeros.
  EXPECT_EQ(show(*huge), "Other(\"1" + std::string(400, '0') + "\")");
  for (const auto& row : rows) {
    auto a = extract<Any>(eval(row.expr).get());
    ASSERT_TRUE(a.ok());
    EXPECT_EQ(show(*a), row.expected) << row.expr;
    // Checks that attempts at earlier forms which failed leave no pending Python error behind.
    EXPECT_FALSE(PyErr_Occurred()) << row.expr;
  }
}

TEST_F(PyTest, EpochMillisReadsNumbersTextsAndDates) {
  // Iso's isoformat returns the value it was given, or raises it if that value is an exception.
  // This lets rows check both a non-text result and a raised error.
  run("import datetime as dt\n"
      "class Iso:\n"
      "    def __init__(self, r): self.r = r\n"
      "    def isoformat(self):\n"
      "        if isinstance(self.r, Exception): raise self.r\n"
      "        return self.r\n");
  // Numbers are whole milliseconds truncated toward zero, so 1000.9 gives 1 s and -1.9 gives -1
  // ms. NaN gives 0, and ±1e300 saturate at the int64 millisecond limits. Texts and datetimes keep
  // their sub-millisecond digits. Offsets are folded into UTC, even across year 0 and year 10000.
  // A date alone, a naive datetime, or an offset with seconds is rejected, and errors from
  // utcoffset or isoformat pass through unchanged.
  const Row rows[] = {
      {"1000", "1970-01-01T00:00:01Z"},
      {"1000.9", "1970-01-01T00:00:01Z"},
      {"-1", "1969-12-31T23:59:59.999Z"},
      {"-1.9", "1969-12-31T23:59:59.999Z"},
      {"True", "1970-01-01T00:00:00.001Z"},
      {"float('nan')", "1970-01-01T00:00:00Z"},
      {"1e300", "+292278994-08-17T07:12:55.807Z"},
      {"-1e300", "-292275055-05-16T16:47:04.192Z"},
      {"1714564803250", "2024-05-01T12:00:03.250Z"},
      {"'2024-05-01T14:00:00+02:00'", "2024-05-01T12:00:00Z"},
      {"'2024-05-01 12:00:00Z'", "2024-05-01T12:00:00Z"},
      {"'2024-05-01t12:00:00.123456789123z'", "2024-05-01T12:00:00.123456789Z"},
      {"dt.datetime(2024, 5, 1, 14, 0, tzinfo=dt.timezone(dt.timedelta(hours=2)))", "2024-05-01T12:00:00Z"},
      {"dt.datetime(2024, 5, 1, 12, 0, 0, 500, tzinfo=dt.timezone.utc)", "2024-05-01T12:00:00.000500Z"},
      {"dt.datetime(2024, 5, 1, 0, 10, tzinfo=dt.timezone(dt.timedelta(minutes=30)))", "2024-04-30T23:40:00Z"},
      {"dt.datetime(1, 1, 1, 0, 0, tzinfo=dt.timezone(dt.timedelta(hours=23, minutes=59)))", "0000-12-31T00:01:00Z"},
      {"dt.datetime(9999, 12, 31, 23, 59, 59, 999999, tzinfo=dt.timezone(-dt.timedelta(minutes=1)))",
       "+10000-01-01T00:00:59.999999Z"},
      {"dt.datetime.fromisoformat('2025-05-12T20:28:26.123-04:00')", "2025-05-13T00:28:26.123Z"},
      // A subclass formats itself.
      {"type('D', (dt.datetime,), {'isoformat': lambda s: '2000-01-01T00:00:00Z'})(2024, 5, 1, tzinfo=dt.timezone.utc)",
       "2000-01-01T00:00:00Z"},
      // Failures.
      {"'2024-05-01'", "ValueError: invalid datetime ISO string '2024-05-01'"},
      {"'1000'", "ValueError: invalid datetime ISO string '1000'"},
      {"''", "ValueError: invalid datetime ISO string ''"},
      {"[1, 2]", "TypeError: [1, 2] cannot be converted to EpochMillis"},
      {"None", "TypeError: None cannot be converted to EpochMillis"},
      {"dt.datetime(2024, 5, 1, 14, 0)", "ValueError: invalid datetime ISO string '2024-05-01T14:00:00'"},
      {"dt.datetime(2024, 5, 1, 14, 0, tzinfo=dt.timezone(dt.timedelta(seconds=30)))",
       "ValueError: invalid datetime ISO string '2024-05-01T14:00:00+00:00:30'"},
      {"dt.datetime(2024, 5, 1, 14, 0, tzinfo=type('Tz', (dt.tzinfo,), {'utcoffset': lambda s, d: 1 / 0})())",
       "ZeroDivisionError: division by zero"},
      {"Iso(5)", "TypeError: 'int' object cannot be cast as 'str'"},
      {"Iso(RuntimeError('clock'))", "RuntimeError: clock"},
  };
  for (const auto& row : rows) {
    auto t = extract<EpochMillis>(eval(row.expr).get());
    // Successes and failures share one expected column: the RFC 3339 text on success, otherwise
    // the error chain.
    const std::string got = t.ok() ? rfc3339::format(t->timestamp()) : chain(t.error());
    EXPECT_EQ(got, row.expected) << row.expr;
    EXPECT_FALSE(PyErr_Occurred()) << row.expr;
  }
  // debug_text wraps the RFC 3339 form in EpochMillis(...).
  EXPECT_EQ(extract<EpochMillis>(eval("1714564803250").get())->debug_text(), "EpochMillis(2024-05-01T12:00:03.250Z)");
}

// The table shows the buckets. A difference of up to 10 s either way is "now", then seconds up to
// 45, "a minute" up to 90 s, and minutes up to 45. Hours, days, weeks, months and years follow.
// Past times end in "ago" and future ones start with "in".
TEST(EpochMillis, ToHumanSince) {
  // now carries half a second of nanos, so every case has a fractional difference rather than a
  // whole one.
  const rfc3339::Timestamp now{1'700'000'000, 500'000'000};
  struct Case {
    std::int64_t seconds;  // self - now
    std::uint32_t nanos;   // added to self
    const char* expected;
  };
  const Case cases[] = {
      {0, 0, "now"},
      {-10, 0, "now"},
      {10, 0, "now"},
      {-11, 0, "11 seconds ago"},
      {-11, 600'000'000, "now"},             // -10.4 s truncates toward zero
      {-12, 600'000'000, "11 seconds ago"},
      {-45, 0, "45 seconds ago"},
      {-46, 0, "a minute ago"},
      {-50, 0, "a minute ago"},
      {-90, 0, "a minute ago"},
      {-91, 0, "2 minutes ago"},
      {-2700, 0, "45 minutes ago"},
      {-2701, 0, "an hour ago"},
      {-3 * 3600, 0, "3 hours ago"},
      {2 * 3600, 0, "in 2 hours"},
      {22 * 3600 + 1, 0, "in a day"},
      {-30 * 3600, 0, "a day ago"},
      {-36 * 3600 - 1, 0, "2 days ago"},
      {-3 * 86400, 0, "3 days ago"},
      {-7 * 86400, 0, "a week ago"},
      {-8 * 86400, 0, "a week ago"},
      {-11 * 86400, 0, "2 weeks ago"},
      {-20 * 86400, 0, "2 weeks ago"},
      {-30 * 86400, 0, "a month ago"},
      {-100 * 86400, 0, "3 months ago"},
      {-400 * 86400, 0, "a year ago"},
      {-548 * 86400, 0, "2 years ago"},
      {-3650 * 86400, 0, "10 years ago"},
  };
  for (const auto& c : cases) {
    const rfc3339::Timestamp self{now.seconds + c.seconds, now.nanos};
    // For {-11, 600000000}, self has 500000000 nanos. Adding gives 1100000000, which carries to
    // 100000000 nanos and one second more, so adjusted is now - 10.4 s, which reads as "now".
    rfc3339::Timestamp adjusted = self;
    adjusted.nanos += c.nanos;
    if (adjusted.nanos >= 1'000'000'000) {
      adjusted.nanos -= 1'000'000'000;
      adjusted.seconds += 1;
    }
    EXPECT_EQ(EpochMillis(adjusted).to_human_since(now), c.expected) << c.seconds << "s +" << c.nanos << "ns";
  }
  // The extremes of the range neither overflow nor crash.
  const auto far_past = rfc3339::Timestamp::from_millis(std::numeric_limits<std::int64_t>::min());
  const auto far_future = rfc3339::Timestamp::from_millis(std::numeric_limits<std::int64_t>::max());
  // Spanning from the int64 millisecond minimum to the maximum gives about 584942417 years, with
  // no overflow in the difference.
  EXPECT_EQ(EpochMillis(far_past).to_human_since(far_future), "584942417 years ago");
}

// A None short_description reads as std::nullopt, and returns reads into an optional record whose
// fields are reached through ->.
TEST_F(PyTest, DocstringRecords) {
  auto doc = extract<Docstring>(eval("O(description='Adds.', short_description=None, "
                                     "params=[O(arg_name='x', description=None, type_name='int')], "
                                     "returns=O(description='the sum'))")
                                    .get());
  ASSERT_TRUE(doc.ok()) << chain(doc.error());
  EXPECT_EQ(doc->description, "Adds.");
  EXPECT_EQ(doc->short_description, std::nullopt);
  ASSERT_EQ(doc->params.size(), 1u);
  EXPECT_EQ(doc->params[0].arg_name, "x");
  EXPECT_EQ(doc->params[0].type_name, "int");
  ASSERT_TRUE(doc->returns.has_value());
  EXPECT_EQ(doc->returns->description, "the sum");

  auto bad = extract<Docstring>(eval("O(description=None, short_description=None, "
                                     "params=[O(arg_name=None, description=None, type_name=None)], returns=None)")
                                    .get());
  ASSERT_FALSE(bad.ok());
  // A None where a text is required fails, and the chain names each field from the outer record
  // inward, joined by " <- ".
  EXPECT_EQ(chain(bad.error()),
            "TypeError: failed to extract field Docstring.params <- "
            "TypeError: failed to extract field DocstringParam.arg_name <- "
            "TypeError: 'NoneType' object cannot be cast as 'str'");
}

}  // namespace
}  // namespace vesk::py

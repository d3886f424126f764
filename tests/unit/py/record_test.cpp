// GCC 12 warns falsely about moving variants that hold containers.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

// Declared readers: records, untagged and tagged choices, vocabularies, their error texts.
#include <fmt/ranges.h>

#include "py_fixture.hpp"
#include "score_model.hpp"

namespace vesk::py {
namespace {

using testing::chain;
using testing::PyTest;
using testing::Scalar;
using testing::Value;

// ---- a small model in the shapes the log records use ----------------------------------------

struct Score {
  // An untagged choice of Scalar, Sequence or Map, tried in that order as the error text in
  // UntaggedChoices lists them.
  Value value;
  // Optional fields take None as empty, but the attribute must still exist: a missing one fails
  // with the interpreter's AttributeError.
  std::optional<std::string> answer;
  std::optional<std::string> explanation;
  // Map<Any> keeps each value with its Python kind, so str and int entries compare as Any::Str and
  // Any::Int.
  std::optional<Map<Any>> metadata;
};
inline const auto& py_record(Score*) {
  static const auto r = record("Score", field("value", &Score::value), field("answer", &Score::answer),
                               field("explanation", &Score::explanation), field("metadata", &Score::metadata));
  return r;
}

struct ToolParams {
  Map<std::int64_t> properties;
  std::vector<std::string> required;
  bool additional_properties = false;
};
// additional_properties is read from the Python attribute additionalProperties, while its errors
// and visit_fields use the C++ name.
inline const auto& py_record(ToolParams*) {
  static const auto r = record("ToolParams", field("properties", &ToolParams::properties),
                               field("required", &ToolParams::required),
                               field("additional_properties", "additionalProperties",
                                     &ToolParams::additional_properties));
  return r;
}

// The middle field matches the Watch attribute that raises, so reading this record shows whether c
// is still read after a failure.
struct Probe {
  std::int64_t a = 0;
  std::int64_t boom = 0;
  std::int64_t c = 0;
};
inline const auto& py_record(Probe*) {
  static const auto r = record("Probe", field("a", &Probe::a), field("boom", &Probe::boom), field("c", &Probe::c));
  return r;
}

// A list of records, used to show a failing item's error nested under the list field.
struct Outer {
  std::vector<Score> scores;
};
inline const auto& py_record(Outer*) {
  static const auto r = record("Outer", field("scores", &Outer::scores));
  return r;
}

struct ContentText {
  std::string text;
  // Optional so refusal=None is accepted, but a payload without a refusal attribute fails, as
  // TaggedChoices expects.
  std::optional<bool> refusal;
};
inline const auto& py_record(ContentText*) {
  static const auto r = record("ContentText", field("text", &ContentText::text), field("refusal", &ContentText::refusal));
  return r;
}
struct ContentImage {
  std::string image;
  std::string detail;
};
inline const auto& py_record(ContentImage*) {
  static const auto r = record("ContentImage", field("image", &ContentImage::image), field("detail", &ContentImage::detail));
  return r;
}
struct Content : std::variant<ContentText, ContentImage> {
  using variant::variant;
};
// Kinds line up with the variant's alternatives by position: text selects index 0, image index 1.
// The tag is read from the attribute type as a str; a non-str tag fails with the cast error, and a
// word that matches no kind exactly, such as Text or tool-use, fails with TypeError and the given
// text.
inline const auto& py_choice(Content*) {
  static const auto c =
      tagged<Content>("Content", "type", "unknown content type", kind("text", "Text"), kind("image", "Image"));
  return c;
}

struct BaseEvent {
  std::string event_name;
  double working_start = 0;
};
// The Python attribute event fills event_name, so a tagged Event's own tag word also lands here.
inline const auto& py_record(BaseEvent*) {
  static const auto r = record("BaseEvent", field("event_name", "event", &BaseEvent::event_name),
                               field("working_start", &BaseEvent::working_start));
  return r;
}
struct ModelEvent {
  BaseEvent base;
  std::string model;
  std::optional<std::uint64_t> retries;
};
// A plain record passes its own fields' errors on without the field wrapper, while the nested base
// record still wraps its errors with BaseEvent field names.
inline const auto& py_record(ModelEvent*) {
  static const auto r = plain_record("ModelEvent", self_field("base", &ModelEvent::base),
                                     field("model", &ModelEvent::model), field("retries", &ModelEvent::retries));
  return r;
}
// Two kinds with the same payload, told apart only by the word.
struct Event : std::variant<ModelEvent, BaseEvent, BaseEvent> {
  using variant::variant;
};
// Kinds map to variant indexes by position, so info selects index 1 and step index 2 although both
// hold a BaseEvent; std::get by type would be ambiguous, so the tests use indexes.
inline const auto& py_choice(Event*) {
  static const auto c = tagged<Event>("Event", "event", "unknown event", kind("model", "Model"),
                                      kind("info", "Info"), kind("step", "Step"));
  return c;
}

enum class StopReason { Stop, MaxTokens };
inline const auto& py_vocabulary(StopReason*) {
  // StopReason failures are TypeError while the Status vocabulary below fails with ValueError;
  // both quote the rejected text.
  static constexpr auto v = vocabulary<StopReason>(Exc::TypeError, "unknown stop reason",
                                                    word(StopReason::Stop, "stop", "Stop"),
                                                    word(StopReason::MaxTokens, "max_tokens", "MaxTokens"));
  return v;
}
enum class Status { Started, Success };
inline const auto& py_vocabulary(Status*) {
  static constexpr auto v = vocabulary<Status>(Exc::ValueError, "unknown eval status",
                                                word(Status::Started, "started", "Started"),
                                                word(Status::Success, "success", "Success"));
  return v;
}
struct Choice {
  StopReason stop_reason = StopReason::Stop;
};
// Used to show a vocabulary failure wrapped as the cause of the field error.
inline const auto& py_record(Choice*) {
  static const auto r = record("Choice", field("stop_reason", &Choice::stop_reason));
  return r;
}

// Takes the text after the last underscore up to the first dot following it: for
// x_arith_Xy12.eval.deleted the last underscore precedes Xy12 and the next dot follows it, giving
// Xy12. With no underscore, or none followed by a dot, it fails with ValueError; a non-str fails
// at to_string first.
Result<std::string> log_id_from_name(PyObject* o) {
  const std::string name = VESK_TRY(to_string(o));
  const auto underscore = name.rfind('_');
  // npos is carried through when there is no underscore, so the single check below covers both
  // failures.
  const auto dot = underscore == std::string::npos ? underscore : name.find('.', underscore);
  if (dot == std::string::npos) return new_error(Exc::ValueError, fmt::format("cannot get log ID from name '{}'", name));
  // The length dot - underscore - 1 leaves out both the underscore and the dot.
  return name.substr(underscore + 1, dot - underscore - 1);
}
struct LogInfo {
  std::string name;
  std::string log_id;
};
inline const auto& py_record(LogInfo*) {
  // log_id reads the same name attribute and converts it with log_id_from_name; since name is
  // declared first, a non-str name fails at LogInfo.name before the converter runs.
  static const auto r = record("LogInfo", field("name", &LogInfo::name),
                               field("log_id", "name", &LogInfo::log_id, log_id_from_name));
  return r;
}

// A compact rendering of the model, for comparing whole results in tables.
std::string show(const Scalar& s) {
  // Strings use fmt's debug form, which quotes and escapes them; doubles use the shortest form, so
  // 1.0 shows as Float(1).
  return std::visit(
      [](const auto& v) -> std::string {
        using V = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<V, std::string>) return fmt::format("String({:?})", v);
        if constexpr (std::is_same_v<V, std::int64_t>) return fmt::format("Int({})", v);
        if constexpr (std::is_same_v<V, double>) return fmt::format("Float({})", v);
        if constexpr (std::is_same_v<V, bool>) return fmt::format("Bool({})", v);
      },
      static_cast<const Scalar::variant&>(s));
}
// Alternative 0 is Scalar and 1 Sequence; anything else is taken as the Map at index 2, whose
// entries are sorted as text so the output does not depend on the map's iteration order.
std::string show(const Value& v) {
  if (auto* s = std::get_if<0>(&v)) return "Scalar(" + show(*s) + ")";
  std::vector<std::string> parts;
  if (auto* l = std::get_if<1>(&v)) {
    for (const auto& s : *l) parts.push_back(show(s));
    return fmt::format("Sequence([{}])", fmt::join(parts, ", "));
  }
  for (const auto& [k, s] : std::get<2>(v)) parts.push_back(fmt::format("{:?}: {}", k, show(s)));
  std::sort(parts.begin(), parts.end());
  return fmt::format("Map({{{}}})", fmt::join(parts, ", "));
}

struct Row {
  const char* expr;
  const char* expected;
};

TEST_F(PyTest, RecordReadsDeclaredFields) {
  auto score = extract<Score>(eval("O(value=0.5, answer='A', explanation=None, metadata={'k': 'v', 'n': 2})").get());
  ASSERT_TRUE(score.ok()) << chain(score.error());
  EXPECT_EQ(show(score->value), "Scalar(Float(0.5))");
  EXPECT_EQ(score->answer, "A");
  EXPECT_EQ(score->explanation, std::nullopt);
  ASSERT_TRUE(score->metadata.has_value());
  EXPECT_EQ(score->metadata->at("k"), Any{Any::Str{"v"}});
  EXPECT_EQ(score->metadata->at("n"), Any{Any::Int{2}});

  // required comes from a tuple, which the list reader accepts like a list.
  auto params = extract<ToolParams>(eval("O(properties={'a': 1}, required=('a',), additionalProperties=True)").get());
  ASSERT_TRUE(params.ok()) << chain(params.error());
  EXPECT_EQ(params->required, std::vector<std::string>{"a"});
  EXPECT_TRUE(params->additional_properties);

  auto info = extract<LogInfo>(eval("O(name='logs/2025-01-01T10-00-00+00-00_arith_Xy12.eval.deleted')").get());
  ASSERT_TRUE(info.ok()) << chain(info.error());
  EXPECT_EQ(info->log_id, "Xy12");
}

TEST_F(PyTest, RecordErrors) {
  // Expected texts are cause chains joined by arrows, the outer field error first and then its
  // cause.
  const Row rows[] = {
      // A missing attribute is the interpreter's error, even for an optional field.
      {"O(value=1, answer=None, explanation=None)", "AttributeError: 'O' object has no attribute 'metadata'"},
      {"O(value=1, answer=5, explanation=None, metadata=None)",
       "TypeError: failed to extract field Score.answer <- TypeError: 'int' object cannot be cast as 'str'"},
      {"O(value=1, answer=None, explanation=None, metadata={1: 2})",
       "TypeError: failed to extract field Score.metadata <- TypeError: 'int' object cannot be cast as 'str'"},
      // The field error names the field, not the Python attribute.
      {"O(properties={}, required=[], additionalProperties=None)",
       "TypeError: failed to extract field ToolParams.additional_properties <- "
       "TypeError: 'NoneType' object cannot be cast as 'bool'"},
      {"O(properties={}, required=[], additionalProperties=0)",
       "TypeError: failed to extract field ToolParams.additional_properties <- "
       "TypeError: 'int' object cannot be cast as 'bool'"},
      {"O(properties={}, required='a', additionalProperties=False)",
       "TypeError: failed to extract field ToolParams.required <- TypeError: 'str' object cannot be extracted as a "
       "list"},
      // Causes nest through records and lists; a failing item is not named by its index.
      {"O(scores=[O(value=1, answer=None, explanation=None, metadata=None), "
       "O(value=1, answer=[], explanation=None, metadata=None)])",
       "TypeError: failed to extract field Outer.scores <- TypeError: failed to extract field Score.answer <- "
       "TypeError: 'list' object cannot be cast as 'str'"},
      {"O(name='noid.eval')",
       "TypeError: failed to extract field LogInfo.log_id <- ValueError: cannot get log ID from name 'noid.eval'"},
      {"O(name=3)", "TypeError: failed to extract field LogInfo.name <- TypeError: 'int' object cannot be cast as 'str'"},
  };
  // The target type is chosen from the expression's prefix; every other row reads a Score.
  for (const auto& row : rows) {
    Object o = eval(row.expr);
    // Every branch below overwrites this, storing failures as successful results that hold the
    // chain text, so dereferencing got is always valid.
    Result<std::string> got = Error::general("unread");
    if (std::string_view(row.expr).starts_with("O(scores")) {
      auto r = extract<Outer>(o.get());
      got = r.ok() ? Result<std::string>("ok") : Result<std::string>(chain(r.error()));
    } else if (std::string_view(row.expr).starts_with("O(properties")) {
      auto r = extract<ToolParams>(o.get());
      got = r.ok() ? Result<std::string>("ok") : Result<std::string>(chain(r.error()));
    } else if (std::string_view(row.expr).starts_with("O(name")) {
      auto r = extract<LogInfo>(o.get());
      got = r.ok() ? Result<std::string>("ok") : Result<std::string>(chain(r.error()));
    } else {
      auto r = extract<Score>(o.get());
      got = r.ok() ? Result<std::string>("ok") : Result<std::string>(chain(r.error()));
    }
    EXPECT_EQ(*got, row.expected) << row.expr;
  }
}

struct Nested {
  std::vector<std::vector<std::string>> rows;
  Map<std::int64_t> counts;
};
inline const auto& py_record(Nested*) {
  static const auto r = record("Nested", field("rows", &Nested::rows), field("counts", &Nested::counts));
  return r;
}

template <class T>
std::string reason_of(PyObject* o) {
  // error_text gives a one-line reason with the value's location, unlike chain, which lists the
  // cause chain.
  auto r = extract<T>(o);
  return r.ok() ? "ok" : error_text(r.error());
}

// The one-line reason names the failure first, then where it sits: fields, item indexes and
// entry keys on the way in, and the bad value itself when it is a plain one.
TEST_F(PyTest, ReasonNamesWhereTheValueSits) {
  struct Case {
    std::string (*read)(PyObject*);
    const char* expr;
    std::string reason;
  };
  // Locations join record fields with dots, list items with [index] and map entries with the key's
  // repr, with an arrow between nested records; a plain bad value follows =. The 100-character
  // string is cut to its opening quote, 59 x's and an ellipsis, and a missing attribute has no
  // location.
  const Case cases[] = {
      {reason_of<Score>, "O(value=1, answer=5, explanation=None, metadata=None)",
       "TypeError: 'int' object cannot be cast as 'str' at Score.answer = 5"},
      {reason_of<Outer>,
       "O(scores=[O(value=1, answer=None, explanation=None, metadata=None), "
       "O(value=1, answer=[], explanation=None, metadata=None)])",
       "TypeError: 'list' object cannot be cast as 'str' at Outer.scores[1] → Score.answer"},
      {reason_of<Nested>, "O(rows=[['a'], ['b', 3]], counts={})",
       "TypeError: 'int' object cannot be cast as 'str' at Nested.rows[1][1] = 3"},
      {reason_of<Nested>, "O(rows=[], counts={'a': 1, 'k\\n': None})",
       "TypeError: 'NoneType' object cannot be interpreted as an integer at Nested.counts['k\\n'] = None"},
      {reason_of<Nested>, "O(rows=[], counts={'k': 'x' * 100})",
       "TypeError: 'str' object cannot be interpreted as an integer at Nested.counts['k'] = '" +
           std::string(59, 'x') + "…"},
      {reason_of<Score>, "O(value=1, answer=None, explanation=None)",
       "AttributeError: 'O' object has no attribute 'metadata'"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.read(eval(c.expr).get()), c.reason) << c.expr;
  // An error made directly, not while reading a value, has no location suffix.
  EXPECT_EQ(error_text(new_error(Exc::ValueError, "plain")), "ValueError: plain");
}

TEST_F(PyTest, ReadingStopsAtFirstFailure) {
  // A raising property is passed on unchanged, and later attributes are never touched.
  run("touched.clear()");
  // Watch appends each attribute name it is asked for to touched, so that list shows the reading
  // order.
  auto r = extract<Probe>(eval("Watch(a=1, c=2)").get());
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(chain(r.error()), "RuntimeError: property failed");
  // c is never read after boom raises, and the RuntimeError comes back unchanged without a field
  // wrapper.
  EXPECT_EQ(object_text(eval("touched").get()), "['a', 'boom']");

  run("touched.clear()");
  auto s = extract<Score>(eval("Watch(value=None, answer='x', explanation=None, metadata=None)").get());
  ASSERT_FALSE(s.ok());
  // None fails every alternative of Value, so the record stops at value and never asks for answer.
  EXPECT_EQ(object_text(eval("touched").get()), "['value']");
}

TEST_F(PyTest, UntaggedChoices) {
  // This FakeNumpyBool takes no argument and is always true; it must read as Bool, not Int.
  run("class FakeNumpyBool:\n    __module__ = 'numpy'\n    def __bool__(self): return True\n"
      "FakeNumpyBool.__name__ = 'bool_'\n");
  // True is a Python int yet reads as Bool, Idx() reads as Int through __index__, and tuples read
  // as sequences.
  const Row rows[] = {
      {"True", "Scalar(Bool(true))"},
      {"1", "Scalar(Int(1))"},
      {"1.0", "Scalar(Float(1))"},
      {"'C'", "Scalar(String(\"C\"))"},
      {"Idx()", "Scalar(Int(7))"},
      {"FakeNumpyBool()", "Scalar(Bool(true))"},
      {"[1, 0.5, 'x']", "Sequence([Int(1), Float(0.5), String(\"x\")])"},
      {"(1, False)", "Sequence([Int(1), Bool(false)])"},
      {"[]", "Sequence([])"},
      {"{'a': 1, 'b': 'y'}", "Map({\"a\": Int(1), \"b\": String(\"y\")})"},
  };
  for (const auto& row : rows) {
    auto v = extract<Value>(eval(row.expr).get());
    ASSERT_TRUE(v.ok()) << row.expr << ": " << chain(v.error());
    EXPECT_EQ(show(*v), row.expected) << row.expr;
  }

  // Every alternative failing names each one, in order, with its whole cause chain.
  auto none = extract<Value>(eval("None").get());
  ASSERT_FALSE(none.ok());
  EXPECT_EQ(chain(none.error()),
            "TypeError: failed to extract enum Value ('Scalar | Sequence | Map')\n"
            "- variant Scalar (Scalar): TypeError: failed to extract field Value::Scalar.0, caused by "
            "TypeError: failed to extract enum Scalar ('String | Int | Float | Bool')\n"
            "- variant String (String): TypeError: failed to extract field Scalar::String.0, caused by "
            "TypeError: 'NoneType' object cannot be cast as 'str'\n"
            "- variant Int (Int): TypeError: failed to extract field Scalar::Int.0, caused by "
            "TypeError: 'NoneType' object cannot be interpreted as an integer\n"
            "- variant Float (Float): TypeError: failed to extract field Scalar::Float.0, caused by "
            "TypeError: must be real number, not NoneType\n"
            "- variant Bool (Bool): TypeError: failed to extract field Scalar::Bool.0, caused by "
            "TypeError: 'NoneType' object cannot be cast as 'bool'\n"
            "- variant Sequence (Sequence): TypeError: failed to extract field Value::Sequence.0, caused by "
            "TypeError: 'NoneType' object cannot be cast as 'Sequence'\n"
            "- variant Map (Map): TypeError: failed to extract field Value::Map.0, caused by "
            "TypeError: 'NoneType' object cannot be cast as 'dict'");

  // Inside a record the choice error is the cause of the field error.
  for (const char* bad : {"[[1]]", "{'a': [1]}", "{1: 2}"}) {
    // Nested lists and maps holding lists fail because items must be scalars, and {1: 2} fails on
    // its non-str key; in each case the choice error is the cause of Score.value.
    auto s = extract<Score>(eval(fmt::format("O(value={}, answer=None, explanation=None, metadata=None)", bad)).get());
    ASSERT_FALSE(s.ok()) << bad;
    EXPECT_TRUE(chain(s.error()).starts_with(
        "TypeError: failed to extract field Score.value <- TypeError: failed to extract enum Value"))
        << chain(s.error());
  }
}

TEST_F(PyTest, TaggedChoices) {
  auto text = extract<Content>(eval("O(type='text', text='hi', refusal=None)").get());
  ASSERT_TRUE(text.ok()) << chain(text.error());
  EXPECT_EQ(std::get<0>(*text).text, "hi");
  auto image = extract<Content>(eval("O(type='image', image='i.png', detail='auto')").get());
  ASSERT_TRUE(image.ok()) << chain(image.error());
  EXPECT_EQ(std::get<1>(*image).detail, "auto");

  // Kinds that share a payload type are kept apart by the word.
  auto step = extract<Event>(eval("O(event='step', working_start=1.5)").get());
  ASSERT_TRUE(step.ok()) << chain(step.error());
  // step selects the third alternative, index 2, though info carries the same payload type.
  EXPECT_EQ(step->index(), 2u);

  // Tags match case-sensitively, a non-str tag fails as a cast, a missing tag attribute is the
  // AttributeError, and payload errors come back without a wrapper from the choice.
  const Row errors[] = {
      {"O(type='Text', text='hi', refusal=None)", "TypeError: unknown content type 'Text'"},
      {"O(type='tool-use')", "TypeError: unknown content type 'tool-use'"},
      {"O(type=1)", "TypeError: 'int' object cannot be cast as 'str'"},
      {"O(text='hi')", "AttributeError: 'O' object has no attribute 'type'"},
      // The payload's own error, unchanged.
      {"O(type='text', text='hi')", "AttributeError: 'O' object has no attribute 'refusal'"},
      {"O(type='image', image='i.png', detail=None)",
       "TypeError: failed to extract field ContentImage.detail <- TypeError: 'NoneType' object cannot be cast as "
       "'str'"},
  };
  for (const auto& row : errors) {
    auto r = extract<Content>(eval(row.expr).get());
    ASSERT_FALSE(r.ok()) << row.expr;
    EXPECT_EQ(chain(r.error()), row.expected) << row.expr;
  }
}

TEST_F(PyTest, PlainRecordsPassErrorsOn) {
  // The event attribute serves as the tag and also fills base.event_name; the int working_start
  // reads as 2.0.
  auto ok = extract<Event>(eval("O(event='model', working_start=2, model='m', retries=None)").get());
  ASSERT_TRUE(ok.ok()) << chain(ok.error());
  const auto& model = std::get<0>(*ok);
  EXPECT_EQ(model.base.event_name, "model");
  EXPECT_EQ(model.base.working_start, 2.0);
  EXPECT_EQ(model.retries, std::nullopt);

  // Only working_start, which belongs to the nested base record, is wrapped with a field name;
  // model and retries are ModelEvent's own fields and pass their errors on bare. The tag is
  // matched exactly, so a trailing space fails.
  const Row errors[] = {
      {"O(event='model', working_start=None, model='m', retries=None)",
       "TypeError: failed to extract field BaseEvent.working_start <- TypeError: must be real number, not "
       "NoneType"},
      {"O(event='model', working_start=1, model='m', retries=-1)",
       "OverflowError: can't convert negative int to unsigned"},
      {"O(event='model', working_start=1, model=None, retries=None)",
       "TypeError: 'NoneType' object cannot be cast as 'str'"},
      {"O(event='model ', working_start=1)", "TypeError: unknown event 'model '"},
  };
  for (const auto& row : errors) {
    auto r = extract<Event>(eval(row.expr).get());
    ASSERT_FALSE(r.ok()) << row.expr;
    EXPECT_EQ(chain(r.error()), row.expected) << row.expr;
  }
  // The base reads `event` as `event_name`; a wrong type names the field.
  auto base = extract<BaseEvent>(eval("O(event=1, working_start=1)").get());
  ASSERT_FALSE(base.ok());
  EXPECT_EQ(chain(base.error()),
            "TypeError: failed to extract field BaseEvent.event_name <- TypeError: 'int' object cannot be cast as 'str'");
}

TEST_F(PyTest, Vocabularies) {
  // Words match exactly, so the display name Stop and a padded word are rejected; name_of gives
  // the display name and word_of the Python word.
  const Row rows[] = {
      {"'stop'", "ok Stop stop"},
      {"'max_tokens'", "ok MaxTokens max_tokens"},
      {"'Stop'", "TypeError: unknown stop reason 'Stop'"},
      {"'stop '", "TypeError: unknown stop reason 'stop '"},
      {"1", "TypeError: 'int' object cannot be cast as 'str'"},
  };
  for (const auto& row : rows) {
    auto r = extract<StopReason>(eval(row.expr).get());
    const std::string got =
        r.ok() ? fmt::format("ok {} {}", name_of(*r), word_of(*r)) : chain(r.error());
    EXPECT_EQ(got, row.expected) << row.expr;
  }
  // Success is the display name, not the word, so it fails with Status's ValueError.
  auto status = extract<Status>(eval("'Success'").get());
  ASSERT_FALSE(status.ok());
  EXPECT_EQ(chain(status.error()), "ValueError: unknown eval status 'Success'");

  auto choice = extract<Choice>(eval("O(stop_reason='content')").get());
  ASSERT_FALSE(choice.ok());
  EXPECT_EQ(chain(choice.error()),
            "TypeError: failed to extract field Choice.stop_reason <- TypeError: unknown stop reason 'content'");
}

TEST_F(PyTest, DeclarationsDriveVisiting) {
  ToolParams p{{{"a", 1}}, {"a"}, true};
  std::vector<std::string> names;
  // Fields are visited in declaration order under their C++ names, so additionalProperties appears
  // as additional_properties.
  visit_fields(p, [&](std::string_view name, const auto&) { names.emplace_back(name); });
  EXPECT_EQ(names, (std::vector<std::string>{"properties", "required", "additional_properties"}));
  EXPECT_EQ(declared_name<ToolParams>(), "ToolParams");
  EXPECT_EQ(declared_name<Value>(), "Value");

  std::string kind_name;
  // visit_choice passes the display name of the active kind, found by index: index 2 gives Step
  // although index 1 holds the same payload type.
  visit_choice(Event(std::in_place_index<2>, BaseEvent{"step", 0}),
               [&](std::string_view name, const auto&) { kind_name = name; });
  EXPECT_EQ(kind_name, "Step");
  // An empty Sequence still reports its kind name.
  visit_choice(Value(std::in_place_index<1>), [&](std::string_view name, const auto&) { kind_name = name; });
  EXPECT_EQ(kind_name, "Sequence");
}

}  // namespace
}  // namespace vesk::py

// Debug text driven by the same declarations that read the types.
#include "py_fixture.hpp"
#include "score_model.hpp"

namespace vesk::py {
namespace {

using testing::PyTest;
using testing::Scalar;
using testing::Value;

// Debug text uses the C++ field names; an empty optional shows as None, a set one as Some(...),
// and a vector as a bracketed list.
struct R {
  std::optional<std::string> a;
  std::vector<std::int64_t> b;
};
inline const auto& py_record(R*) {
  static const auto r = record("R", field("a", &R::a), field("b", &R::b));
  return r;
}

enum class Op { Remove, Add };
// Debug text of a vocabulary value is its display name, Add, not the Python word add.
inline const auto& py_vocabulary(Op*) {
  static constexpr auto v =
      vocabulary<Op>(Exc::TypeError, "unknown JSON change op", word(Op::Remove, "remove", "Remove"), word(Op::Add, "add", "Add"));
  return v;
}

struct Base {
  std::string event_name;
  std::optional<std::string> uuid;
  EpochMillis timestamp;
  std::optional<Map<Any>> metadata;
};
// event_name is read from the Python attribute event, but debug text still labels it event_name,
// as the expected string shows.
inline const auto& py_record(Base*) {
  static const auto r = record("BaseEvent", field("event_name", "event", &Base::event_name), field("uuid", &Base::uuid),
                               field("timestamp", &Base::timestamp), field("metadata", &Base::metadata));
  return r;
}
struct Info {
  Base base;
  Op op = Op::Add;
};
// self_field makes the base show as a nested BaseEvent block under the label base in both compact
// and pretty text.
inline const auto& py_record(Info*) {
  static const auto r = plain_record("InfoEvent", self_field("base", &Info::base), field("op", &Info::op));
  return r;
}

TEST(PyDebugText, FollowsTheDeclarations) {
  EXPECT_EQ(debug::compact(R{}), "R { a: None, b: [] }");
  EXPECT_EQ(debug::compact(R{"x", {1, 2}}), "R { a: Some(\"x\"), b: [1, 2] }");

  EXPECT_EQ(debug::compact(Value(Scalar(std::int64_t{3}))), "Scalar(Int(3))");
  EXPECT_EQ(debug::compact(Value(std::vector<Scalar>{Scalar(std::int64_t{1}), Scalar(0.5), Scalar(std::string("x"))})),
            "Sequence([Int(1), Float(0.5), String(\"x\")])");
  EXPECT_EQ(debug::compact(Value(Map<Scalar>{{"accuracy", Scalar(1.0)}})), "Map({\"accuracy\": Float(1.0)})");
  EXPECT_EQ(debug::compact(Value(std::vector<Scalar>{})), "Sequence([])");
  EXPECT_EQ(debug::compact(Op::Add), "Add");

  EXPECT_EQ(debug::compact(Any{Any::Str{"a\"b"}}), "Str(\"a\\\"b\")");
  EXPECT_EQ(debug::compact(Any{Any::Int{42}}), "Int(42)");
  EXPECT_EQ(debug::compact(Any{Any::Float{3.0}}), "Float(3.0)");
  EXPECT_EQ(debug::compact(Any{Any::Other{"None"}}), "Other(\"None\")");

  // The timestamp is built from epoch milliseconds and shows as RFC 3339 text in UTC with its
  // millisecond part; metadata left empty shows as None.
  const Info info{{"info", "u1", EpochMillis(rfc3339::Timestamp::from_millis(1714564803250)), std::nullopt}, Op::Remove};
  EXPECT_EQ(debug::compact(info),
            "InfoEvent { base: BaseEvent { event_name: \"info\", uuid: Some(\"u1\"), "
            "timestamp: EpochMillis(2024-05-01T12:00:03.250Z), metadata: None }, op: Remove }");
  // Pretty text indents four spaces per level, ends every field with a comma, and opens a wrapper
  // such as Some or EpochMillis onto its own lines.
  EXPECT_EQ(debug::pretty(info),
            "InfoEvent {\n"
            "    base: BaseEvent {\n"
            "        event_name: \"info\",\n"
            "        uuid: Some(\n"
            "            \"u1\",\n"
            "        ),\n"
            "        timestamp: EpochMillis(\n"
            "            2024-05-01T12:00:03.250Z,\n"
            "        ),\n"
            "        metadata: None,\n"
            "    },\n"
            "    op: Remove,\n"
            "}");
}

// Fields that hold interpreter objects keep them; their debug text is the object's repr, while the
// Map's keys are quoted as C++ strings.
struct Kept {
  Dict attribs;
  Map<Object> response;
};
inline const auto& py_record(Kept*) {
  static const auto r = record("Kept", field("attribs", &Kept::attribs), field("response", &Kept::response));
  return r;
}

TEST_F(PyTest, KeptObjectsShowTheirRepr) {
  // O turns its keyword arguments into attributes, so the record reads attribs and response
  // straight from them.
  auto kept = extract<Kept>(eval("O(attribs={'description': 'd'}, response={'r': [1, 'x']})").get());
  ASSERT_TRUE(kept.ok()) << testing::chain(kept.error());
  EXPECT_EQ(debug::compact(*kept), "Kept { attribs: {'description': 'd'}, response: {\"r\": [1, 'x']} }");
}

}  // namespace
}  // namespace vesk::py

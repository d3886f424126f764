// GCC 12 warns falsely about moving variants that hold containers.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

// The log records read from small Python objects: each vocabulary's unknown word, each choice's
// order of alternatives, and the chain of field errors of a malformed object.
#include <string>

#include "inspect/dataset/sample.hpp"
#include "inspect/event/event.hpp"
#include "inspect/json/json.hpp"
#include "inspect/log/eval_log.hpp"
#include "inspect/model/model_output.hpp"
#include "inspect/scorer/score.hpp"
#include "inspect/tool/tool.hpp"

#include "../py/py_fixture.hpp"

namespace vesk::inspect {
namespace {

using py::testing::chain;
using py::testing::PyTest;

// Python helpers that are run before each test so that row expressions can build records by
// keyword. base puts the event name first, so base('Model') yields a bad event type, and its extra
// keywords override or add attributes. dataset, spec and log fill each field that a well-formed
// record reads with a default, so a row changes only the field it tests. For example,
// log(status='Success') differs from a valid log only in its status. ts gives every record the
// same fixed timestamp, which the expected dumps repeat.
constexpr const char* kObjects = R"PY(
def ts():
    return "2024-05-01T12:00:00Z"

def base(event="info", **kw):
    d = dict(event=event, uuid=None, span_id=None, timestamp=ts(), working_start=0.5, metadata=None, pending=None)
    d.update(kw)
    return O(**d)

def text(t="hi"):
    return O(type="text", text=t, refusal=None)

def image():
    return O(type="image", image="data:x", detail="auto")

def definition(name="accuracy"):
    return O(name=name, options=None)

def dataset(**kw):
    d = dict(name=None, location=None, samples=None, sample_ids=None, shuffled=None)
    d.update(kw)
    return O(**d)

def spec(**kw):
    d = dict(eval_set_id=None, eval_id="e", run_id="r", created=ts(), task="t", task_id="i", task_version=0,
             task_file=None, task_display_name=None, task_registry_name=None, task_attribs={}, task_args={},
             task_args_passed={}, solver=None, solver_args=None, tags=None, dataset=dataset(), model="m",
             model_base_url=None, model_args={}, revision=None, packages={}, metadata=None, scorers=None,
             metrics=None)
    d.update(kw)
    return O(**d)

def log(**kw):
    d = dict(version=2, status="success", eval=spec(), plan=O(name="plan", steps=[], finish=None), results=None,
             stats=O(started_at=ts(), completed_at=ts(), model_usage={}), error=None, samples=None,
             reductions=None, location="x.eval")
    d.update(kw)
    return O(**d)
)PY";

// Turns one extraction into a single comparable string: "ok: " plus the compact debug dump, or
// "err: " plus the chained error text. This lets successes and failures of every record type share
// one table.
template <class T>
std::string read_as(PyObject* o) {
  auto r = py::extract<T>(o);
  if (r.ok()) return "ok: " + debug::compact(*r);
  return "err: " + chain(r.error());
}

// One table row: a label for the trace, the reader to apply, a Python expression and the exact
// string expected back.
struct Case {
  const char* what;
  // Points at one read_as instantiation, which lets rows of different record types sit in the same
  // array.
  std::string (*read)(PyObject*);
  // Evaluated with the kObjects helpers in scope. Spreading base('tool').__dict__ merges an
  // event's common attributes into a wider object, so event rows spell out only their own fields.
  const char* expr;
  // A field failure reads "failed to extract field Type.field <- cause", nesting outward from the
  // outermost record, so the first field named is the top one. A value that fits no alternative
  // lists each alternative's failure on its own "- variant" line, in the order tried. When an
  // alternative is itself a choice, as Scalar is inside Value, its lines follow in place.
  const char* expected;
};

// The order of alternatives decides ambiguous input. Scalar reads True as Bool, although its error
// lists Bool last. SampleId, ToolResult and MetricVal have no Bool alternative and read True as
// Int 1. 2**63 overflows Int and falls back to Float for both JSON values and metric values.
// ToolResult accepts a single content part or a list of parts, but not a list of bare strings. A
// JSON map with a non-string key fails as a whole, and the message quotes the full value.
const Case kCases[] = {
    // ---- unknown words ----
    {"json change op", read_as<json::JsonChangeOp>, "'Add'", "err: TypeError: unknown JSON change op 'Add'"},
    {"stop reason", read_as<model::StopReason>, "'Stop'", "err: TypeError: unknown stop reason 'Stop'"},
    {"sandbox action", read_as<event::SandboxAction>, "'EXEC'", "err: TypeError: unknown sandbox action type 'EXEC'"},
    {"cache type", read_as<event::CacheType>, "'Read'", "err: TypeError: unknown cache type 'Read'"},
    {"tool choice", read_as<event::ToolChoice>, "'None'", "err: TypeError: unknown tool choice 'None'"},
    {"tool choice not text", read_as<event::ToolChoice>, "O()", "err: TypeError: 'O' object cannot be cast as 'str'"},
    {"eval status", read_as<log::EvalStatus>, "'cancelled '", "err: ValueError: unknown eval status 'cancelled '"},
    {"content type", read_as<model::Content>, "O(type='Text', text='x', refusal=None)", "err: TypeError: unknown content type 'Text'"},
    {"message role", read_as<model::ChatMessage>, "O(role='System', id=None, content='', source=None, metadata=None)", "err: TypeError: unknown chat message role 'System'"},
    {"event kind", read_as<event::Event>, "base('Model')", "err: TypeError: unknown event type 'Model'"},
    {"status in a log", read_as<log::EvalLog>, "log(status='Success')",
     "err: TypeError: failed to extract field EvalLog.status <- ValueError: unknown eval status 'Success'"},
    {"status not text", read_as<log::EvalLog>, "log(status=1)",
     "err: TypeError: failed to extract field EvalLog.status <- TypeError: 'int' object cannot be cast as 'str'"},
    // ---- order of alternatives ----
    {"scalar bool", read_as<scorer::Value>, "True", "ok: Scalar(Bool(true))"},
    {"scalar int", read_as<scorer::Value>, "1", "ok: Scalar(Int(1))"},
    {"scalar float", read_as<scorer::Value>, "1.0", "ok: Scalar(Float(1.0))"},
    {"sequence", read_as<scorer::Value>, "(1, 0.5, 'x')", "ok: Sequence([Int(1), Float(0.5), String(\"x\")])"},
    {"map", read_as<scorer::Value>, "{'a': 1}", "ok: Map({\"a\": Int(1)})"},
    {"no value", read_as<scorer::Value>, "None",
     "err: TypeError: failed to extract enum Value ('Scalar | Sequence | Map')\n"
     "- variant Scalar (Scalar): TypeError: failed to extract field Value::Scalar.0, caused by TypeError: failed to extract enum Scalar ('String | Int | Float | Bool')\n"
     "- variant String (String): TypeError: failed to extract field Scalar::String.0, caused by TypeError: 'NoneType' object cannot be cast as 'str'\n"
     "- variant Int (Int): TypeError: failed to extract field Scalar::Int.0, caused by TypeError: 'NoneType' object cannot be interpreted as an integer\n"
     "- variant Float (Float): TypeError: failed to extract field Scalar::Float.0, caused by TypeError: must be real number, not NoneType\n"
     "- variant Bool (Bool): TypeError: failed to extract field Scalar::Bool.0, caused by TypeError: 'NoneType' object cannot be cast as 'bool'\n"
     "- variant Sequence (Sequence): TypeError: failed to extract field Value::Sequence.0, caused by TypeError: 'NoneType' object cannot be cast as 'Sequence'\n"
     "- variant Map (Map): TypeError: failed to extract field Value::Map.0, caused by TypeError: 'NoneType' object cannot be cast as 'dict'"},
    {"json", read_as<json::JsonValue>, "[None, True, 'x', 2**63, 0.5, {'a': (1,)}]",
     "ok: List([None, Bool(true), String(\"x\"), Float(9.223372036854776e18), Float(0.5), Map({\"a\": List([Int(1)])})])"},
    {"json bad key", read_as<json::JsonValue>, "[{1: 2}]", "err: TypeError: invalid JSON value '[{1: 2}]'"},
    {"content string", read_as<model::ChatMessageContent>, "''", "ok: String(\"\")"},
    {"content list", read_as<model::ChatMessageContent>, "[text(), image()]",
     "ok: ContentList([Text(ContentText { text: \"hi\", refusal: None }), Image(ContentImage { image: \"data:x\", detail: \"auto\" })])"},
    {"content none", read_as<model::ChatMessageContent>, "None",
     "err: TypeError: failed to extract enum ChatMessageContent ('String | ContentList')\n"
     "- variant String (String): TypeError: failed to extract field ChatMessageContent::String.0, caused by TypeError: 'NoneType' object cannot be cast as 'str'\n"
     "- variant ContentList (ContentList): TypeError: failed to extract field ChatMessageContent::ContentList.0, caused by TypeError: 'NoneType' object cannot be cast as 'Sequence'"},
    {"input list", read_as<log::SampleInput>, "()", "ok: ChatMessageList([])"},
    {"input none", read_as<log::SampleInput>, "None",
     "err: TypeError: failed to extract enum SampleInput ('String | ChatMessageList')\n"
     "- variant String (String): TypeError: failed to extract field SampleInput::String.0, caused by TypeError: 'NoneType' object cannot be cast as 'str'\n"
     "- variant ChatMessageList (ChatMessageList): TypeError: failed to extract field SampleInput::ChatMessageList.0, caused by TypeError: 'NoneType' object cannot be cast as 'Sequence'"},
    {"target list", read_as<log::Target>, "['a', 'b']", "ok: List([\"a\", \"b\"])"},
    {"target bad item", read_as<log::Target>, "[1]",
     "err: TypeError: failed to extract enum Target ('String | List')\n"
     "- variant String (String): TypeError: failed to extract field Target::String.0, caused by TypeError: 'list' object cannot be cast as 'str'\n"
     "- variant List (List): TypeError: failed to extract field Target::List.0, caused by TypeError: 'int' object cannot be cast as 'str'"},
    {"id int", read_as<log::SampleId>, "True", "ok: Int(1)"},
    {"id text", read_as<log::SampleId>, "'5'", "ok: Str(\"5\")"},
    {"id too large", read_as<log::SampleId>, "2147483648",
     "err: TypeError: failed to extract enum SampleId ('Int | Str')\n"
     "- variant Int (Int): TypeError: failed to extract field SampleId::Int.0, caused by OverflowError: out of range integral type conversion attempted\n"
     "- variant Str (Str): TypeError: failed to extract field SampleId::Str.0, caused by TypeError: 'int' object cannot be cast as 'str'"},
    {"tool result text", read_as<event::ToolResult>, "'42'", "ok: String(\"42\")"},
    {"tool result bool", read_as<event::ToolResult>, "True", "ok: Int(1)"},
    {"tool result float", read_as<event::ToolResult>, "2.5", "ok: Float(2.5)"},
    {"tool result part", read_as<event::ToolResult>, "image()",
     "ok: Image(ContentImage { image: \"data:x\", detail: \"auto\" })"},
    {"tool result list", read_as<event::ToolResult>, "[text(), image()]",
     "ok: List([Text(ContentText { text: \"hi\", refusal: None }), Image(ContentImage { image: \"data:x\", detail: \"auto\" })])"},
    {"tool result bare text in list", read_as<event::ToolResult>, "['x']",
     "err: TypeError: failed to extract enum ToolResult ('String | Int | Float | Text | Image | Audio | Video | List')\n"
     "- variant String (String): TypeError: failed to extract field ToolResult::String.0, caused by TypeError: 'list' object cannot be cast as 'str'\n"
     "- variant Int (Int): TypeError: failed to extract field ToolResult::Int.0, caused by TypeError: 'list' object cannot be interpreted as an integer\n"
     "- variant Float (Float): TypeError: failed to extract field ToolResult::Float.0, caused by TypeError: must be real number, not list\n"
     "- variant Text (Text): TypeError: failed to extract field ToolResult::Text.0, caused by AttributeError: 'list' object has no attribute 'text'\n"
     "- variant Image (Image): TypeError: failed to extract field ToolResult::Image.0, caused by AttributeError: 'list' object has no attribute 'image'\n"
     "- variant Audio (Audio): TypeError: failed to extract field ToolResult::Audio.0, caused by AttributeError: 'list' object has no attribute 'audio'\n"
     "- variant Video (Video): TypeError: failed to extract field ToolResult::Video.0, caused by AttributeError: 'list' object has no attribute 'video'\n"
     "- variant List (List): TypeError: failed to extract field ToolResult::List.0, caused by TypeError: failed to extract enum ToolResultItem ('Text | Image | Audio | Video')\n"
     "- variant Text (Text): TypeError: failed to extract field ToolResultItem::Text.0, caused by AttributeError: 'str' object has no attribute 'text'\n"
     "- variant Image (Image): TypeError: failed to extract field ToolResultItem::Image.0, caused by AttributeError: 'str' object has no attribute 'image'\n"
     "- variant Audio (Audio): TypeError: failed to extract field ToolResultItem::Audio.0, caused by AttributeError: 'str' object has no attribute 'audio'\n"
     "- variant Video (Video): TypeError: failed to extract field ToolResultItem::Video.0, caused by AttributeError: 'str' object has no attribute 'video'"},
    {"metric bool", read_as<log::MetricVal>, "True", "ok: Int(1)"},
    {"metric big", read_as<log::MetricVal>, "2**63", "ok: Float(9.223372036854776e18)"},
    {"metric text", read_as<log::MetricVal>, "'0.5'",
     "err: TypeError: failed to extract enum MetricVal ('Int | Float')\n"
     "- variant Int (Int): TypeError: failed to extract field MetricVal::Int.0, caused by TypeError: 'str' object cannot be interpreted as an integer\n"
     "- variant Float (Float): TypeError: failed to extract field MetricVal::Float.0, caused by TypeError: must be real number, not str"},
    {"task version text", read_as<log::TaskVersion>, "'2'", "ok: Str(\"2\")"},
    {"task version negative", read_as<log::TaskVersion>, "-1",
     "err: TypeError: failed to extract enum TaskVersion ('Str | Int')\n"
     "- variant Str (Str): TypeError: failed to extract field TaskVersion::Str.0, caused by TypeError: 'int' object cannot be cast as 'str'\n"
     "- variant Int (Int): TypeError: failed to extract field TaskVersion::Int.0, caused by OverflowError: out of range integral type conversion attempted"},
    {"metrics map", read_as<log::Metrics>, "{'g': [definition()]}",
     "ok: Map({\"g\": [EvalMetricDefinition { name: \"accuracy\", options: None }]})"},
    {"metrics list", read_as<log::Metrics>, "[definition(), {'name': [definition('stderr')]}]",
     "ok: List([One(EvalMetricDefinition { name: \"accuracy\", options: None }), Map({\"name\": [EvalMetricDefinition { name: \"stderr\", options: None }]})])"},
    {"metrics text", read_as<log::Metrics>, "'accuracy'",
     "err: TypeError: failed to extract enum Metrics ('List | Map')\n"
     "- variant List (List): TypeError: failed to extract field Metrics::List.0, caused by TypeError: 'str' object cannot be extracted as a list\n"
     "- variant Map (Map): TypeError: failed to extract field Metrics::Map.0, caused by TypeError: 'str' object cannot be cast as 'dict'"},
    // ---- field errors ----
    {"sample id in a log", read_as<log::EvalLog>, "log(eval=spec(dataset=dataset(sample_ids=[1.5])))",
     "err: TypeError: failed to extract field EvalLog.eval <- TypeError: failed to extract field EvalSpec.dataset <- TypeError: failed to extract field EvalDataset.sample_ids <- TypeError: failed to extract enum SampleId ('Int | Str')\n"
     "- variant Int (Int): TypeError: failed to extract field SampleId::Int.0, caused by TypeError: 'float' object cannot be interpreted as an integer\n"
     "- variant Str (Str): TypeError: failed to extract field SampleId::Str.0, caused by TypeError: 'float' object cannot be cast as 'str'"},
    {"missing attribute in a log", read_as<log::EvalLog>, "log(eval=spec(dataset=O(name=None, location=None, samples=None, sample_ids=None)))",
     "err: TypeError: failed to extract field EvalLog.eval <- TypeError: failed to extract field EvalSpec.dataset <- AttributeError: 'O' object has no attribute 'shuffled'"},
    {"usage count", read_as<model::ModelUsage>, "O(input_tokens=-1)",
     "err: TypeError: failed to extract field ModelUsage.input_tokens <- OverflowError: can't convert negative int to unsigned"},
    {"info event reads its base only", read_as<event::Event>, "base('info', source='x', data={})",
     "ok: Info(InfoEvent { base: BaseEvent { event_name: \"info\", uuid: None, span_id: None, timestamp: EpochMillis(2024-05-01T12:00:00Z), working_start: 0.5, metadata: None, pending: None } })"},
    {"event name", read_as<event::BaseEvent>, "base(1)",
     "err: TypeError: failed to extract field BaseEvent.event_name <- TypeError: 'int' object cannot be cast as 'str'"},
    {"tool call error in a tool event", read_as<event::Event>,
     "O(type='function', id='1', function='f', arguments={}, view=None, result='ok', truncated=None, "
     "error=O(type=1, message='m'), **base('tool').__dict__)",
     "err: TypeError: failed to extract field ToolCallError.error_type <- TypeError: 'int' object cannot be cast as 'str'"},
    {"tool params flag", read_as<tool::ToolParams>, "O(properties={}, required=[], additionalProperties=None)",
     "err: TypeError: failed to extract field ToolParams.additional_properties <- TypeError: 'NoneType' object cannot be cast as 'bool'"},
    {"score without answer", read_as<scorer::Score>, "O(value=1)", "err: AttributeError: 'O' object has no attribute 'answer'"},
    // ---- edges of the larger records ----
    {"dataset sample choices text", read_as<dataset::Sample>,
     "O(input='q', choices='abc', target='a', id=None, metadata=None)",
     "err: TypeError: failed to extract field Sample.choices <- TypeError: 'str' object cannot be extracted as a list"},
    {"sandbox event", read_as<event::Event>,
     "O(action='read_file', cmd=None, options=None, file=None, input=None, result=None, output=None, **base('sandbox').__dict__)",
     "ok: Sandbox(SandboxEvent { base: BaseEvent { event_name: \"sandbox\", uuid: None, span_id: None, timestamp: EpochMillis(2024-05-01T12:00:00Z), working_start: 0.5, metadata: None, pending: None }, action: ReadFile, cmd: None, options: None, file: None, input: None, result: None, output: None })"},
    {"sandbox result out of range", read_as<event::Event>,
     "O(action='exec', cmd=None, options={'a': [1]}, file=None, input=None, result=70000, output=None, **base('sandbox').__dict__)",
     "err: OverflowError: out of range integral type conversion attempted"},
    {"span begin without parent", read_as<event::Event>, "O(id='s', type=None, name='n', **base('span_begin').__dict__)",
     "err: AttributeError: 'O' object has no attribute 'parent_id'"},
    {"store event", read_as<event::Event>, "O(changes=[], **base('store').__dict__)",
     "ok: Store(StoreEvent { base: BaseEvent { event_name: \"store\", uuid: None, span_id: None, timestamp: EpochMillis(2024-05-01T12:00:00Z), working_start: 0.5, metadata: None, pending: None }, changes: [] })"},
    {"state changes text", read_as<event::Event>, "O(changes='x', **base('state').__dict__)", "err: TypeError: 'str' object cannot be extracted as a list"},
    {"score event intermediate", read_as<event::Event>,
     "O(score=O(value='C', answer=None, explanation=None, metadata=None), target=None, intermediate=None, **base('score').__dict__)", "err: TypeError: 'NoneType' object cannot be cast as 'bool'"},
    {"truncated as list", read_as<event::Event>,
     "O(type='function', id='1', function='f', arguments={}, view=None, result='ok', truncated=[100, 20], **base('tool').__dict__)", "err: TypeError: 'list' object cannot be cast as 'tuple'"},
    {"sample metadata none", read_as<log::EvalSample>,
     "O(id=1, epoch=1, input='q', target='a', files=None, setup=None, messages=[], "
     "output=O(model='m', choices=[], completion='', usage=None, time=3, metadata=None, error=None), scores={}, metadata=None)",
     "err: TypeError: failed to extract field EvalSample.metadata <- TypeError: 'NoneType' object cannot be cast as 'dict'"},
    {"output stop reason", read_as<model::ModelOutput>,
     "O(model='m', choices=[O(message=O(id=None, content='a', source=None, metadata=None, tool_calls=None, model=None), "
     "stop_reason='Stop')], completion='', usage=None, time=None, metadata=None, error=None)",
     "err: TypeError: failed to extract field ModelOutput.choices <- TypeError: failed to extract field ChatCompletionChoice.stop_reason <- TypeError: unknown stop reason 'Stop'"},
    {"metric none", read_as<log::EvalResults>,
     "O(total_samples=1, completed_samples=1, scores=[O(name='s', scorer='s', reducer=None, scored_samples=None, "
     "unscored_samples=None, params={}, metrics={'accuracy': O(name='accuracy', value=None, params={}, metadata=None)}, "
     "metadata=None)], metadata=None)",
     "err: TypeError: failed to extract field EvalResults.scores <- TypeError: failed to extract field EvalScore.metrics <- TypeError: failed to extract field EvalMetric.value <- TypeError: failed to extract enum MetricVal ('Int | Float')\n"
     "- variant Int (Int): TypeError: failed to extract field MetricVal::Int.0, caused by TypeError: 'NoneType' object cannot be interpreted as an integer\n"
     "- variant Float (Float): TypeError: failed to extract field MetricVal::Float.0, caused by TypeError: must be real number, not NoneType"},
    {"log version", read_as<log::EvalLog>, "log(version=65536)",
     "err: TypeError: failed to extract field EvalLog.version <- OverflowError: out of range integral type conversion attempted"},
    {"log without reductions", read_as<log::EvalLog>,
     "O(**{k: v for k, v in log().__dict__.items() if k != 'reductions'})",
     "err: AttributeError: 'O' object has no attribute 'reductions'"},
};

// Vocabulary words match exactly: capitalized or space-padded words are rejected, and a non-text
// word fails its string cast. Eval status raises ValueError, while the other vocabularies raise
// TypeError. Integer fields reject values outside their types: 2147483648 as a sample id, -1 as a
// task version or token count, 65536 as a log version and 70000 as a sandbox result all overflow.
TEST_F(PyTest, RecordsReadFromSmallObjects) {
  // The helpers are defined once per test, before any row expression that uses them is evaluated.
  run(kObjects);
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    // ASSERT returns from the whole test body, so an expression that fails to evaluate stops the
    // remaining rows as well.
    py::Object o = eval(c.expr);
    ASSERT_TRUE(o);
    // Errors inside events carry no path for the enclosing event. A bad sandbox result, state
    // change list, score flag or truncated pair reports only its root cause, and a bad tool call
    // error names only ToolCallError's field. A missing attribute at the top level is bare, while
    // the same error deeper in a log is wrapped in its field path. The info event ignores its
    // extra attributes and reads only its base.
    EXPECT_EQ(c.read(o.get()), c.expected);
  }
}

// Text forms shown to users, and the pretty debug text the review screens show.
TEST_F(PyTest, TextFormsOfRecords) {
  // Checks the text forms shown to users and the pretty debug text, over values built by the same
  // helpers.
  run(kObjects);
  // Dereferences the extraction result directly, so each expression given here must be one that
  // extracts.
  auto value = [&](const char* expr) { return *py::extract<scorer::Value>(eval(expr).get()); };
  // A bool prints in lowercase.
  EXPECT_EQ(scorer::text(value("True")), "true");
  // A float with no fractional part prints without it, while 0.5 keeps its fraction.
  EXPECT_EQ(scorer::text(value("1.0")), "1");
  EXPECT_EQ(scorer::text(value("0.5")), "0.5");
  EXPECT_EQ(scorer::text(value("'C'")), "C");
  // Only scalar values get a bare text form; sequences and maps fall back to their compact debug
  // dump.
  EXPECT_EQ(scorer::text(value("[1, 0.5, 'x']")), "Sequence([Int(1), Float(0.5), String(\"x\")])");
  EXPECT_EQ(scorer::text(value("{}")), "Map({})");

  // JSON text shows null for None and a top-level string raw, with its quotes unescaped.
  auto json = [&](const char* expr) { return json::text(*py::extract<json::JsonValue>(eval(expr).get())); };
  EXPECT_EQ(json("None"), "null");
  EXPECT_EQ(json("'a \"b\"'"), "a \"b\"");
  // 2**63 is read as a Float, so its text is the nearest double written out in full, not the exact
  // integer.
  EXPECT_EQ(json("2**63"), "9223372036854776000");
  // NaN passes through extraction and prints as "NaN".
  EXPECT_EQ(json("float('nan')"), "NaN");
  // Items nested inside a map or list keep their debug form, so the inner string is wrapped and
  // its newline escaped, unlike a top-level string.
  EXPECT_EQ(json("{'a': 'x\\n'}"), "{\"a\": String(\"x\\n\")}");
  EXPECT_EQ(json("(1, 'x')"), "[Int(1), String(\"x\")]");

  // Metric values follow the same rule: 1.0 prints as "1" and 0.85 keeps its fraction.
  EXPECT_EQ(log::text(*py::extract<log::MetricVal>(eval("1.0").get())), "1");
  EXPECT_EQ(log::text(*py::extract<log::MetricVal>(eval("0.85").get())), "0.85");
  EXPECT_EQ(log::text(*py::extract<log::TaskVersion>(eval("2").get())), "2");
  // A revision joins its two parts with a single space.
  EXPECT_EQ(log::text(log::EvalRevision{"git@x", "abc"}), "git@x abc");
  // Enum values print as their lowercase log words, with underscores kept, as in content_filter.
  EXPECT_EQ(log::text(log::EvalStatus::Cancelled), "cancelled");
  EXPECT_EQ(model::text(model::StopReason::ContentFilter), "content_filter");
  EXPECT_EQ(log::text(log::SampleId(std::string("a"))), "a");

  // The Python attribute from_ lands in the from_location field, and the op word 'add' reads as
  // Add.
  auto change = py::extract<json::JsonChange>(eval("O(op='add', path='/a', from_=None, value=1, replaced=None)").get());
  ASSERT_TRUE(change.ok()) << chain(change.error());
  // The compact form puts the whole record on one line, with optional fields shown as None.
  EXPECT_EQ(debug::compact(*change),
            "JsonChange { op: Add, path: \"/a\", from_location: None, value: Int(1), replaced: None }");

  auto base = py::extract<event::BaseEvent>(eval("base(uuid='u1')").get());
  ASSERT_TRUE(base.ok()) << chain(base.error());
  // The pretty form indents four spaces per level, ends each field with a comma, and puts a
  // present optional inside Some(...) over several lines.
  EXPECT_EQ(debug::pretty(*base),
            "BaseEvent {\n"
            "    event_name: \"info\",\n"
            "    uuid: Some(\n"
            "        \"u1\",\n"
            "    ),\n"
            "    span_id: None,\n"
            "    timestamp: EpochMillis(\n"
            "        2024-05-01T12:00:00Z,\n"
            "    ),\n"
            "    working_start: 0.5,\n"
            "    metadata: None,\n"
            "    pending: None,\n"
            "}");

  // A content part's pretty form wraps the record in its kind name, the same layout that
  // content_text gives for images.
  auto image = py::extract<model::Content>(eval("image()").get());
  ASSERT_TRUE(image.ok());
  EXPECT_EQ(debug::pretty(*image),
            "Image(\n"
            "    ContentImage {\n"
            "        image: \"data:x\",\n"
            "        detail: \"auto\",\n"
            "    },\n"
            ")");
}

}  // namespace
}  // namespace vesk::inspect

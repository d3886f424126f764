// GCC 12 warns falsely about moving variants that hold containers.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

#define PY_SSIZE_T_CLEAN
#include <Python.h>

#include "inspect/json/json.hpp"


#include <fmt/format.h>

namespace vesk::inspect::json {
namespace {

// Reads without building errors: false (no Python error pending) when the value fits no kind.
bool read(PyObject* o, JsonValue& out);

// Reuses the map already made from this same dict when the share scope has one. Otherwise it
// builds a new map and fails with false, leaving no error pending, on a non-str key, a key that
// cannot be encoded to UTF-8, or any value that does not read.
bool read_map(PyObject* o, JsonValue& out) {
  if (auto found = py::Shared<JsonMap>::find(o)) {
    out = std::move(*found);
    return true;
  }
  JsonMap map;
  // PyDict_GET_SIZE is never negative, so the cast to size_t keeps its value.
  map.reserve(static_cast<std::size_t>(PyDict_GET_SIZE(o)));
  PyObject *k = nullptr, *v = nullptr;
  Py_ssize_t pos = 0;
  while (PyDict_Next(o, &pos, &k, &v)) {
    if (!PyUnicode_Check(k)) return false;
    Py_ssize_t size = 0;
    const char* utf8 = PyUnicode_AsUTF8AndSize(k, &size);
    if (!utf8) {
      PyErr_Clear();
      return false;
    }
    JsonValue item;
    if (!read(v, item)) return false;
    map.insert_or_assign(std::string(utf8, static_cast<std::size_t>(size)), std::move(item));
  }
  // Registers the dict so a later read of the same object in the scope shares this map instead of
  // rebuilding it.
  out = py::Shared<JsonMap>::keep(o, std::move(map));
  return true;
}

// Works like read_map for lists and tuples. PySequence_Fast gives a list or tuple view, and the
// holder releases it on every return, including the early false ones.
bool read_list(PyObject* o, JsonValue& out) {
  if (auto found = py::Shared<JsonList>::find(o)) {
    out = std::move(*found);
    return true;
  }
  PyObject* fast = PySequence_Fast(o, "expected a sequence");
  if (!fast) {
    PyErr_Clear();
    return false;
  }
  py::Object holder = py::Object::steal(fast);
  JsonList list;
  list.reserve(static_cast<std::size_t>(PySequence_Fast_GET_SIZE(fast)));
  // The length is asked again each step: reading an item may run code that changes a list.
  for (Py_ssize_t i = 0; i < PySequence_Fast_GET_SIZE(fast); ++i) {
    // A new reference keeps the item alive even if reading it changes the sequence.
    py::Object item = py::Object::borrow(PySequence_Fast_GET_ITEM(fast, i));
    JsonValue value;
    if (!read(item.get(), value)) return false;
    list.push_back(std::move(value));
  }
  out = py::Shared<JsonList>::keep(o, std::move(list));
  return true;
}

// `o` as an integer when it fits 64 bits, else as the float `as_double` makes of it; false, with
// no error left set, when neither works.
bool read_number(PyObject* o, JsonValue& out, double (*as_double)(PyObject*)) {
  // A result of -1 with an error pending means the value did not fit. For example, 2**64 overflows
  // here and then reads as the float 1.8446744073709552e19 through as_double.
  const long long i = PyLong_AsLongLong(o);
  if (!(i == -1 && PyErr_Occurred())) {
    out = static_cast<std::int64_t>(i);
    return true;
  }
  PyErr_Clear();
  const double d = as_double(o);
  if (!(d == -1.0 && PyErr_Occurred())) {
    out = d;
    return true;
  }
  PyErr_Clear();
  return false;
}

// Order matters. Bool is checked before int because a bool is an int, and str is checked before
// the sequence checks because a str is a sequence.
bool read(PyObject* o, JsonValue& out) {
  if (o == Py_None) {
    out = std::monostate{};
    return true;
  }
  if (PyBool_Check(o)) {
    out = o == Py_True;
    return true;
  }
  if (PyUnicode_Check(o)) {
    Py_ssize_t size = 0;
    const char* utf8 = PyUnicode_AsUTF8AndSize(o, &size);
    if (utf8) {
      out = std::string(utf8, static_cast<std::size_t>(size));
      return true;
    }
    PyErr_Clear();
    return false;  // no later kind takes a str
  }
  if (PyFloat_CheckExact(o)) {
    out = PyFloat_AS_DOUBLE(o);
    return true;
  }
  if (PyLong_CheckExact(o)) return read_number(o, out, PyLong_AsDouble);  // an int is neither a dict nor a sequence
  if (PyDict_CheckExact(o)) return read_map(o, out);
  if (PyList_CheckExact(o) || PyTuple_CheckExact(o)) return read_list(o, out);
  // Any other object goes through the conversions in order.
  if (auto b = py::to_bool(o); b.ok()) {
    out = *b;
    return true;
  }
  PyErr_Clear();
  if (read_number(o, out, PyFloat_AsDouble)) return true;
  if (PyDict_Check(o) && read_map(o, out)) return true;
  if (PySequence_Check(o) && read_list(o, out)) return true;
  PyErr_Clear();
  return false;
}

}  // namespace

// A false from read leaves no Python error pending, so the TypeError built here is the only one
// raised.
Result<JsonValue> JsonValue::extract(PyObject* o) {
  JsonValue out;
  if (read(o, out)) return out;
  return py::new_error(py::Exc::TypeError, fmt::format("invalid JSON value '{}'", py::object_text(o)));
}

// Scalars are written directly, so Int 42 gives "42" and Bool gives "true". Maps and lists go
// through a debug formatter made with false, giving the compact form.
std::string text(const JsonValue& value) {
  return std::visit(
      [&](const auto& v) -> std::string {
        using V = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<V, std::monostate>) {
          return "null";
        } else if constexpr (std::is_same_v<V, std::string>) {
          return v;
        } else if constexpr (std::is_same_v<V, std::int64_t>) {
          return std::to_string(v);
        } else if constexpr (std::is_same_v<V, double>) {
          return debug::float_text(v);
        } else if constexpr (std::is_same_v<V, bool>) {
          return v ? "true" : "false";
        } else {
          debug::Formatter f(false);
          f.value(*v);
          return std::move(f).text();
        }
      },
      static_cast<const JsonValue::variant&>(value));
}

// Each kind in the variant matches exactly one of the separate checks below, so exactly one name
// is written.
void debug_fmt(debug::Formatter& f, const JsonValue& value) {
  std::visit(
      [&](const auto& v) {
        using V = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<V, std::monostate>) f.kind("None");
        if constexpr (std::is_same_v<V, std::string>) f.kind("String", v);
        if constexpr (std::is_same_v<V, std::int64_t>) f.kind("Int", v);
        if constexpr (std::is_same_v<V, double>) f.kind("Float", v);
        if constexpr (std::is_same_v<V, bool>) f.kind("Bool", v);
        if constexpr (std::is_same_v<V, py::Shared<JsonMap>>) f.kind("Map", *v);
        if constexpr (std::is_same_v<V, py::Shared<JsonList>>) f.kind("List", *v);
      },
      static_cast<const JsonValue::variant&>(value));
}

}  // namespace vesk::inspect::json

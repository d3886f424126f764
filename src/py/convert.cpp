#define PY_SSIZE_T_CLEAN
#include <Python.h>

#include "py/convert.hpp"

#include <cstring>

#include <fmt/format.h>
#include <utf8proc.h>

namespace vesk::py {
namespace {

void append_utf8(std::string& out, Py_UCS4 c) {
  utf8proc_uint8_t bytes[4];
  auto n = utf8proc_encode_char(static_cast<utf8proc_int32_t>(c), bytes);
  out.append(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(n));
}

// The short name of a type (its __name__), or empty.
std::string type_short_name(PyObject* type) {
  PyObject* name = PyType_GetName(reinterpret_cast<PyTypeObject*>(type));
  if (!name) {
    PyErr_Clear();
    return {};
  }
  std::string out = str_text_lossy(name);
  Py_DECREF(name);
  return out;
}

// The text of `s` (a new reference, released here) made from `object`; when making it failed
// (`s` is null), the error is reported as unraisable and a placeholder naming the type stands.
std::string text_or_unprintable(PyObject* object, PyObject* s) {
  if (s) {
    std::string out = str_text_lossy(s);
    Py_DECREF(s);
    return out;
  }
  PyErr_WriteUnraisable(object);
  std::string name = type_short_name(reinterpret_cast<PyObject*>(Py_TYPE(object)));
  if (name.empty()) return "<unprintable object>";
  return fmt::format("<unprintable {} object>", name);
}

// ---- the interpreter's repr() of plain values, made here --------------------------------------
//
// The text of a dict or list of plain values (texts, integers, floats, booleans, None and such
// dicts and lists) exactly as repr() makes it, without the interpreter's generic machinery: the
// score and sample metadata of a log hold many such values, and repr() spends most of its time
// there checking every character of long texts. Any other value inside is passed to repr()
// itself. When any repr() fails the whole text is given up (the caller then takes the
// interpreter's own path, which reports the failure as it always does).

void append_hex(std::string& out, char prefix, Py_UCS4 c, int digits) {
  static constexpr char kHex[] = "0123456789abcdef";
  out += '\\';
  out += prefix;
  for (int shift = (digits - 1) * 4; shift >= 0; shift -= 4) out += kHex[(c >> shift) & 0xF];
}

// The one-character escapes of repr() (tab, line feed, carriage return, the quote, backslash) and
// the \x escape of the other control characters; false for a character written as it is.
bool append_ascii_escape(std::string& out, Py_UCS4 c, char quote) {
  if (c == static_cast<Py_UCS4>(quote) || c == '\\') {
    out += '\\';
    out += static_cast<char>(c);
  } else if (c == '\t') {
    out += "\\t";
  } else if (c == '\n') {
    out += "\\n";
  } else if (c == '\r') {
    out += "\\r";
  } else if (c < ' ' || c == 0x7F) {
    append_hex(out, 'x', c, 2);
  } else {
    return false;
  }
  return true;
}

// repr() of a text that is not all ASCII, read in its own width (one, two or four bytes a
// character); see append_str_repr.
template <class Char>
void append_wide_repr(std::string& out, const Char* p, Py_ssize_t n) {
  bool single = false, dbl = false;
  for (Py_ssize_t i = 0; i < n && !(single && dbl); ++i) {
    single |= p[i] == '\'';
    dbl |= p[i] == '"';
  }
  const char quote = single && !dbl ? '"' : '\'';
  out.reserve(out.size() + static_cast<std::size_t>(n) + 2);
  out += quote;
  for (Py_ssize_t i = 0; i < n; ++i) {
    const Py_UCS4 c = p[i];
    if (c < 0x80) {
      if (!append_ascii_escape(out, c, quote)) out.push_back(static_cast<char>(c));
    } else if (Py_UNICODE_ISPRINTABLE(c)) {
      append_utf8(out, c);
    } else if (c <= 0xFF) {
      append_hex(out, 'x', c, 2);
    } else if (c <= 0xFFFF) {
      append_hex(out, 'u', c, 4);
    } else {
      append_hex(out, 'U', c, 8);
    }
  }
  out += quote;
}

// repr() of a str: the quote that needs no escaping when there is one, backslash escapes for the
// quote, the backslash, tab, line feed and carriage return, \x, \u or \U escapes for the
// characters that are not printable. An ASCII text is copied in runs between its escapes.
void append_str_repr(std::string& out, PyObject* str) {
  const int kind = PyUnicode_KIND(str);
  const void* data = PyUnicode_DATA(str);
  const Py_ssize_t n = PyUnicode_GET_LENGTH(str);
  if (PyUnicode_IS_ASCII(str)) {
    const char* p = static_cast<const char*>(data);
    const bool single = std::memchr(p, '\'', static_cast<std::size_t>(n)) != nullptr;
    const bool dbl = std::memchr(p, '"', static_cast<std::size_t>(n)) != nullptr;
    const char quote = single && !dbl ? '"' : '\'';
    out.reserve(out.size() + static_cast<std::size_t>(n) + 2);
    out += quote;
    Py_ssize_t run = 0;
    for (Py_ssize_t i = 0; i < n; ++i) {
      const auto c = static_cast<unsigned char>(p[i]);
      if (c >= ' ' && c != 0x7F && c != '\\' && c != static_cast<unsigned char>(quote)) continue;
      out.append(p + run, static_cast<std::size_t>(i - run));
      append_ascii_escape(out, c, quote);
      run = i + 1;
    }
    out.append(p + run, static_cast<std::size_t>(n - run));
    out += quote;
    return;
  }
  switch (kind) {
    case PyUnicode_1BYTE_KIND: append_wide_repr(out, static_cast<const Py_UCS1*>(data), n); break;
    case PyUnicode_2BYTE_KIND: append_wide_repr(out, static_cast<const Py_UCS2*>(data), n); break;
    default: append_wide_repr(out, static_cast<const Py_UCS4*>(data), n); break;
  }
}

// Nesting below this depth is left to the interpreter, whose own limit then applies.
constexpr int kMaxReprDepth = 100;

bool append_repr(std::string& out, PyObject* o, int depth);

// The interpreter's repr() of a value of any other kind, appended; false when it raised (the
// error is cleared: the caller starts over on the interpreter's path).
bool append_generic_repr(std::string& out, PyObject* o) {
  PyObject* r = PyObject_Repr(o);
  if (!r) {
    PyErr_Clear();
    return false;
  }
  out += str_text_lossy(r);
  Py_DECREF(r);
  return true;
}

// A dict or list as repr() writes it, with the same guard against containing itself ("{...}",
// "[...]").
template <class Each>
bool append_container(std::string& out, PyObject* o, char open, char close, Each each) {
  const int entered = Py_ReprEnter(o);
  if (entered != 0) {
    if (entered < 0) {
      PyErr_Clear();
      return false;
    }
    out += open;
    out += "...";
    out += close;
    return true;
  }
  out += open;
  const bool ok = each();
  out += close;
  Py_ReprLeave(o);
  return ok;
}

bool append_repr(std::string& out, PyObject* o, int depth) {
  if (depth > kMaxReprDepth) return append_generic_repr(out, o);
  if (PyUnicode_CheckExact(o)) {
    append_str_repr(out, o);
    return true;
  }
  if (o == Py_None) {
    out += "None";
    return true;
  }
  if (o == Py_True || o == Py_False) {
    out += o == Py_True ? "True" : "False";
    return true;
  }
  if (PyLong_CheckExact(o)) {
    int overflow = 0;
    const long long v = PyLong_AsLongLongAndOverflow(o, &overflow);
    if (overflow != 0) return append_generic_repr(out, o);
    out += fmt::format("{}", v);
    return true;
  }
  if (PyFloat_CheckExact(o)) {
    char* text = PyOS_double_to_string(PyFloat_AS_DOUBLE(o), 'r', 0, Py_DTSF_ADD_DOT_0, nullptr);
    if (!text) {
      PyErr_Clear();
      return false;
    }
    out += text;
    PyMem_Free(text);
    return true;
  }
  if (PyList_CheckExact(o)) {
    return append_container(out, o, '[', ']', [&] {
      // Asked again each step: a repr() of an item may change the list.
      for (Py_ssize_t i = 0; i < PyList_GET_SIZE(o); ++i) {
        if (i) out += ", ";
        PyObject* item = PyList_GET_ITEM(o, i);
        Py_INCREF(item);
        const bool ok = append_repr(out, item, depth + 1);
        Py_DECREF(item);
        if (!ok) return false;
      }
      return true;
    });
  }
  if (PyDict_CheckExact(o)) {
    return append_container(out, o, '{', '}', [&] {
      Py_ssize_t pos = 0;
      PyObject *key, *value;
      bool first = true;
      while (PyDict_Next(o, &pos, &key, &value)) {
        if (!first) out += ", ";
        first = false;
        Py_INCREF(key);
        Py_INCREF(value);
        const bool ok = append_repr(out, key, depth + 1) && (out += ": ", append_repr(out, value, depth + 1));
        Py_DECREF(key);
        Py_DECREF(value);
        if (!ok) return false;
      }
      return true;
    });
  }
  return append_generic_repr(out, o);
}

Error overflow_error() { return new_error(Exc::OverflowError, "out of range integral type conversion attempted"); }

}  // namespace

std::string type_qualname(PyObject* type) {
  if (!type || !PyType_Check(type)) return "<failed to extract type name>";
  PyObject* name = PyType_GetQualName(reinterpret_cast<PyTypeObject*>(type));
  if (!name || !PyUnicode_Check(name)) {
    Py_XDECREF(name);
    PyErr_Clear();
    return "<failed to extract type name>";
  }
  std::string out = str_text_lossy(name);
  Py_DECREF(name);
  return out;
}

std::string type_name_of(PyObject* object) { return type_qualname(reinterpret_cast<PyObject*>(Py_TYPE(object))); }

std::string str_text_lossy(PyObject* str) {
  Py_ssize_t size = 0;
  const char* utf8 = PyUnicode_AsUTF8AndSize(str, &size);
  if (utf8) return std::string(utf8, static_cast<std::size_t>(size));
  PyErr_Clear();
  // Unpaired surrogates cannot be encoded: replace each by U+FFFD.
  std::string out;
  const Py_ssize_t n = PyUnicode_GetLength(str);
  if (n < 0) {
    PyErr_Clear();
    return out;
  }
  out.reserve(static_cast<std::size_t>(n));
  for (Py_ssize_t i = 0; i < n; ++i) {
    Py_UCS4 c = PyUnicode_ReadChar(str, i);
    if (c >= 0xD800 && c <= 0xDFFF) c = 0xFFFD;
    append_utf8(out, c);
  }
  return out;
}

std::string object_text(PyObject* object) {
  // str() of a dict or list is its repr().
  if (PyDict_CheckExact(object) || PyList_CheckExact(object)) {
    std::string out;
    if (append_repr(out, object, 0)) return out;
  }
  return text_or_unprintable(object, PyObject_Str(object));
}

std::string repr_text(PyObject* object) { return text_or_unprintable(object, PyObject_Repr(object)); }

std::string short_repr(PyObject* object) {
  constexpr std::size_t kMax = 60;
  std::string text = repr_text(object);
  if (text.size() <= kMax) return text;
  std::size_t cut = kMax;
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;  // a whole character
  return text.substr(0, cut) + "…";
}

std::string chain_text(const Error& error) {
  const PyException* e = as_exception(error);
  if (!e) return error.display();
  auto chain = exception_chain(*e);
  std::string out;
  for (std::size_t i = 0; i < chain.size(); ++i) {
    if (i) out += ", caused by ";
    out += chain[i];
  }
  return out;
}

Error cast_error(PyObject* value, std::string_view target) {
  return new_error(Exc::TypeError,
                   fmt::format("'{}' object cannot be cast as '{}'", type_name_of(value), target));
}

namespace {

// " = {short_repr}" of a plain value (None, bool, int, float, str) whose own conversion failed
// (the cause marks no place further in); else nothing.
std::string value_suffix(const Error& cause, PyObject* value) {
  const bool plain = value && (value == Py_None || PyBool_Check(value) || PyLong_Check(value) ||
                               PyFloat_Check(value) || PyUnicode_Check(value));
  if (!plain || !mark_of(cause, kPlaceMark).empty() || !mark_of(cause, kItemMark).empty()) return {};
  return " = " + short_repr(value);
}

}  // namespace

Error field_error(std::string_view record, std::string_view field, const Error& cause, PyObject* value) {
  Error out = with_cause(new_error(Exc::TypeError, fmt::format("failed to extract field {}.{}", record, field)), cause);
  set_mark(out, kPlaceMark,
           fmt::format("{}.{}{}{}", record, field, mark_of(cause, kItemMark), value_suffix(cause, value)));
  return out;
}

Error item_error(std::size_t index, Error cause, PyObject* item) {
  const std::string inner = value_suffix(cause, item) + mark_of(cause, kItemMark);
  set_mark(cause, kItemMark, fmt::format("[{}]{}", index, inner));
  return cause;
}

Error entry_error(std::string_view key, Error cause, PyObject* value) {
  Object text = Object::steal(PyUnicode_DecodeUTF8(key.data(), static_cast<Py_ssize_t>(key.size()), "replace"));
  if (!text) PyErr_Clear();
  const std::string shown = text ? short_repr(text.get()) : std::string(key);
  const std::string inner = value_suffix(cause, value) + mark_of(cause, kItemMark);
  set_mark(cause, kItemMark, fmt::format("[{}]{}", shown, inner));
  return cause;
}

Error labelled_error(std::string_view label, Error cause) {
  set_mark(cause, kItemMark, fmt::format("{} ({})", mark_of(cause, kItemMark), label));
  return cause;
}

Error str_as_list_error() { return new_error(Exc::TypeError, "'str' object cannot be extracted as a list"); }

bool is_none(PyObject* o) { return o == Py_None; }
bool is_str(PyObject* o) { return PyUnicode_Check(o); }
bool is_bool(PyObject* o) { return PyBool_Check(o); }
bool is_dict(PyObject* o) { return PyDict_Check(o); }

Result<std::string_view> to_string_view(PyObject* o) {
  if (!PyUnicode_Check(o)) return cast_error(o, "str");
  Py_ssize_t size = 0;
  const char* utf8 = PyUnicode_AsUTF8AndSize(o, &size);
  if (!utf8) return fetch_error();
  return std::string_view(utf8, static_cast<std::size_t>(size));
}

Result<std::string> to_string(PyObject* o) {
  auto view = VESK_TRY(to_string_view(o));
  return std::string(view);
}

Result<std::string> to_path_text(PyObject* o) {
  if (!PyUnicode_Check(o)) return cast_error(o, "str");
  Object bytes = Object::steal(PyUnicode_EncodeFSDefault(o));
  if (!bytes) return fetch_error();
  return std::string(PyBytes_AS_STRING(bytes.get()), static_cast<std::size_t>(PyBytes_GET_SIZE(bytes.get())));
}

Result<std::int64_t> to_i64(PyObject* o) {
  const long long v = PyLong_AsLongLong(o);
  if (v == -1 && PyErr_Occurred()) return fetch_error();
  return static_cast<std::int64_t>(v);
}

Result<std::int32_t> to_i32(PyObject* o) {
  const std::int64_t v = VESK_TRY(to_i64(o));
  if (v < INT32_MIN || v > INT32_MAX) return overflow_error();
  return static_cast<std::int32_t>(v);
}

Result<std::uint16_t> to_u16(PyObject* o) {
  const std::int64_t v = VESK_TRY(to_i64(o));
  if (v < 0 || v > UINT16_MAX) return overflow_error();
  return static_cast<std::uint16_t>(v);
}

Result<std::uint32_t> to_u32(PyObject* o) {
  const std::int64_t v = VESK_TRY(to_i64(o));
  if (v < 0 || v > UINT32_MAX) return overflow_error();
  return static_cast<std::uint32_t>(v);
}

Result<std::uint64_t> to_u64(PyObject* o) {
  if (PyLong_Check(o)) {
    const unsigned long long v = PyLong_AsUnsignedLongLong(o);
    if (v == static_cast<unsigned long long>(-1) && PyErr_Occurred()) return fetch_error();
    return static_cast<std::uint64_t>(v);
  }
  PyObject* index = PyNumber_Index(o);
  if (!index) return fetch_error();
  const unsigned long long v = PyLong_AsUnsignedLongLong(index);
  Py_DECREF(index);
  if (v == static_cast<unsigned long long>(-1) && PyErr_Occurred()) return fetch_error();
  return static_cast<std::uint64_t>(v);
}

Result<double> to_f64(PyObject* o) {
  if (PyFloat_CheckExact(o)) return PyFloat_AS_DOUBLE(o);
  const double v = PyFloat_AsDouble(o);
  if (v == -1.0 && PyErr_Occurred()) return fetch_error();
  return v;
}

Result<bool> to_bool(PyObject* o) {
  if (o == Py_True) return true;
  if (o == Py_False) return false;
  // numpy's boolean scalars, recognised by their type's module and name without importing numpy.
  PyObject* type = reinterpret_cast<PyObject*>(Py_TYPE(o));
  std::string_view name = Py_TYPE(o)->tp_name ? Py_TYPE(o)->tp_name : "";
  if (const auto dot = name.rfind('.'); dot != std::string_view::npos) name.remove_prefix(dot + 1);
  if (name == "bool_" || name == "bool") {
    PyObject* module = PyObject_GetAttrString(type, "__module__");
    const bool from_numpy = module && PyUnicode_Check(module) && PyUnicode_CompareWithASCIIString(module, "numpy") == 0;
    Py_XDECREF(module);
    PyErr_Clear();
    if (from_numpy) {
      const int truth = PyObject_IsTrue(o);
      if (truth < 0) return fetch_error();
      return truth == 1;
    }
  }
  return cast_error(o, "bool");
}

Result<std::pair<std::int64_t, std::int64_t>> to_i64_pair(PyObject* o) {
  if (!PyTuple_Check(o)) return cast_error(o, "tuple");
  const Py_ssize_t n = PyTuple_GET_SIZE(o);
  if (n != 2)
    return new_error(Exc::ValueError, fmt::format("expected tuple of length 2, but got tuple of length {}", n));
  const std::int64_t a = VESK_TRY(to_i64(PyTuple_GET_ITEM(o, 0)));
  const std::int64_t b = VESK_TRY(to_i64(PyTuple_GET_ITEM(o, 1)));
  return std::pair{a, b};
}

Result<Dict> to_dict(PyObject* o) {
  if (!PyDict_Check(o)) return cast_error(o, "dict");
  return Dict{Object::borrow(o)};
}

Result<Object> get_attr(PyObject* o, PyObject* name) {
  if (!name) return fetch_error();
  PyObject* v = PyObject_GetAttr(o, name);
  if (!v) return fetch_error();
  return Object::steal(v);
}

Result<Object> get_attr(PyObject* o, std::string_view name) {
  Object key = Object::steal(PyUnicode_FromStringAndSize(name.data(), static_cast<Py_ssize_t>(name.size())));
  if (!key) return fetch_error();
  return get_attr(o, key.get());
}

Result<Object> get_attr(PyObject* o, const InternedName& name) { return get_attr(o, name.get()); }

void InternedName::intern() const {
  object_ = PyUnicode_InternFromString(std::string(text_).c_str());
}

namespace detail {

Result<SeqWalk> SeqWalk::open(PyObject* o) {
  if (PyUnicode_Check(o)) return str_as_list_error();
  if (!PySequence_Check(o)) return cast_error(o, "Sequence");
  SeqWalk walk;
  walk.fast_ = Object::steal(PySequence_Fast(o, "expected a sequence"));
  if (!walk.fast_) return fetch_error();
  walk.hint_ = static_cast<std::size_t>(PySequence_Fast_GET_SIZE(walk.fast_.get()));
  return walk;
}

Result<Object> SeqWalk::next() {
  // Asked again each step: converting an item may run Python code that changes a list.
  if (static_cast<Py_ssize_t>(index_) >= PySequence_Fast_GET_SIZE(fast_.get())) return Object();
  return Object::borrow(PySequence_Fast_GET_ITEM(fast_.get(), index_++));
}

DictWalk::DictWalk(PyObject* dict) : dict_(dict) {}

std::size_t DictWalk::size() const { return static_cast<std::size_t>(PyDict_GET_SIZE(dict_)); }

bool DictWalk::next(Object& key, Object& value) {
  PyObject *k = nullptr, *v = nullptr;
  Py_ssize_t pos = pos_;
  if (!PyDict_Next(dict_, &pos, &k, &v)) return false;
  pos_ = pos;
  key = Object::borrow(k);
  value = Object::borrow(v);
  return true;
}

}  // namespace detail
}  // namespace vesk::py

// Conversions of Python values into C++ values, by the rules that every record reader follows.
//
// `py::extract<T>(object)` reads a borrowed object (the caller holds the lock) into a T or gives
// the Python error (error::Error::Py). T may be:
//   std::string, std::int64_t, std::int32_t, std::uint16_t, std::uint32_t, std::uint64_t,
//   double, bool, std::pair<std::int64_t, std::int64_t> (a tuple of two), py::Object (kept
//   as is), py::Dict (a kept dict), std::optional<U> (None is absent), std::vector<U> (any
//   sequence but a str), py::Map<U> / std::map<std::string, U> (a dict with str keys),
//   a record, untagged or tagged choice, or vocabulary declared with py/record.hpp, or any type
//   with `static Result<T> extract(PyObject*)` (or one that returns T and never fails).
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "error/error.hpp"
#include "py/exception.hpp"
#include "py/object.hpp"

namespace vesk::py {

// A map read from a Python dict. It keeps no order: nothing may rely on the order of its entries.
template <class V>
using Map = std::unordered_map<std::string, V>;

// A kept Python object that must be a dict (or subclass).
struct Dict {
  Object object;
};

// ---- texts of objects and types (lock held) ---------------------------------------------

// The qualified name of a type, or "<failed to extract type name>".
std::string type_qualname(PyObject* type);
// The qualified name of an object's type, or "<failed to extract type name>".
std::string type_name_of(PyObject* object);
// The UTF-8 text of a str, unpaired surrogates replaced by U+FFFD.
std::string str_text_lossy(PyObject* str);
// The interpreter's str() of an object, undecodable characters replaced by U+FFFD. When str()
// raises, the exception goes to the unraisable hook and the text is "<unprintable {type} object>"
// (or "<unprintable object>").
std::string object_text(PyObject* object);
// The interpreter's repr() of an object; like object_text when repr() raises.
std::string repr_text(PyObject* object);
// repr_text cut to 60 bytes and "…" when longer (at a character boundary).
std::string short_repr(PyObject* object);
// "{Type}: {message}" of the error, then ", caused by {Type}: {message}" for each cause below it.
std::string chain_text(const Error& error);

// ---- errors of conversion -----------------------------------------------------------------

// TypeError "'{type}' object cannot be cast as '{target}'".
Error cast_error(PyObject* value, std::string_view target);
// TypeError "failed to extract field {record}.{field}" with `cause` as its __cause__, its place
// marked "{record}.{field}" followed by what the cause collected as an item ("[2]"). The bad
// value itself follows as " = {short_repr}" (here, or after an item's index) when it is a None,
// bool, int, float or str whose own conversion failed.
Error field_error(std::string_view record, std::string_view field, const Error& cause, PyObject* value = nullptr);
// The error of `item` at `index` of a sequence, or of the `value` of the entry `key` of a dict
// ("[2]", "['k']"), marked as such before what it collected already; otherwise unchanged.
Error item_error(std::size_t index, Error cause, PyObject* item);
Error entry_error(std::string_view key, Error cause, PyObject* value);
// The error of a value that a label names ("sample id 1, epoch 1"), marked " ({label})" after
// what it collected already; otherwise unchanged.
Error labelled_error(std::string_view label, Error cause);
// TypeError saying that a str cannot be extracted as a list.
Error str_as_list_error();

// ---- primitive conversions --------------------------------------------------------------

bool is_none(PyObject* o);
bool is_str(PyObject* o);
bool is_bool(PyObject* o);
bool is_dict(PyObject* o);

Result<std::string> to_string(PyObject* o);
// The UTF-8 text of a str, valid while the str lives; no copy.
Result<std::string_view> to_string_view(PyObject* o);
// The bytes of a str that names a file, encoded as the interpreter encodes paths for the
// operating system (os.fsencode): a name that is not UTF-8 comes back as it is on disk.
Result<std::string> to_path_text(PyObject* o);
Result<std::int64_t> to_i64(PyObject* o);
Result<std::int32_t> to_i32(PyObject* o);
Result<std::uint16_t> to_u16(PyObject* o);
Result<std::uint32_t> to_u32(PyObject* o);
Result<std::uint64_t> to_u64(PyObject* o);
Result<double> to_f64(PyObject* o);
Result<bool> to_bool(PyObject* o);
Result<std::pair<std::int64_t, std::int64_t>> to_i64_pair(PyObject* o);
Result<Dict> to_dict(PyObject* o);

// An attribute by its Python name object (new reference), or the lookup's error unchanged.
Result<Object> get_attr(PyObject* o, PyObject* name);
// An attribute by a name made for this lookup.
Result<Object> get_attr(PyObject* o, std::string_view name);

// An attribute name made into an interned Python text on first use and kept for the process.
class InternedName {
 public:
  constexpr explicit InternedName(std::string_view text) : text_(text) {}
  std::string_view text() const { return text_; }
  // The interned text (borrowed), or null with a Python error pending. Lock held.
  PyObject* get() const {
    if (!object_) intern();
    return object_;
  }

 private:
  void intern() const;
  std::string_view text_;
  mutable PyObject* object_ = nullptr;
};

Result<Object> get_attr(PyObject* o, const InternedName& name);

namespace detail {

// Walks the items of a sequence (not a str) in order, each as a new reference.
class SeqWalk {
 public:
  // Checks the object: a str gives the text-as-list error, a non-sequence the cast error
  // (target 'Sequence').
  static Result<SeqWalk> open(PyObject* o);
  std::size_t size_hint() const { return hint_; }
  // The next item, or a null Object at the end; an error of the iteration is returned.
  Result<Object> next();

 private:
  Object fast_;       // a list or tuple (PySequence_Fast)
  std::size_t index_ = 0;
  std::size_t hint_ = 0;
};

// Walks the entries of a dict (checked by the caller), key and value as new references.
class DictWalk {
 public:
  explicit DictWalk(PyObject* dict);
  std::size_t size() const;
  bool next(Object& key, Object& value);

 private:
  PyObject* dict_;
  std::ptrdiff_t pos_ = 0;
};

template <class T>
struct is_optional : std::false_type {};
template <class T>
struct is_optional<std::optional<T>> : std::true_type {};

template <class T>
concept HasResultExtract = requires(PyObject* o) {
  { T::extract(o) } -> std::same_as<Result<T>>;
};
template <class T>
concept HasPlainExtract = requires(PyObject* o) {
  { T::extract(o) } -> std::same_as<T>;
};
template <class T>
concept HasRecord = requires { py_record(static_cast<T*>(nullptr)); };
template <class T>
concept HasChoice = requires { py_choice(static_cast<T*>(nullptr)); };
template <class T>
concept HasVocabulary = requires { py_vocabulary(static_cast<T*>(nullptr)); };

}  // namespace detail

template <class T>
Result<T> extract(PyObject* o);

// The conversion of one type; specialised below for the built-in shapes. Declared types (records,
// choices, vocabularies) are handled in py/record.hpp.
template <class T>
struct Extract {
  static Result<T> extract(PyObject* o);
};

template <>
struct Extract<std::string> {
  static Result<std::string> extract(PyObject* o) { return to_string(o); }
};
template <>
struct Extract<std::int64_t> {
  static Result<std::int64_t> extract(PyObject* o) { return to_i64(o); }
};
template <>
struct Extract<std::int32_t> {
  static Result<std::int32_t> extract(PyObject* o) { return to_i32(o); }
};
template <>
struct Extract<std::uint16_t> {
  static Result<std::uint16_t> extract(PyObject* o) { return to_u16(o); }
};
template <>
struct Extract<std::uint32_t> {
  static Result<std::uint32_t> extract(PyObject* o) { return to_u32(o); }
};
template <>
struct Extract<std::uint64_t> {
  static Result<std::uint64_t> extract(PyObject* o) { return to_u64(o); }
};
template <>
struct Extract<double> {
  static Result<double> extract(PyObject* o) { return to_f64(o); }
};
template <>
struct Extract<bool> {
  static Result<bool> extract(PyObject* o) { return to_bool(o); }
};
template <>
struct Extract<std::pair<std::int64_t, std::int64_t>> {
  static Result<std::pair<std::int64_t, std::int64_t>> extract(PyObject* o) { return to_i64_pair(o); }
};
template <>
struct Extract<Object> {
  static Result<Object> extract(PyObject* o) { return Object::borrow(o); }
};
template <>
struct Extract<Dict> {
  static Result<Dict> extract(PyObject* o) { return to_dict(o); }
};

template <class T>
struct Extract<std::optional<T>> {
  static Result<std::optional<T>> extract(PyObject* o) {
    if (is_none(o)) return std::optional<T>();
    auto r = py::extract<T>(o);
    if (!r.ok()) return std::move(r).error();
    return std::optional<T>(std::move(r).value());
  }
};

template <class T, class A>
struct Extract<std::vector<T, A>> {
  static Result<std::vector<T, A>> extract(PyObject* o) {
    auto walk = VESK_TRY(detail::SeqWalk::open(o));
    std::vector<T, A> out;
    out.reserve(walk.size_hint());
    for (;;) {
      Object item = VESK_TRY(walk.next());
      if (!item) break;
      auto converted = py::extract<T>(item.get());
      if (!converted.ok()) return item_error(out.size(), std::move(converted).error(), item.get());
      out.push_back(std::move(converted).value());
    }
    return out;
  }
};

namespace detail {
template <class M>
Result<M> extract_map(PyObject* o) {
  if (!is_dict(o)) return cast_error(o, "dict");
  DictWalk walk(o);
  M out;
  if constexpr (requires { out.reserve(std::size_t{}); }) out.reserve(walk.size());
  Object key, value;
  while (walk.next(key, value)) {
    auto k = to_string(key.get());
    if (!k.ok()) return std::move(k).error();
    auto v = py::extract<typename M::mapped_type>(value.get());
    if (!v.ok()) return entry_error(*k, std::move(v).error(), value.get());
    out.insert_or_assign(std::move(k).value(), std::move(v).value());
  }
  return out;
}
}  // namespace detail

template <class V, class H, class E, class A>
struct Extract<std::unordered_map<std::string, V, H, E, A>> {
  static Result<std::unordered_map<std::string, V, H, E, A>> extract(PyObject* o) {
    return detail::extract_map<std::unordered_map<std::string, V, H, E, A>>(o);
  }
};
template <class V, class C, class A>
struct Extract<std::map<std::string, V, C, A>> {
  static Result<std::map<std::string, V, C, A>> extract(PyObject* o) {
    return detail::extract_map<std::map<std::string, V, C, A>>(o);
  }
};

}  // namespace vesk::py

namespace vesk::py {

namespace detail {
template <class T>
inline constexpr bool always_false = false;
}  // namespace detail

template <class T>
Result<T> Extract<T>::extract(PyObject* o) {
  if constexpr (detail::HasResultExtract<T>) {
    return T::extract(o);
  } else if constexpr (detail::HasPlainExtract<T>) {
    return T::extract(o);
  } else if constexpr (detail::HasRecord<T>) {
    return read_declared(o, py_record(static_cast<T*>(nullptr)));
  } else if constexpr (detail::HasChoice<T>) {
    return read_declared(o, py_choice(static_cast<T*>(nullptr)));
  } else if constexpr (detail::HasVocabulary<T>) {
    return read_declared(o, py_vocabulary(static_cast<T*>(nullptr)));
  } else {
    static_assert(detail::always_false<T>, "no Python conversion declared for this type");
  }
}

template <class T>
Result<T> extract(PyObject* o) {
  return Extract<T>::extract(o);
}

}  // namespace vesk::py

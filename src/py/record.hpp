// Declaring how a C++ type is read from a Python object: records with fields, untagged choices,
// choices tagged by a word attribute, and closed vocabularies. Each declaration is written once,
// next to the type, as an inline function found by argument-dependent lookup; it drives reading
// (py::extract<T>(object), lock held) and visiting for debug text (visit_fields, visit_choice,
// name_of). Attribute names are interned on first use and kept for the process.
//
//   // Record: fields in reading order. field(name, &T::m) reads attribute `name`;
//   // field(name, attr, &T::m) reads `attr`; field(name, attr, &T::m, conv) converts with
//   // conv(PyObject*) -> Result<M>; self_field(name, &T::m) reads the object itself.
//   // std::optional<M> members take None as absent.
//   struct ToolParams { py::Map<JSONSchema> properties; std::vector<std::string> required;
//                       bool additional_properties = false; };
//   inline const auto& py_record(ToolParams*) {
//     static const auto r = py::record("ToolParams",
//         py::field("properties", &ToolParams::properties),
//         py::field("required", &ToolParams::required),
//         py::field("additional_properties", "additionalProperties", &ToolParams::additional_properties));
//     return r;
//   }
//   // py::plain_record(...) instead passes a field's conversion error on unchanged.
//
//   // Untagged choice: a std::variant (or a class deriving from one, `using variant::variant;`),
//   // alternatives named in variant order; alt(name, conv) converts with a function of its own.
//   struct Value : std::variant<Scalar, std::vector<Scalar>, py::Map<Scalar>> { using variant::variant; };
//   inline const auto& py_choice(Value*) {
//     static const auto c = py::untagged<Value>("Value", py::alt("Scalar"), py::alt("Sequence"), py::alt("Map"));
//     return c;
//   }
//
//   // Tagged choice: kind(word, name) per variant alternative, in order (payload types may repeat).
//   inline const auto& py_choice(Content*) {
//     static const auto c = py::tagged<Content>("Content", "type", "unknown content type",
//         py::kind("text", "Text"), py::kind("image", "Image"));
//     return c;
//   }
//
//   // Closed vocabulary: an enum with its words and debug names; the exception type and the
//   // message prefix of an unknown word ("unknown stop reason 'x'").
//   inline const auto& py_vocabulary(StopReason*) {
//     static constexpr auto v = py::vocabulary<StopReason>(py::Exc::TypeError, "unknown stop reason",
//         py::word(StopReason::Stop, "stop", "Stop"), py::word(StopReason::MaxTokens, "max_tokens", "MaxTokens"));
//     return v;
//   }
//
// A type may instead (or also) have `static Result<T> extract(PyObject*)`, which takes precedence.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <variant>

#include "py/convert.hpp"

namespace vesk::py {

// The field's or alternative's own type conversion (py::extract<M>).
struct Default {};

// ---- records --------------------------------------------------------------------------

template <class T, class M, class Conv = Default>
struct Field {
  using record_type = T;
  using member_type = M;
  std::string_view name;  // the field's name in the record (used in errors and debug text)
  InternedName attr;      // the Python attribute it is read from
  M T::*member;
  Conv conv;
  bool self = false;  // read from the object itself instead of an attribute

  Result<M> convert(PyObject* value) const {
    if constexpr (std::is_same_v<Conv, Default>) {
      return py::extract<M>(value);
    } else {
      return conv(value);
    }
  }
};

// A field read from the attribute of the same name.
template <class T, class M>
constexpr Field<T, M> field(std::string_view name, M T::*member) {
  return {name, InternedName(name), member, {}, false};
}
// A field read from an attribute of another name (`from_location` from `from_`).
template <class T, class M>
constexpr Field<T, M> field(std::string_view name, std::string_view attr, M T::*member) {
  return {name, InternedName(attr), member, {}, false};
}
// A field with a conversion of its own: `conv(PyObject*) -> Result<M>`.
template <class T, class M, class Conv>
constexpr Field<T, M, Conv> field(std::string_view name, std::string_view attr, M T::*member, Conv conv) {
  return {name, InternedName(attr), member, std::move(conv), false};
}
// A field read from the object itself, such as an event's `base`.
template <class T, class M>
constexpr Field<T, M> self_field(std::string_view name, M T::*member) {
  return {name, InternedName(name), member, {}, true};
}

// How a record reports a field whose value does not convert.
enum class FieldErrors {
  Named,   // TypeError "failed to extract field {Record}.{field}" caused by the conversion's error
  Passed,  // the conversion's error unchanged
};

template <class T, class... F>
struct RecordDecl {
  std::string_view name;
  FieldErrors errors;
  std::tuple<F...> fields;
};

namespace detail {
template <class T, class... F>
struct first_record {
  using type = T;
};
template <class F0, class... F>
struct first_record<void, F0, F...> {
  using type = typename F0::record_type;
};
}  // namespace detail

// A record read field by field in declared order: each attribute is got (a missing attribute is
// passed on unchanged), then converted; the first failure ends the reading. A failed conversion
// becomes the field error naming the record and the field.
template <class T = void, class... F>
auto record(std::string_view name, F... fields) {
  using R = typename detail::first_record<T, F...>::type;
  return RecordDecl<R, F...>{name, FieldErrors::Named, std::tuple<F...>(std::move(fields)...)};
}
// The same, but a failed conversion is passed on unchanged (no field error).
template <class T = void, class... F>
auto plain_record(std::string_view name, F... fields) {
  using R = typename detail::first_record<T, F...>::type;
  return RecordDecl<R, F...>{name, FieldErrors::Passed, std::tuple<F...>(std::move(fields)...)};
}

namespace detail {
template <class T, class D, class F>
bool read_field(PyObject* o, const D& decl, const F& f, T& out, std::optional<Error>& err) {
  Object holder;
  PyObject* value = o;
  if (!f.self) {
    auto attr = get_attr(o, f.attr);
    if (!attr.ok()) {
      err.emplace(std::move(attr).error());
      return false;
    }
    holder = std::move(attr).value();
    value = holder.get();
  }
  auto converted = f.convert(value);
  if (!converted.ok()) {
    if (decl.errors == FieldErrors::Named) {
      err.emplace(field_error(decl.name, f.name, converted.error(), value));
    } else {
      err.emplace(std::move(converted).error());
    }
    return false;
  }
  out.*(f.member) = std::move(converted).value();
  return true;
}
}  // namespace detail

template <class T, class... F>
Result<T> read_declared(PyObject* o, const RecordDecl<T, F...>& decl) {
  T out{};
  std::optional<Error> err;
  std::apply([&](const F&... f) { (detail::read_field(o, decl, f, out, err) && ...); }, decl.fields);
  if (err) return std::move(*err);
  return out;
}

// ---- choices --------------------------------------------------------------------------
//
// A choice type is a std::variant, or a class derived from one that inherits its constructors;
// the declaration names its alternatives in the variant's order.

namespace detail {
template <class... A>
std::variant<A...> variant_base(const std::variant<A...>*);
template <class T>
using variant_of = decltype(variant_base(static_cast<const T*>(nullptr)));

// Builds the choice error from the raw error of each alternative.
Error choice_error(std::string_view choice, std::span<const std::string_view> names,
                   std::span<const std::optional<Error>> errors);
}  // namespace detail

template <class Conv = Default>
struct Alt {
  std::string_view name;
  Conv conv;
};
// An alternative converted by its type's own conversion.
inline constexpr Alt<> alt(std::string_view name) { return {name, {}}; }
// An alternative with a conversion of its own: `conv(PyObject*) -> Result<V>`.
template <class Conv>
constexpr Alt<Conv> alt(std::string_view name, Conv conv) {
  return {name, std::move(conv)};
}

template <class T, class... A>
struct UntaggedDecl {
  std::string_view name;
  std::tuple<A...> alts;
};

// An untagged choice: the alternatives are tried on the same object in order and the first that
// converts wins. When all fail: TypeError "failed to extract enum {Choice} ('A | B')" with one
// line "\n- variant A (A): ..." per alternative, the alternative's failure being the field error
// "{Choice}::{A}.0" caused by its conversion's error.
template <class T, class... A>
auto untagged(std::string_view name, A... alts) {
  static_assert(sizeof...(A) == std::variant_size_v<detail::variant_of<T>>,
                "one alternative per variant alternative");
  return UntaggedDecl<T, A...>{name, std::tuple<A...>(std::move(alts)...)};
}

namespace detail {
template <class T, std::size_t I, class Conv>
Result<std::variant_alternative_t<I, variant_of<T>>> convert_alt(PyObject* o, const Conv& conv) {
  using V = std::variant_alternative_t<I, variant_of<T>>;
  if constexpr (std::is_same_v<Conv, Default>) {
    return py::extract<V>(o);
  } else {
    return conv(o);
  }
}
}  // namespace detail

template <class T, class... A>
Result<T> read_declared(PyObject* o, const UntaggedDecl<T, A...>& decl) {
  constexpr std::size_t N = sizeof...(A);
  std::optional<T> out;
  std::array<std::optional<Error>, N> errors;
  auto attempt = [&]<std::size_t I>(std::integral_constant<std::size_t, I>) {
    auto r = detail::convert_alt<T, I>(o, std::get<I>(decl.alts).conv);
    if (r.ok()) {
      out.emplace(std::in_place_index<I>, std::move(r).value());
      return true;
    }
    errors[I].emplace(std::move(r).error());
    return false;
  };
  [&]<std::size_t... I>(std::index_sequence<I...>) {
    (attempt(std::integral_constant<std::size_t, I>{}) || ...);
  }(std::make_index_sequence<N>{});
  if (out) return std::move(*out);
  std::array<std::string_view, N> names;
  [&]<std::size_t... I>(std::index_sequence<I...>) {
    ((names[I] = std::get<I>(decl.alts).name), ...);
  }(std::make_index_sequence<N>{});
  return detail::choice_error(decl.name, names, errors);
}

template <class Conv = Default>
struct Kind {
  std::string_view word;
  std::string_view name;
  Conv conv;
};
// A kind selected by `word`, named `name` in debug text.
inline constexpr Kind<> kind(std::string_view word, std::string_view name) { return {word, name, {}}; }
template <class Conv>
constexpr Kind<Conv> kind(std::string_view word, std::string_view name, Conv conv) {
  return {word, name, std::move(conv)};
}

template <class T, class... K>
struct TaggedDecl {
  std::string_view name;
  InternedName attr;
  std::string_view unknown;
  std::tuple<K...> kinds;
};

// A choice selected by the exact word of one attribute (`type`, `role`, `event`): the attribute
// is got and read as text (either failure passed on unchanged), compared with the words, and the
// chosen kind's payload is read from the same object (its error passed on unchanged). Any other
// word fails with TypeError "{unknown} '{word}'".
template <class T, class... K>
auto tagged(std::string_view name, std::string_view attr, std::string_view unknown, K... kinds) {
  static_assert(sizeof...(K) == std::variant_size_v<detail::variant_of<T>>, "one kind per variant alternative");
  return TaggedDecl<T, K...>{name, InternedName(attr), unknown, std::tuple<K...>(std::move(kinds)...)};
}

namespace detail {
Error unknown_word(Exc exc, std::string_view unknown, std::string_view word);
}  // namespace detail

template <class T, class... K>
Result<T> read_declared(PyObject* o, const TaggedDecl<T, K...>& decl) {
  Object tag = VESK_TRY(get_attr(o, decl.attr));
  const std::string_view word = VESK_TRY(to_string_view(tag.get()));
  std::optional<Result<T>> out;
  auto attempt = [&]<std::size_t I>(std::integral_constant<std::size_t, I>) {
    const auto& k = std::get<I>(decl.kinds);
    if (k.word != word) return false;
    auto r = detail::convert_alt<T, I>(o, k.conv);
    if (r.ok()) {
      out.emplace(T(std::in_place_index<I>, std::move(r).value()));
    } else {
      out.emplace(std::move(r).error());
    }
    return true;
  };
  [&]<std::size_t... I>(std::index_sequence<I...>) {
    (attempt(std::integral_constant<std::size_t, I>{}) || ...);
  }(std::make_index_sequence<sizeof...(K)>{});
  if (out) return std::move(*out);
  return detail::unknown_word(Exc::TypeError, decl.unknown, word);
}

// ---- closed vocabularies -----------------------------------------------------------------

template <class E>
struct Word {
  E value;
  std::string_view word;  // the Python text, and the text form
  std::string_view name;  // the debug text
};
template <class E>
constexpr Word<E> word(E value, std::string_view word, std::string_view name) {
  return {value, word, name};
}

template <class E, std::size_t N>
struct VocabularyDecl {
  Exc exc;
  std::string_view unknown;
  std::array<Word<E>, N> words;
};

// A closed vocabulary: the value is read as text (no str: the cast error), compared exactly with
// the words; any other word fails with `exc` "{unknown} '{word}'".
template <class E, class... W>
constexpr auto vocabulary(Exc exc, std::string_view unknown, W... words) {
  return VocabularyDecl<E, sizeof...(W)>{exc, unknown, {words...}};
}

template <class E, std::size_t N>
Result<E> read_declared(PyObject* o, const VocabularyDecl<E, N>& decl) {
  const std::string_view text = VESK_TRY(to_string_view(o));
  for (const auto& w : decl.words)
    if (w.word == text) return w.value;
  return detail::unknown_word(decl.exc, decl.unknown, text);
}

// The entry of a vocabulary value; none for a value without one.
template <class E>
  requires detail::HasVocabulary<E>
const Word<E>* word_entry(E value) {
  for (const auto& w : py_vocabulary(static_cast<E*>(nullptr)).words)
    if (w.value == value) return &w;
  return nullptr;
}
// The word of a vocabulary value (its text form).
template <class E>
  requires detail::HasVocabulary<E>
std::string_view word_of(E value) {
  const Word<E>* w = word_entry(value);
  return w ? w->word : std::string_view{};
}
// The debug name of a vocabulary value.
template <class E>
  requires detail::HasVocabulary<E>
std::string_view name_of(E value) {
  const Word<E>* w = word_entry(value);
  return w ? w->name : std::string_view{};
}

// ---- visiting, for debug text --------------------------------------------------------------

// The declared name of a record or choice.
template <class T>
  requires detail::HasRecord<T> || detail::HasChoice<T>
std::string_view declared_name() {
  if constexpr (detail::HasRecord<T>) {
    return py_record(static_cast<T*>(nullptr)).name;
  } else {
    return py_choice(static_cast<T*>(nullptr)).name;
  }
}

// Calls fn(field_name, member_value) for each field in declared order.
template <class T, class Fn>
  requires detail::HasRecord<T>
void visit_fields(const T& value, Fn&& fn) {
  std::apply([&](const auto&... f) { (fn(f.name, value.*(f.member)), ...); },
             py_record(static_cast<T*>(nullptr)).fields);
}

// Calls fn(kind_name, payload) for the alternative that the choice holds.
template <class T, class Fn>
  requires detail::HasChoice<T>
void visit_choice(const T& value, Fn&& fn) {
  const auto& decl = py_choice(static_cast<T*>(nullptr));
  const auto& v = static_cast<const detail::variant_of<T>&>(value);
  const std::string_view name = std::apply(
      [&](const auto&... part) {
        const std::array<std::string_view, sizeof...(part)> names{part.name...};
        return names[v.index()];
      },
      decl_parts(decl));
  std::visit([&](const auto& payload) { fn(name, payload); }, v);
}

template <class T, class... A>
const std::tuple<A...>& decl_parts(const UntaggedDecl<T, A...>& d) {
  return d.alts;
}
template <class T, class... K>
const std::tuple<K...>& decl_parts(const TaggedDecl<T, K...>& d) {
  return d.kinds;
}

}  // namespace vesk::py

#include "py/debug_text.hpp"

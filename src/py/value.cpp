#define PY_SSIZE_T_CLEAN
#include <Python.h>
#include <datetime.h>

#include "py/value.hpp"

#include <cmath>
#include <limits>
#include <optional>

#include <fmt/format.h>

#include "py/convert.hpp"

namespace vesk::py {

namespace {
// Whether the integer and the float conversions can succeed; asking first spares building their
// errors for the values that end as Other.
bool may_be_integer(PyObject* o) {
  if (PyLong_Check(o)) return true;
  const PyNumberMethods* n = Py_TYPE(o)->tp_as_number;
  return n && n->nb_index;
}
bool may_be_number(PyObject* o) {
  if (PyFloat_Check(o) || PyLong_Check(o)) return true;
  const PyNumberMethods* n = Py_TYPE(o)->tp_as_number;
  return n && (n->nb_float || n->nb_index);
}
}  // namespace

Any Any::extract(PyObject* o) {
  if (PyUnicode_Check(o)) return Any{Str{str_text_lossy(o)}};
  if (may_be_integer(o)) {
    const long long i = PyLong_AsLongLong(o);
    if (!(i == -1 && PyErr_Occurred())) return Any{Int{static_cast<std::int64_t>(i)}};
    PyErr_Clear();
  }
  if (may_be_number(o)) {
    const double f = PyFloat_AsDouble(o);
    if (!(f == -1.0 && PyErr_Occurred())) return Any{Float{f}};
    PyErr_Clear();
  }
  return Any{Other{object_text(o)}};
}

namespace {

Result<EpochMillis> parse_text(std::string_view text) {
  if (auto t = rfc3339::parse(text)) return EpochMillis(*t);
  return new_error(Exc::ValueError, fmt::format("invalid datetime ISO string '{}'", text));
}

std::int64_t millis_from_double(double v) {
  if (std::isnan(v)) return 0;
  v = std::trunc(v);
  // 2^63 is exactly representable; anything at or beyond it saturates.
  if (v >= 9223372036854775808.0) return std::numeric_limits<std::int64_t>::max();
  if (v <= -9223372036854775808.0) return std::numeric_limits<std::int64_t>::min();
  return static_cast<std::int64_t>(v);
}

// The instant of an exact `datetime` read from its fields: the same instant that its isoformat()
// text gives when parsed, without making and parsing the text (the largest cost of reading a log
// with many events). None, leaving the object to the text path, for anything else: another type
// or a subclass (which may format itself), a naive datetime (whose text has no offset and so
// fails there), or an offset that the text would write with seconds. A failing utcoffset() fails
// as it would inside isoformat().
std::optional<Result<EpochMillis>> from_datetime(PyObject* o) {
  if (!PyDateTimeAPI) {
    PyDateTime_IMPORT;
    if (!PyDateTimeAPI) {
      PyErr_Clear();
      return std::nullopt;
    }
  }
  if (!PyDateTime_CheckExact(o)) return std::nullopt;
  PyObject* tzinfo = PyDateTime_DATE_GET_TZINFO(o);
  if (tzinfo == Py_None) return std::nullopt;
  std::int64_t offset = 0;
  if (tzinfo != PyDateTime_TimeZone_UTC) {
    static const InternedName utcoffset("utcoffset");
    PyObject* name = utcoffset.get();
    if (!name) return Result<EpochMillis>(fetch_error());
    Object delta = Object::steal(PyObject_CallMethodNoArgs(o, name));
    if (!delta) return Result<EpochMillis>(fetch_error());
    if (!PyDelta_Check(delta.get())) return std::nullopt;
    offset = std::int64_t{PyDateTime_DELTA_GET_DAYS(delta.get())} * 86400 + PyDateTime_DELTA_GET_SECONDS(delta.get());
    if (PyDateTime_DELTA_GET_MICROSECONDS(delta.get()) != 0 || offset % 60 != 0) return std::nullopt;
  }
  const auto t = rfc3339::from_fields(
      PyDateTime_GET_YEAR(o), static_cast<unsigned>(PyDateTime_GET_MONTH(o)), static_cast<unsigned>(PyDateTime_GET_DAY(o)),
      static_cast<unsigned>(PyDateTime_DATE_GET_HOUR(o)), static_cast<unsigned>(PyDateTime_DATE_GET_MINUTE(o)),
      static_cast<unsigned>(PyDateTime_DATE_GET_SECOND(o)),
      static_cast<std::uint32_t>(PyDateTime_DATE_GET_MICROSECOND(o)) * 1000u, offset);
  return Result<EpochMillis>(EpochMillis(t));
}

}  // namespace

Result<EpochMillis> EpochMillis::extract(PyObject* o) {
  if (may_be_number(o)) {
    const double number = PyFloat_AsDouble(o);
    if (!(number == -1.0 && PyErr_Occurred()))
      return EpochMillis(rfc3339::Timestamp::from_millis(millis_from_double(number)));
    PyErr_Clear();
  }

  if (PyUnicode_Check(o)) {
    const std::string_view text = VESK_TRY(to_string_view(o));
    return parse_text(text);
  }

  if (auto read = from_datetime(o)) return std::move(*read);

  PyObject* isoformat = PyObject_GetAttrString(o, "isoformat");
  if (!isoformat) {
    PyErr_Clear();
    return new_error(Exc::TypeError, fmt::format("{} cannot be converted to EpochMillis", object_text(o)));
  }
  PyObject* iso = PyObject_CallNoArgs(isoformat);
  Py_DECREF(isoformat);
  if (!iso) return fetch_error();
  Object text_obj = Object::steal(iso);
  const std::string_view text = VESK_TRY(to_string_view(text_obj.get()));
  return parse_text(text);
}

std::string EpochMillis::to_human_since(rfc3339::Timestamp now) const {
  const std::int64_t diff = rfc3339::whole_seconds_between(t_, now);
  // The magnitude of any difference between two instants of this type fits in 64 bits.
  const std::uint64_t n = diff < 0 ? static_cast<std::uint64_t>(-(diff + 1)) + 1 : static_cast<std::uint64_t>(diff);
  if (n <= 10) return "now";

  auto at_least_2 = [](std::uint64_t v) { return v < 2 ? std::uint64_t{2} : v; };
  std::string text;
  if (n > 47260800) {
    text = fmt::format("{} years", at_least_2(n / 31536000));
  } else if (n > 29808000) {
    text = "a year";
  } else if (n > 3888000) {
    text = fmt::format("{} months", at_least_2(n / 2592000));
  } else if (n > 2505600) {
    text = "a month";
  } else if (n > 907200) {
    text = fmt::format("{} weeks", at_least_2(n / 604800));
  } else if (n > 561600) {
    text = "a week";
  } else if (n > 129600) {
    text = fmt::format("{} days", at_least_2(n / 86400));
  } else if (n > 79200) {
    text = "a day";
  } else if (n > 5400) {
    text = fmt::format("{} hours", at_least_2(n / 3600));
  } else if (n > 2700) {
    text = "an hour";
  } else if (n > 90) {
    text = fmt::format("{} minutes", at_least_2(n / 60));
  } else if (n > 45) {
    text = "a minute";
  } else {
    text = fmt::format("{} seconds", n);
  }
  return diff < 0 ? text + " ago" : "in " + text;
}

std::string EpochMillis::debug_text() const { return debug::compact(*this); }

}  // namespace vesk::py

// Values read once per Python object. While a ShareScope is open on the thread, reading an object
// as a Shared<T> gives the value read the first time the same object (by identity) was read as a
// Shared<T>, so objects that a structure references many times cost memory once. Without an open
// scope each read makes a value of its own.
#pragma once

#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "debug/debug.hpp"
#include "py/record.hpp"

namespace vesk::py {

// The reads shared on this thread while it lives. A scope opened inside another changes
// nothing; the outer one keeps sharing. It keeps every object it has read alive, so that no
// address is reused while it is open. Lock held for its whole life.
class ShareScope {
 public:
  ShareScope();
  ~ShareScope();
  ShareScope(const ShareScope&) = delete;
  ShareScope& operator=(const ShareScope&) = delete;

  // The scope open on this thread, or none.
  static ShareScope* current();
  // The value read from `o` as the type that `tag` stands for, or none.
  const std::shared_ptr<const void>* find(PyObject* o, const void* tag) const;
  // Keeps `value` as read from `o` as the type that `tag` stands for; an object already read as
  // another type stays with that one.
  void keep(PyObject* o, const void* tag, std::shared_ptr<const void> value);

 private:
  // An open-addressed table: a long transcript asks it once for every reference it holds.
  struct Slot {
    Object object;  // none: a free slot
    const void* tag = nullptr;
    std::shared_ptr<const void> value;
  };
  std::size_t slot_of(PyObject* o) const;
  void grow();

  bool outermost_;
  std::vector<Slot> slots_;  // a power of two in size, at most half full
  std::size_t used_ = 0;
};

// An immutable value that may be shared with other reads of the same object. Its debug text is
// the value's.
template <class T>
class Shared {
 public:
  Shared(T value) : value_(std::make_shared<const T>(std::move(value))) {}

  const T& operator*() const { return *value_; }
  const T* operator->() const { return value_.get(); }
  const T* get() const { return value_.get(); }

  // The shared value when the open scope has read the object before; otherwise py::extract<T>,
  // kept for later reads in the scope when it succeeds. Lock held.
  static Result<Shared> extract(PyObject* o) {
    if (auto found = find(o)) return std::move(*found);
    auto read = py::extract<T>(o);
    if (!read.ok()) return std::move(read).error();
    return keep(o, std::move(read).value());
  }

  // The value that the open scope read from `o` as a T, or none (also without a scope). For
  // readers of their own; lock held.
  static std::optional<Shared> find(PyObject* o) {
    ShareScope* scope = ShareScope::current();
    if (!scope) return std::nullopt;
    if (const auto* found = scope->find(o, &tag)) return Shared(std::static_pointer_cast<const T>(*found));
    return std::nullopt;
  }
  // `value`, read from `o`, kept by the open scope for later reads of `o`. Lock held.
  static Shared keep(PyObject* o, T value) {
    Shared out(std::move(value));
    if (ShareScope* scope = ShareScope::current()) scope->keep(o, &tag, out.value_);
    return out;
  }

 private:
  explicit Shared(std::shared_ptr<const T> value) : value_(std::move(value)) {}
  static constexpr char tag = 0;
  std::shared_ptr<const T> value_;
};

template <class T>
void debug_fmt(debug::Formatter& f, const Shared<T>& value) {
  f.value(*value);
}

}  // namespace vesk::py

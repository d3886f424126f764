// The identity cache of shared reads.
#include "py/shared.hpp"

#include <cstdint>

namespace vesk::py {

namespace {
thread_local ShareScope* open_scope = nullptr;
}  // namespace

ShareScope::ShareScope() : outermost_(open_scope == nullptr) {
  if (outermost_) open_scope = this;
}

ShareScope::~ShareScope() {
  if (outermost_) open_scope = nullptr;
}

ShareScope* ShareScope::current() { return open_scope; }

// The slot holding `o`, or the free slot where it would go. The table is not empty.
std::size_t ShareScope::slot_of(PyObject* o) const {
  const std::size_t mask = slots_.size() - 1;
  // Objects are 16-byte aligned: the low bits say nothing, so the address is mixed first.
  std::size_t i = static_cast<std::size_t>((reinterpret_cast<std::uintptr_t>(o) >> 4) * 0x9E3779B97F4A7C15ull) & mask;
  while (slots_[i].object.get() && slots_[i].object.get() != o) i = (i + 1) & mask;
  return i;
}

const std::shared_ptr<const void>* ShareScope::find(PyObject* o, const void* tag) const {
  if (slots_.empty()) return nullptr;
  const Slot& slot = slots_[slot_of(o)];
  if (!slot.object.get() || slot.tag != tag) return nullptr;
  return &slot.value;
}

void ShareScope::grow() {
  std::vector<Slot> old = std::move(slots_);
  slots_ = std::vector<Slot>(old.empty() ? 64 : old.size() * 2);
  for (Slot& s : old)
    if (s.object.get()) slots_[slot_of(s.object.get())] = std::move(s);
}

void ShareScope::keep(PyObject* o, const void* tag, std::shared_ptr<const void> value) {
  if (2 * (used_ + 1) > slots_.size()) grow();
  Slot& slot = slots_[slot_of(o)];
  if (slot.object.get()) return;
  slot = Slot{Object::borrow(o), tag, std::move(value)};
  ++used_;
}

}  // namespace vesk::py

#define PY_SSIZE_T_CLEAN
#include <Python.h>

#include "inspect/model/chat_message.hpp"

namespace vesk::inspect::model {

// A list of parts is read without first failing the text alternative; every failure takes the
// declared reading, which gives the choice error.
Result<ChatMessageContent> ChatMessageContent::extract(PyObject* o) {
  if (PyList_Check(o) || PyTuple_Check(o)) {
    auto parts = py::extract<std::vector<Content>>(o);
    if (parts.ok()) return ChatMessageContent(std::move(parts).value());
  }
  return py::read_declared(o, py_choice(static_cast<ChatMessageContent*>(nullptr)));
}

const ChatMessageBase& ChatMessage::base() const {
  return std::visit(
      [](const auto& m) -> const ChatMessageBase& {
        if constexpr (std::is_same_v<std::decay_t<decltype(m)>, ChatMessageBase>) {
          return m;
        } else {
          return m.base;
        }
      },
      static_cast<const variant&>(*this));
}

std::string_view ChatMessage::role() const {
  static constexpr std::string_view roles[] = {"system", "user", "assistant", "tool"};
  return roles[index()];
}

}  // namespace vesk::inspect::model

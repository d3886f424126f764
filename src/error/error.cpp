/*
 * Builds I/O and general errors and their display text. An errno value maps to an IoKind and to
 * the system's description. A std::error_code goes through from_errno when its category is generic
 * or system. Error::display dispatches on the variant, and a Python error goes through the printer
 * stored by set_py_exception_printer in a pointer at file level.
 */
#include "error/error.hpp"

#include <cerrno>
#include <cstring>
#include <vector>

#include <fmt/format.h>
#include <fmt/ranges.h>

namespace vesk::error {

namespace {
// Set during static initialisation, before any error exists; read only afterwards.
PyExceptionPrinter py_exception_printer = nullptr;
}  // namespace

// A null printer makes Python errors display as nothing, because display checks the pointer before
// calling it.
void set_py_exception_printer(PyExceptionPrinter printer) { py_exception_printer = printer; }

IoKind kind_from_errno(int code) {
  // EACCES and EPERM share PermissionDenied, and every code not listed here maps to Other.
  switch (code) {
    case ENOENT:
      return IoKind::NotFound;
    case EACCES:
    case EPERM:
      return IoKind::PermissionDenied;
    case EEXIST:
      return IoKind::AlreadyExists;
    case EINTR:
      return IoKind::Interrupted;
    case EINVAL:
      return IoKind::InvalidInput;
    default:
      return IoKind::Other;
  }
}

IoError IoError::from_errno(int code) {
  IoError e;
  e.kind_ = kind_from_errno(code);
  e.os_code_ = code;
  e.message_ = std::strerror(code);
  return e;
}

IoError IoError::from_error_code(const std::error_code& ec) {
  // Codes from other categories carry no errno, so they keep only their message, with kind Other
  // and os code 0.
  if (ec.category() == std::generic_category() || ec.category() == std::system_category())
    return from_errno(ec.value());
  return custom(IoKind::Other, ec.message());
}

IoError IoError::custom(IoKind kind, std::string message) {
  IoError e;
  e.kind_ = kind;
  e.message_ = std::move(message);
  return e;
}

std::string IoError::to_string() const {
  // An os_code_ of 0 marks a custom error, whose text is its message alone.
  if (os_code_ != 0) return fmt::format("{} (os error {})", message_, os_code_);
  return message_;
}

Error Error::no_matching_tasks(const std::vector<std::string>& names) {
  return general(fmt::format(
      "Cannot find tasks matching '{}'\n\nTry 'vesk task list' for a list of available tasks.",
      fmt::join(names, " ")));
}

Error Error::missing_required_model() {
  return general("Missing required model\n\nSpecify --model or set VESK_MODEL or INSPECT_EVAL_MODEL.");
}

std::string Error::display() const {
  struct Visitor {
    std::string operator()(const Py& p) const {
      // The printer writes the exception itself, so the returned text is empty, as it also is for
      // Failed and Canceled.
      if (p.exception && py_exception_printer) py_exception_printer(*p.exception);
      return {};
    }
    std::string operator()(const Io& io) const { return io.error.to_string(); }
    std::string operator()(const General& g) const { return g.message; }
    std::string operator()(const Failed&) const { return {}; }
    std::string operator()(const Canceled&) const { return {}; }
  };
  return std::visit(Visitor{}, v_);
}

}  // namespace vesk::error

// Shared helpers for the bridge tests: a started interpreter, a held lock, and Python snippets
// evaluated in a namespace with a few helper classes.
#pragma once

#define PY_SSIZE_T_CLEAN
#include <Python.h>

#include <memory>
#include <string>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "py/py.hpp"

namespace vesk::py::testing {

inline constexpr const char* kHelpers = R"PY(
class O:
    """An object whose attributes are the keyword arguments."""
    def __init__(self, **kw):
        self.__dict__.update(kw)
    def __repr__(self):
        return "O(" + ", ".join(f"{k}={v!r}" for k, v in self.__dict__.items()) + ")"

touched = []

class Watch:
    """Records every attribute that is read from it; `boom` raises."""
    def __init__(self, **kw):
        self.__dict__["_kw"] = kw
    def __getattr__(self, name):
        touched.append(name)
        if name == "boom":
            raise RuntimeError("property failed")
        if name in self._kw:
            return self._kw[name]
        raise AttributeError(name)

class BadStr:
    def __str__(self):
        raise RuntimeError("no text")

class Idx:
    def __index__(self):
        return 7
)PY";

class PyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto started = py::start();
    ASSERT_TRUE(started.ok()) << started.error().display();
    lock_ = std::make_unique<LockScope>();
    PyObject* main = PyImport_AddModule("__main__");  // borrowed
    ASSERT_NE(main, nullptr);
    ns_ = PyModule_GetDict(main);  // borrowed
    run(kHelpers);
  }
  void TearDown() override { lock_.reset(); }

  // Runs statements in the test namespace.
  void run(const std::string& code) {
    PyObject* r = PyRun_String(code.c_str(), Py_file_input, ns_, ns_);
    if (!r) PyErr_Print();
    ASSERT_NE(r, nullptr) << code;
    Py_DECREF(r);
  }
  // Evaluates an expression in the test namespace.
  Object eval(const std::string& expr) {
    PyObject* r = PyRun_String(expr.c_str(), Py_eval_input, ns_, ns_);
    if (!r) PyErr_Print();
    EXPECT_NE(r, nullptr) << expr;
    return Object::steal(r);
  }
  // Runs statements that must raise, and gives the raised exception.
  Error raised(const std::string& code) {
    PyObject* r = PyRun_String(code.c_str(), Py_file_input, ns_, ns_);
    EXPECT_EQ(r, nullptr) << code;
    Py_XDECREF(r);
    return fetch_error();
  }

  PyObject* ns_ = nullptr;
  std::unique_ptr<LockScope> lock_;
};

// The texts of an error's exception chain joined by " <- ", or its display text.
inline std::string chain(const Error& e) {
  const PyException* ex = as_exception(e);
  if (!ex) return "not a Python error: " + e.display();
  auto texts = exception_chain(*ex);
  std::string out;
  for (std::size_t i = 0; i < texts.size(); ++i) out += (i ? " <- " : "") + texts[i];
  return out;
}

// "ok: {value}" or "err: {chain}" for a conversion result.
template <class T, class Show>
std::string outcome(const Result<T>& r, Show show) {
  if (r.ok()) return "ok: " + show(r.value());
  return "err: " + chain(r.error());
}

}  // namespace vesk::py::testing

// The header read of a `.json` log (the framework stand-in's, in Python): for any bytes it ends
// with the header or a ValueError, never another exception; and for bytes that read whole as a
// JSON object, it gives that object's keys but "samples" and "reductions", with the same values.
// The first byte of an input sets the size of the chunks read, so that chunk boundaries fall
// anywhere in the rest.
#define PY_SSIZE_T_CLEAN
#include <Python.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "check.hpp"
#include "py/py.hpp"

namespace {

constexpr const char* kCheck = R"PY(
import json, os, sys, tempfile
sys.path[:0] = [os.path.join(SOURCE, "python"), os.path.join(SOURCE, "python", "standin")]
from inspect_ai.log import _file

def check(data):
    chunk, data = (1 + data[0] % 64, data[1:]) if data else (1, data)
    _file._CHUNK = chunk
    _file._SPAN = chunk
    directory = tempfile.mkdtemp(prefix="vesk-fuzz-")
    path = os.path.join(directory, "log.json")
    with open(path, "wb") as f:
        f.write(data)
    try:
        whole = json.loads(data)
    except (ValueError, RecursionError):
        whole = None
    try:
        header = _file._json_header(path)
    except (ValueError, RecursionError):
        header = None
    finally:
        os.remove(path)
        os.rmdir(directory)
    if isinstance(whole, dict):
        want = {k: v for k, v in whole.items() if k not in ("samples", "reductions")}
        if header is None or json.dumps(header) != json.dumps(want):
            raise AssertionError(f"header {header!r} is not {want!r}")
)PY";

PyObject* check = nullptr;

}  // namespace

// The interpreter is never shut down: what it holds at exit is its own, not a leak of ours.
extern "C" const char* __lsan_default_suppressions() { return "leak:libpython3.11.so\n"; }

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  FUZZ_CHECK(vesk::py::start().ok());
  vesk::py::LockScope lock;
  PyObject* ns = PyModule_GetDict(PyImport_AddModule("__main__"));
  PyObject* source = PyUnicode_FromString(VESK_SOURCE_DIR);
  PyDict_SetItemString(ns, "SOURCE", source);
  Py_DECREF(source);
  PyObject* r = PyRun_String(kCheck, Py_file_input, ns, ns);
  if (!r) PyErr_Print();
  FUZZ_CHECK(r != nullptr);
  Py_DECREF(r);
  check = PyDict_GetItemString(ns, "check");
  FUZZ_CHECK(check != nullptr);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  vesk::py::LockScope lock;
  PyObject* r = PyObject_CallFunction(check, "y#", reinterpret_cast<const char*>(data), static_cast<Py_ssize_t>(size));
  if (!r) PyErr_Print();
  FUZZ_CHECK(r != nullptr);
  Py_DECREF(r);
  return 0;
}

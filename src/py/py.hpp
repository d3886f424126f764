// The Python bridge in one include: interpreter, lock scopes, references, exceptions, calls,
// conversions, declared readers and the shared value types.
#pragma once

#include "py/call.hpp"
#include "py/convert.hpp"
#include "py/exception.hpp"
#include "py/object.hpp"
#include "py/record.hpp"
#include "py/value.hpp"

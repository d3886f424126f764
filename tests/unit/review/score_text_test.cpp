// GCC 12 warns falsely about moving variants that hold containers.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

// The text form of score values, which the review screens print and compare with "C" and "I".
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "inspect/scorer/score.hpp"

namespace vesk::inspect::scorer {
namespace {

// Scalars print bare: strings are unquoted and unescaped, whole floats lose their fraction, and
// large or small floats are written out in full digits. Containers print a tagged form in which
// floats keep ".0" or an exponent and strings are quoted and escaped. For example, 1e21 reads
// "1000000000000000000000" alone but "Float(1e21)" inside a Sequence.
TEST(ScoreValueText, ScalarsAndContainers) {
  struct Case {
    Value value;
    const char* text;
  };
  const double inf = std::numeric_limits<double>::infinity();
  const Case cases[] = {
      {Scalar(std::string("C")), "C"},
      {Scalar(std::string("I")), "I"},
      {Scalar(std::string("say \"hi\"")), "say \"hi\""},  // unquoted, unescaped
      {Scalar(std::int64_t{1}), "1"},
      {Scalar(std::int64_t{-42}), "-42"},
      {Scalar(1.0), "1"},
      {Scalar(0.5), "0.5"},
      {Scalar(1e21), "1000000000000000000000"},
      {Scalar(1e-7), "0.0000001"},
      {Scalar(-0.0), "-0"},
      {Scalar(std::nan("")), "NaN"},
      {Scalar(inf), "inf"},
      {Scalar(-inf), "-inf"},
      {Scalar(true), "true"},
      {Scalar(false), "false"},
      {std::vector<Scalar>{Scalar(std::int64_t{1}), Scalar(std::int64_t{2})}, "Sequence([Int(1), Int(2)])"},
      {std::vector<Scalar>{Scalar(1e21), Scalar(1.0), Scalar(1e-5)}, "Sequence([Float(1e21), Float(1.0), Float(1e-5)])"},
      {std::vector<Scalar>{Scalar(std::string("a\"\\\t")), Scalar(true)}, "Sequence([String(\"a\\\"\\\\\\t\"), Bool(true)])"},
      {py::Map<Scalar>{}, "Map({})"},
      {py::Map<Scalar>{{"acc", Scalar(0.5)}}, "Map({\"acc\": Float(0.5)})"},
  };
  // Each case is checked on its own, so one wrong text does not hide the others.
  for (const auto& c : cases) EXPECT_EQ(text(c.value), c.text);
}

}  // namespace
}  // namespace vesk::inspect::scorer

// Reads shared by the identity of the object read.
#include <string>
#include <vector>

#include "py/shared.hpp"

#include "py_fixture.hpp"

namespace vesk::py {
namespace {

using testing::chain;
using testing::PyTest;

// Each object of the list read as a shared text.
std::vector<Shared<std::string>> texts(PyObject* list) {
  auto read = extract<std::vector<Shared<std::string>>>(list);
  EXPECT_TRUE(read.ok()) << chain(read.error());
  return read.ok() ? std::move(read).value() : std::vector<Shared<std::string>>{};
}

TEST_F(PyTest, AnObjectReadTwiceInAScopeIsReadOnce) {
  run("a = 'x' * 1000\nb = ''.join(['x'] * 1000)\nitems = [a, b, a, a]");
  Object items = eval("items");
  {
    ShareScope scope;
    const auto first = texts(items.get());
    ASSERT_EQ(first.size(), 4u);
    EXPECT_EQ(first[0].get(), first[2].get());
    EXPECT_EQ(first[0].get(), first[3].get());
    EXPECT_NE(first[0].get(), first[1].get());  // equal but another object
    EXPECT_EQ(*first[1], std::string(1000, 'x'));
    {
      ShareScope inner;  // changes nothing: the outer scope keeps sharing after it
    }
    const auto again = texts(items.get());
    ASSERT_EQ(again.size(), 4u);
    EXPECT_EQ(again[1].get(), first[1].get());
    EXPECT_EQ(debug::compact(again), debug::compact(std::vector<std::string>(4, std::string(1000, 'x'))));
  }
  const auto outside = texts(items.get());
  ASSERT_EQ(outside.size(), 4u);
  EXPECT_NE(outside[0].get(), outside[2].get());
}

}  // namespace
}  // namespace vesk::py

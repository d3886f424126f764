// The tables of `task list` and `task info`, built from task records made here.
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "commands/task/info.hpp"
#include "commands/task/list.hpp"
#include "tuifw/measure.hpp"
#include "test_support.hpp"

namespace vesk::commands::task {
namespace {

using inspect::task::TaskInfo;

// The optional description goes into attribs under the key "description", which is where the
// tables look for it.
TaskInfo make(std::string file, std::string name, std::optional<py::Any> description = std::nullopt) {
  TaskInfo t{std::move(file), std::move(name), {}};
  if (description) t.attribs.emplace("description", *description);
  return t;
}

// std::getline drops the final newline, so text ending in one yields no trailing empty entry.
std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

using test_support::plain;

// ANSI codes for dim and back to normal intensity, used to build expected cells.
const std::string kDim = "\x1b[2m", kUndim = "\x1b[22m";
std::string dim(const std::string& s) { return kDim + s + kUndim; }
std::string yellow(const std::string& s) { return "\x1b[93m" + s + "\x1b[39m"; }
py::Any str(std::string s) { return py::Any{py::Any::Str{std::move(s)}}; }

// Names sort by bytes, so "B" comes before "a" and "task" before "task2". The two tasks named "a"
// keep their input order. A non-string description such as Int 3 is shown as "3". Headers and
// sources are dim, names are yellow and descriptions are unstyled.
TEST(TaskTable, SortedByNameBytesWithStylesAndBorders) {
  auto table = list::task_table({make("b.py", "b", py::Any{py::Any::Int{3}}), make("a1.py", "a", str("first")),
                                 make("t2.py", "task2"), make("B.py", "B"), make("t.py", "task"), make("a2.py", "a")});
  const auto out = lines(table.render(200));
  EXPECT_EQ(out, (std::vector<std::string>{
                     "╭───────┬─────────────┬────────╮",
                     "│ " + dim("Task") + "  │ " + dim("Description") + " │ " + dim("Source") + " │",
                     "├───────┼─────────────┼────────┤",
                     "│ " + yellow("B") + "     │             │ " + dim("B.py") + "   │",
                     "│ " + yellow("a") + "     │ first       │ " + dim("a1.py") + "  │",
                     "│ " + yellow("a") + "     │             │ " + dim("a2.py") + "  │",
                     "│ " + yellow("b") + "     │ 3           │ " + dim("b.py") + "   │",
                     "│ " + yellow("task") + "  │             │ " + dim("t.py") + "   │",
                     "│ " + yellow("task2") + " │             │ " + dim("t2.py") + "  │",
                     "╰───────┴─────────────┴────────╯",
                 }));
}

TEST(TaskTable, FitToWidthCutsCellsHeaderIncluded) {
  // Widest entries 10, 40 and 20 positions: at 40 columns every column is 12 wide.
  auto table = list::task_table({make(std::string(20, 's'), std::string(10, 'n'), str(std::string(40, 'd')))});
  // At 40 columns, 4 border characters plus three columns of 12 (10 of text and 2 of padding) make
  // 40. The 10-character name just fits, while longer cells and the "Description" header end in
  // "…".
  const auto out = lines(plain(table.render(40)));
  ASSERT_EQ(out.size(), 5u);
  for (const auto& line : out) EXPECT_EQ(tuifw::display_width(line), 40u) << line;
  EXPECT_EQ(out[1], "│ Task       │ Descripti… │ Source     │");
  EXPECT_EQ(out[3], "│ nnnnnnnnnn │ ddddddddd… │ sssssssss… │");
  // Narrower than the narrowest table: every column at its padding, every cell emptied.
  const auto tiny = lines(plain(list::task_table({make("s", "n")}).render(5)));
  EXPECT_EQ(tiny[1], "│  │  │  │");
}

// Labels are padded to 13 columns, and empty values leave no trailing spaces. Parameters and
// return values follow a blank row.
TEST(TaskInfoTable, RowsFromTheDocstringOrTheTask) {
  auto rows = [](const TaskInfo& task, const std::optional<py::Docstring>& doc) {
    return lines(plain(info::info_table(task, doc).render()));
  };
  const TaskInfo described = make("dir/t.py", "t", str("From the attribute"));
  // No docstring: three rows, the description from the attribute, or empty.
  EXPECT_EQ(rows(described, std::nullopt),
            (std::vector<std::string>{"Name         t", "Source       dir/t.py", "Description  From the attribute"}));
  EXPECT_EQ(rows(make("t.py", "t"), std::nullopt),
            (std::vector<std::string>{"Name         t", "Source       t.py", "Description"}));

  py::Docstring doc;
  doc.description = "From the docstring";
  // Only the first parameter row carries the "Input" label. A parameter shows its name and
  // description, and "int" does not appear.
  doc.params = {{"a", "first", "int"}, {"b", std::nullopt, std::nullopt}};
  // The docstring's description wins; a parameter without a description shows its name.
  EXPECT_EQ(rows(described, doc),
            (std::vector<std::string>{"Name         t", "Source       dir/t.py", "Description  From the docstring", "",
                                      "Input        a first", "             b"}));

  // Returns without a description still adds an "Output" row. With no docstring description, the
  // attribute's text is kept.
  py::Docstring returns_only;
  returns_only.returns = py::DocstringReturns{std::nullopt};
  EXPECT_EQ(rows(described, returns_only),
            (std::vector<std::string>{"Name         t", "Source       dir/t.py", "Description  From the attribute", "",
                                      "Output"}));
  returns_only.returns->description = "The answer";
  EXPECT_EQ(rows(make("t.py", "t"), returns_only).back(), "Output       The answer");
}

TEST(TaskInfoTable, LabelsDimAndLongValuesWrapped) {
  py::Docstring doc;
  doc.description = "A description that is far too long to stand on one line of sixty columns.";
  auto table = info::info_table(make("t.py", "t"), doc);
  // Rendered without plain() so the label styling stays; 60 minus the 13-column label column
  // leaves 47 for the wrapped value.
  const auto out = lines(table.render(60));
  EXPECT_EQ(out[0], dim("Name") + "         t");
  // The label column keeps its 13 positions; the values wrap between words within 47.
  EXPECT_EQ(plain(out[2]), "Description  A description that is far too long to stand on");
  EXPECT_EQ(out[3], "             one line of sixty columns.");
  // Four rows only: with no parameters or returns, no blank separator row is added.
  ASSERT_EQ(out.size(), 4u);
}

}  // namespace
}  // namespace vesk::commands::task

// The object array that modules hand each other: elements copied in, kept through growth, read
// back by index, and refused out of range.
#include "engine/base/array_template.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(ArrayTemplateTest, ElementsSurviveGrowthCopiesAndRemoval) {
  NEngine::CArrayTemplate<std::string, const std::string&, NEngine::CObjectAlloc> names;
  EXPECT_EQ(names.GetSize(), 0);
  EXPECT_EQ(names.GetAt(0), nullptr);
  for (int i = 0; i < 40; ++i) EXPECT_EQ(names.Add("a fairly long player name " + std::to_string(i)), i);
  // Adding an element of the array itself while the buffer grows.
  while (names.GetSize() < names.GetCapacity()) names.Add("filler");
  names.Add(*names.GetAt(3));
  EXPECT_EQ(*names.GetAt(names.GetSize() - 1), "a fairly long player name 3");
  EXPECT_EQ(*names.GetAt(39), "a fairly long player name 39");
  EXPECT_EQ(names.GetAt(-1), nullptr);
  EXPECT_EQ(names.GetAt(names.GetSize()), nullptr);

  auto copy = names;
  *names.GetAt(0) = "changed";
  EXPECT_EQ(*copy.GetAt(0), "a fairly long player name 0");
  EXPECT_EQ(copy.GetSize(), names.GetSize());

  names.RemoveAll();
  EXPECT_EQ(names.GetSize(), 0);
  EXPECT_EQ(names.GetAt(0), nullptr);
  names.Add("again");
  EXPECT_EQ(*names.GetAt(0), "again");
}

}  // namespace

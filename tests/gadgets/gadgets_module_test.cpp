// The library finds its own handle, file and folder when it is loaded.
#include "gadgets/gadgets_module.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/win32/kernel/processes/module.h"

namespace {

// Checks that the library's handle is the one Windows has for the loaded Gadgets.dll, and that its
// reported path matches what Windows gives for that handle.
TEST(GadgetsModule, KnowsItsOwnFileAndFolderFromLoad) {
  HMODULE library = GetModuleHandleA("Gadgets.dll");
  ASSERT_NE(library, nullptr);
  EXPECT_EQ(NGadgets::GetModuleInstance(), library);
  char path[MAX_PATH] = {};
  ASSERT_GT(GetModuleFileNameA(library, path, MAX_PATH), 0u);
  EXPECT_STREQ(NGadgets::GetModulePath().c_str(), path);
  const std::string file = NGadgets::GetModulePath().c_str();
  ASSERT_GE(file.size(), std::string("\\Gadgets.dll").size());
  EXPECT_EQ(file.substr(file.size() - 12), "\\Gadgets.dll");
  // The folder keeps its trailing backslash, because only the 11 characters after the backslash of
  // "\Gadgets.dll" are cut.
  EXPECT_EQ(std::string(NGadgets::GetModuleFolder().c_str()), file.substr(0, file.size() - 11));
}

}  // namespace

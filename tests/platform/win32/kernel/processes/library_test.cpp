/*
 * Loading a missing library by bare name, by full path or by an empty name fails with
 * ERROR_MOD_NOT_FOUND, and null arguments fail too.
 */
#include "platform/win32/kernel/processes/library.h"

#include <gtest/gtest.h>

#include "platform/win32/kernel/handles.h"

namespace {

TEST(LibraryTest, AMissingLibraryFailsWithModuleNotFound) {
  for (const char* name : {"NoSuchPlugin.dll", "Z:\\no\\such\\folder\\Plugin.dll", ""}) {
    SetLastError(0);
    EXPECT_EQ(LoadLibraryA(name), nullptr) << name;
    EXPECT_EQ(GetLastError(), ERROR_MOD_NOT_FOUND) << name;
  }
  EXPECT_EQ(LoadLibraryA(nullptr), nullptr);
  EXPECT_EQ(GetProcAddress(nullptr, "CreateSpanCircus"), nullptr);
  EXPECT_FALSE(FreeLibrary(nullptr));
}

}  // namespace

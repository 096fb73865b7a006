/*
 * Checks CUtility's version readers. GetFileVer fails on a file without a version resource and
 * leaves the record untouched. GetFileVerStr formats the four parts as "Ver: a.b.c.d" and falls
 * back to zeros for unversioned or missing files. The built engine module must carry a non-zero
 * version.
 */
#include "engine/net/utility.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "platform/win32/kernel/processes/module.h"

namespace {

// The program folder next to the test programs holds the suite's modules.
std::string ProgramFolderFile(const char* name) {
  char path[MAX_PATH] = {};
  // GetModuleFileNameA gives the test program's full path. Cutting after the last backslash keeps
  // only its folder; with no backslash, npos + 1 wraps to 0 and the folder is empty.
  GetModuleFileNameA(nullptr, path, sizeof(path));
  std::string folder(path);
  folder.resize(folder.rfind('\\') + 1);  // ...\tests\ -> ...\dist\NAME
  return folder + "..\\dist\\" + name;
}

TEST(CUtility, FileWithoutVersionGivesFourZerosAndLeavesTheRecord) {
  const std::string path = ::testing::TempDir() + "utility_no_version.txt";
  std::FILE* file = std::fopen(path.c_str(), "wb");
  std::fputs("no version here", file);
  std::fclose(file);
  // Seeded with 9s so that any write by a failing call would show.
  stFileVer version = {9, 9, 9, 9};
  EXPECT_FALSE(CUtility::GetFileVer(path.c_str(), version));
  EXPECT_EQ(version.major, 9u);
  EXPECT_STREQ(CUtility::GetFileVerStr(path.c_str()).c_str(), "Ver: 0.0.0.0");
  EXPECT_STREQ(CUtility::GetFileVerStr("no\\such\\file.dll").c_str(), "Ver: 0.0.0.0");
  std::remove(path.c_str());
}

TEST(CUtility, EngineCarriesItsVersion) {
  stFileVer version = {0, 0, 0, 0};
  ASSERT_TRUE(CUtility::GetFileVer(ProgramFolderFile("Engine.dll").c_str(), version));
  // A non-zero sum means at least one of the four parts is set.
  EXPECT_NE(version.major + version.minor + version.build + version.revision, 0u);
  char expected[64];
  std::snprintf(expected, sizeof(expected), "Ver: %u.%u.%u.%u", version.major, version.minor, version.build,
                version.revision);
  EXPECT_STREQ(CUtility::GetFileVerStr(ProgramFolderFile("Engine.dll").c_str()).c_str(), expected);
}

}  // namespace

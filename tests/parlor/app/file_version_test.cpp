/*
 * Tests GetFileVersion, which reads the four stamped version parts of a file on disk into a DWORD
 * array, and the about box that lists module versions.
 */
#include "parlor/app/file_version.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/elements/ui_root.h"
#include "parlor/app/global_unit.h"
#include "parlor/hall/hall_view_item.h"
#include "parlor/views/title/over_item_view.h"

namespace {

namespace fs = std::filesystem;

TEST(FileVersionTest, ReadsTheStampedVersionOfAProgramOnDisk) {
  const std::string parlor = std::string(ProgramFolderOfLobby().c_str()) + "..\\dist\\Parlor.exe";
  // Prefilled with 9s so that every part must actually be written.
  DWORD version[4] = {9, 9, 9, 9};
  ASSERT_TRUE(GetFileVersion(parlor.c_str(), version));
  EXPECT_EQ(version[0], 1u);
  EXPECT_EQ(version[1], 0u);
  EXPECT_EQ(version[2], 0u);
  EXPECT_EQ(version[3], 1u);
}

TEST(FileVersionTest, AFileWithoutVersionOrNoFileFailsAndLeavesTheOutputAlone) {
  const fs::path plain = fs::temp_directory_path() / ("qv-no-version-" + std::to_string(getpid()) + ".dll");
  std::ofstream(plain) << "not a module";
  // "Z:" stands for the host root, so this names the temporary file in Windows form.
  const std::string windows = "Z:" + plain.string();
  DWORD version[4] = {7, 7, 7, 7};
  EXPECT_FALSE(GetFileVersion(windows.c_str(), version));
  EXPECT_FALSE(GetFileVersion("Z:\\no\\such\\file.exe", version));
  // On failure the output array keeps its earlier 7s.
  EXPECT_EQ(version[0], 7u);
  fs::remove(plain);
}

TEST(AboutBoxTest, TheFrameShowsTheModuleVersionsInTheAboutBox) {
  NEngine::CUIRoot root;
  CHallViewItem hall;
  root.AddChildAt(&hall, 0);
  // The views need a root whose child 0 is the hall, as set up above.
  ASSERT_TRUE(g_GlobalUnit.CreateGlobalViews(&root, "login", "caption"));
  CAbout& about = g_GlobalUnit.m_pOverItemView->GetAbout();
  about.LoadModuleVersions();
  // The test program's folder holds no Parlor.exe: a file without a version shows zeros.
  EXPECT_STREQ(about.GetVersionLine(0).c_str(), "Parlor.exe 0.0.0.0");
  g_GlobalUnit.ReleaseGlobalViews();
}

}  // namespace

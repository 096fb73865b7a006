// Remover's dialog and worker over a throw-away installation: what goes, what stays, and the
// progress the dialog shows on the way (saved in QV_SAMPLE_PICTURES as remover_progress_<n>.png
// and, half way, remover_dialog1.png).
#include <gtest/gtest.h>

#include "platform/backend/renderer.h"
#include "platform/test/msgbox_hook.h"
#include "platform/win32/user/display/display_state.h"
#include "removal_fixture.h"
#include "support/sample_pictures.h"

namespace {

using qvtest::ThrowawayInstallation;
namespace fs = std::filesystem;

constexpr char kProgramsList[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall";

class Removal : public ::testing::Test {
 protected:
  Removal() : installation(::testing::UnitTest::GetInstance()->current_test_info()->name()) {}

  // Runs the dialog over the folder the record names, as Remover does after the question.
  INT_PTR Remove(const std::string& location) {
    dialog.m_WorkThread.m_strInstallFolder = location.c_str();
    return dialog.DoModal();
  }

  ThrowawayInstallation installation;
  qvtest::WatchedRemoverDlg dialog;
};

// The dialog holds the suite's icon (resource 128 of Remover's list), which it shows as its own
// on the desktop (its title bar and task entry) and answers the drag-icon query with.
TEST_F(Removal, TheDialogShowsTheSuitesIcon) {
  const HICON icon = dialog.OnQueryDragIcon();
  ASSERT_NE(icon, nullptr);
  qvwin::backend::Image picture;
  ASSERT_TRUE(qvwin::detail::IconPicture(icon, &picture)) << "the icon carries its picture";
  EXPECT_EQ(picture.width, 32);
  EXPECT_EQ(picture.height, 32);
  installation.LayOut();
  EXPECT_EQ(Remove(ThrowawayInstallation::WindowsPath(installation.install)), IDOK);
  ASSERT_FALSE(dialog.reports.empty());
  EXPECT_EQ(dialog.desktopIcon.width, 32);
  EXPECT_EQ(dialog.desktopIcon.height, 32);
  EXPECT_TRUE(dialog.desktopIcon.pixels == picture.pixels) << "the desktop shows the suite's icon";
}

TEST_F(Removal, RemovesTheSuiteAndLeavesEverythingElse) {
  installation.LayOut();
  installation.LeaveRunLeftovers();
  ASSERT_TRUE(ThrowawayInstallation::HasKey(HKEY_LOCAL_MACHINE, remover::kProgramsListKey));
  EXPECT_EQ(Remove(ThrowawayInstallation::WindowsPath(installation.install)), IDOK);

  // Of the install folder only the player's own file is left, so the folder stays for it.
  EXPECT_EQ(ThrowawayInstallation::Entries(installation.install), std::vector<std::string>{"my notes.txt"});
  EXPECT_TRUE(fs::exists(installation.root / "games" / "decoy.txt"));
  // The links went; what they pointed to did not.
  EXPECT_TRUE(fs::exists(installation.outside / "target.txt"));
  EXPECT_TRUE(fs::exists(installation.outside / "folder" / "kept.txt"));
  // Shortcuts and the menu folder went; another program's menu entry stayed.
  EXPECT_FALSE(fs::exists(installation.desktop / (std::string(ThrowawayInstallation::kSuiteNameUtf8) + ".desktop")));
  EXPECT_FALSE(fs::exists(installation.quickLaunch / (std::string(ThrowawayInstallation::kSuiteNameUtf8) + ".desktop")));
  EXPECT_FALSE(fs::exists(installation.menu));
  EXPECT_TRUE(fs::exists(installation.home / ".local/share/applications/other.desktop"));
  // The record and the per-user key went; the keys marked to stay did.
  EXPECT_FALSE(ThrowawayInstallation::HasKey(HKEY_LOCAL_MACHINE, remover::kProgramsListKey));
  EXPECT_TRUE(ThrowawayInstallation::HasKey(HKEY_LOCAL_MACHINE, kProgramsList));
  EXPECT_FALSE(ThrowawayInstallation::HasKey(HKEY_CURRENT_USER, "Software\\ZeltoClient"));
  EXPECT_TRUE(ThrowawayInstallation::HasKey(HKEY_CURRENT_USER, "Software"));
}

TEST_F(Removal, ReportsEachItemAsAStepAndTheEndAsTheWholeBar) {
  installation.LayOut();
  dialog.picturesAt = {1, 10, 20};
  dialog.pictureStem = qvtest::SamplePictureFolder() + "/remover_progress_";
  Remove(ThrowawayInstallation::WindowsPath(installation.install));

  // The menu folder (2 entries and itself), the record, then the install folder: 4 files at the
  // top, data (3 files, a link, sub with 2 files, sub itself, data itself), QV (Common with a
  // picture, Common itself, the linked folder as one link, QV itself) and the folder itself.
  constexpr int kItems = 3 + 1 + 4 + 8 + 4 + 1;
  ASSERT_EQ(dialog.reports.size(), static_cast<size_t>(kItems + 1));
  for (int i = 0; i < kItems; ++i) {
    const qvtest::Report& report = dialog.reports[static_cast<size_t>(i)];
    EXPECT_EQ(report.total, 100);
    EXPECT_EQ(report.position, i + 1);
    // The bar shows the step: filled in proportion, to the pixel.
    EXPECT_NEAR(report.filledPixels, dialog.barWidth * report.position / report.total, 1) << "step " << i + 1;
  }
  EXPECT_EQ(dialog.reports.back().total, 100);
  EXPECT_EQ(dialog.reports.back().position, 100);
  EXPECT_GT(dialog.reports[19].filledPixels, dialog.reports[0].filledPixels);
}

TEST_F(Removal, ALargeInstallationScalesTheBarAndClosesOnlyAtTheEnd) {
  installation.LayOut(120);
  Remove(ThrowawayInstallation::WindowsPath(installation.install));
  constexpr int kItems = 3 + 1 + 4 + 8 + 4 + 1 + 121;
  ASSERT_EQ(dialog.reports.size(), static_cast<size_t>(kItems + 1));
  for (int i = 0; i < kItems; ++i) {
    EXPECT_EQ(dialog.reports[static_cast<size_t>(i)].total, kItems + 1);
    EXPECT_EQ(dialog.reports[static_cast<size_t>(i)].position, i + 1);
  }
  EXPECT_EQ(dialog.reports.back().position, kItems + 1);
  EXPECT_FALSE(fs::exists(installation.install / "data"));
}

TEST_F(Removal, AnInstallFolderOfTheHomeFolderIsLeftWholeAndTheRestRemoved) {
  installation.LayOut();
  const std::vector<std::string> before = ThrowawayInstallation::Entries(installation.install);
  installation.Record(ThrowawayInstallation::WindowsPath(installation.home));
  Remove(ThrowawayInstallation::WindowsPath(installation.home));
  EXPECT_EQ(ThrowawayInstallation::Entries(installation.install), before);
  EXPECT_TRUE(fs::exists(installation.home / ".local/share/applications/other.desktop"));
  EXPECT_FALSE(fs::exists(installation.menu));
  EXPECT_FALSE(ThrowawayInstallation::HasKey(HKEY_LOCAL_MACHINE, remover::kProgramsListKey));
}

TEST_F(Removal, AnEmptyInstallFolderRemovesOnlyShortcutsAndRecord) {
  installation.LayOut();
  const std::vector<std::string> before = ThrowawayInstallation::Entries(installation.install);
  Remove("");
  EXPECT_EQ(ThrowawayInstallation::Entries(installation.install), before);
  EXPECT_FALSE(fs::exists(installation.menu));
  EXPECT_FALSE(ThrowawayInstallation::HasKey(HKEY_LOCAL_MACHINE, remover::kProgramsListKey));
}

TEST_F(Removal, SavesAPictureOfTheDialogHalfWay) {
  installation.LayOut(40);
  dialog.picturesAt = {30};
  dialog.pictureStem = qvtest::SamplePictureFolder() + "/remover_dialog";
  Remove(ThrowawayInstallation::WindowsPath(installation.install));
  const std::string path = qvtest::SamplePictureFolder() + "/remover_dialog1.png";
  ASSERT_TRUE(fs::exists(path));
  // 30 of 100 steps: the bar is filled to 30 %.
  const auto at = std::find_if(dialog.reports.begin(), dialog.reports.end(),
                               [](const qvtest::Report& report) { return report.position == 30; });
  ASSERT_NE(at, dialog.reports.end());
  EXPECT_NEAR(at->filledPixels, dialog.barWidth * 30 / 100, 1);
}

}  // namespace

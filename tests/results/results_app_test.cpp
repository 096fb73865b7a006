// results: when it shows the crash notice, the notice's check box, and starting the login
// program on OK (a stand-in Login.exe records that it ran). The notice's picture is saved in
// QV_SAMPLE_PICTURES as results_notice.png.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/test/input.h"
#include "platform/test/program_starts.h"
#include "platform/test/window_capture.h"
#include "platform/windows.h"
#include "results/results_app.h"
#include "results/results_dlg.h"
#include "support/sample_pictures.h"

namespace {

// One table row: a command line and whether IsCrashDumpCommandLine must accept it.
struct Line {
  const char16_t* commandLine;
  bool wanted;
};

class CommandLines : public ::testing::TestWithParam<Line> {};

// Each row is checked on its own, so rows with one, two or no dump arguments, a non-.dmp file and
// overlong names all fail separately.
TEST_P(CommandLines, OnlyOneDumpArgumentAsksForTheNotice) {
  EXPECT_EQ(IsCrashDumpCommandLine(GetParam().commandLine), GetParam().wanted);
}

INSTANTIATE_TEST_SUITE_P(
    Table, CommandLines,
    ::testing::Values(Line{u"\"Z:\\qv\\results.exe\"", false}, Line{u"\"Z:\\qv\\results.exe\" a.dmp b.dmp", false},
                      Line{u"\"Z:\\qv\\results.exe\" crash.txt", false},
                      Line{u"\"Z:\\qv\\results.exe\" dt2024-01-02-03-04-05.dmp", true},
                      Line{u"results.exe \"Z:\\qv\\log\\my dump.dmp\"", true},
                      // 128 bytes and more do not fit the program's buffer: refused, not cut.
                      Line{u"results.exe aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa.dmp", false},
                      Line{u"results.exe \u4e2d\u4e2d\u4e2d\u4e2d\u4e2d\u4e2d\u4e2d\u4e2d\u4e2d\u4e2d\u4e2d\u4e2d\u4e2d\u4e2d\u4e2d\u4e2d\u4e2d\u4e2d\u4e2d\u4e2d\u4e2d\u4e2d\u4e2d\u4e2d\u4e2d\u4e2d\u4e2d\u4e2d\u4e2d\u4e2d\u4e2d\u4e2d\u4e2d\u4e2d\u4e2d\u4e2d\u4e2d\u4e2d\u4e2d\u4e2d\u4e2d\u4e2d\u4e2d.dmp", false}),
    [](const auto& info) { return "Line" + std::to_string(info.index); });

// Runs the real program with `parameters` and waits for it to end.
int RunResults(const char* parameters) {
  // Starts are watched before ShellExecuteA, so the launched process is recorded and its id can be
  // waited on.
  qvwin::test::WatchProgramStarts();
  const auto started = reinterpret_cast<intptr_t>(ShellExecuteA(nullptr, "open", QV_RESULTS_EXE, parameters, nullptr, 1));
  auto starts = qvwin::test::TakeProgramStarts();
  qvwin::test::StopWatchingProgramStarts();
  // ShellExecuteA reports success with a value above 32. -2 means the launch failed or not exactly
  // one start was recorded; otherwise the result is the program's exit code.
  if (started <= 32 || starts.size() != 1) return -2;
  return qvwin::test::WaitForProgram(starts[0].processId);
}

class ProgramWithoutNotice : public ::testing::TestWithParam<const char*> {};

TEST_P(ProgramWithoutNotice, EndsAtOnce) { EXPECT_EQ(RunResults(GetParam()), 0); }

// These are the refused command lines of the table above, so the program is expected to exit 0.
INSTANTIATE_TEST_SUITE_P(Table, ProgramWithoutNotice, ::testing::Values("", "a.dmp b.dmp", "crash.txt"));

// The notice in this process, from results' own template, in a folder with a stand-in
// Login.exe that writes its command line to a file.
class Notice : public ::testing::Test {
 protected:
  // Order matters: the template is registered before the dialog is made, and the current folder is
  // changed and starts are watched before OK can start Login.exe.
  void SetUp() override {
    // Registered once: the table must outlive every dialog made from it.
    static const qvwin::detail::ModuleResource* resource = [] {
      std::ifstream file(std::string(QV_SOURCE_DIR) + "/results/results.dlg", std::ios::binary);
      std::stringstream text;
      text << file.rdbuf();
      // Kept static so the data pointer handed to the resource stays valid for the rest of the
      // process.
      static const std::string dialogText = text.str();
      return new qvwin::detail::ModuleResource{"#5", "#102", dialogText.data(), dialogText.size()};
    }();
    qvwin::detail::RegisterModuleResources(nullptr, resource, 1);
    // The fixture's address and the test's name keep each test's folder apart.
    folder = std::filesystem::temp_directory_path() /
             ("results_test_" + std::to_string(reinterpret_cast<uintptr_t>(this)) + "_" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(folder);
    const auto standIn = folder / "Login.exe";
    std::ofstream(standIn) << "#!/bin/sh\nprintf '%s' \"$QV_COMMAND_LINE\" > started.txt\n";
    std::filesystem::permissions(standIn, std::filesystem::perms::owner_all);
    previous = std::filesystem::current_path();
    std::filesystem::current_path(folder);
    // Watching begins before the dialog exists, so a start made on OK is recorded for StandIn.
    qvwin::test::WatchProgramStarts();
    ASSERT_TRUE(dialog.Create(CresultsDlg::IDD));
    dialog.ShowWindow(SW_SHOW);
    qvwin::test::PumpMessages();
  }
  void TearDown() override {
    // m_hWnd is checked so that only a window that still exists is destroyed.
    if (dialog.m_hWnd) dialog.DestroyWindow();
    qvwin::test::PumpMessages();
    qvwin::test::StopWatchingProgramStarts();
    // The old current folder is restored before the temporary folder is deleted.
    std::filesystem::current_path(previous);
    std::filesystem::remove_all(folder);
  }
  void Click(int id) {
    CRect place;
    dialog.GetDlgItem(id)->GetWindowRect(&place);
    dialog.ScreenToClient(&place);
    // 5 pixels in from the left edge and halfway down, in the dialog's client coordinates.
    const int x = place.left + 5, y = (place.top + place.bottom) / 2;
    qvwin::test::InjectMouse(dialog.m_hWnd, WM_MOUSEMOVE, x, y);
    qvwin::test::InjectMouse(dialog.m_hWnd, WM_LBUTTONDOWN, x, y);
    qvwin::test::InjectMouse(dialog.m_hWnd, WM_LBUTTONUP, x, y);
    // Pumping makes the dialog handle the click before the test checks its state.
    qvwin::test::PumpMessages();
  }
  UINT Box() { return IsDlgButtonChecked(dialog.m_hWnd, CresultsDlg::kRestartBox); }
  // What the stand-in wrote once it ran, or "" when nothing was started.
  std::string StandIn() {
    // Taking the starts empties the record, so a later call sees only newer starts.
    auto starts = qvwin::test::TakeProgramStarts();
    if (starts.empty()) return "";
    EXPECT_EQ(starts.size(), 1u);
    EXPECT_EQ(qvwin::test::WaitForProgram(starts[0].processId), 0);
    std::ifstream file(folder / "started.txt");
    std::string line;
    std::getline(file, line);
    return line;
  }

  std::filesystem::path folder, previous;
  CresultsDlg dialog;
};

TEST_F(Notice, OpensWithTheBoxTickedAndOkStartsLogin) {
  EXPECT_EQ(Box(), BST_CHECKED);
  EXPECT_TRUE(dialog.RestartWanted());
  Click(IDOK);
  EXPECT_FALSE(dialog.IsWindowVisible());
  std::string expected;
  ASSERT_TRUE(qvwin::detail::FullWindowsPath("Login.exe", &expected));
  // The recorded command line is the quoted full path of Login.exe followed by one space.
  EXPECT_EQ(StandIn(), "\"" + expected + "\" ");
}

TEST_F(Notice, UntickedOkClosesWithoutStartingAnything) {
  Click(CresultsDlg::kRestartBox);
  EXPECT_EQ(Box(), BST_UNCHECKED);
  EXPECT_FALSE(dialog.RestartWanted());
  Click(IDOK);
  EXPECT_FALSE(dialog.IsWindowVisible());
  EXPECT_EQ(StandIn(), "");
}

TEST_F(Notice, TickingAgainRestoresTheStart) {
  Click(CresultsDlg::kRestartBox);
  Click(CresultsDlg::kRestartBox);
  EXPECT_EQ(Box(), BST_CHECKED);
  Click(IDOK);
  EXPECT_NE(StandIn(), "");
}

TEST_F(Notice, CancelClosesWithoutStartingAnything) {
  Click(IDCANCEL);
  EXPECT_FALSE(dialog.IsWindowVisible());
  EXPECT_EQ(StandIn(), "");
}

TEST_F(Notice, SavesItsPicture) {
  const std::string path = qvtest::SamplePictureFolder() + "/results_notice.png";
  EXPECT_TRUE(qvwin::test::SaveWindowPicture(dialog.m_hWnd, path));
  qvwin::test::WindowPicture picture;
  ASSERT_TRUE(qvwin::test::CaptureWindow(dialog.m_hWnd, &picture));
  // The captured picture must be 388 by 207 pixels.
  EXPECT_EQ(picture.width, 388);
  EXPECT_EQ(picture.height, 207);
}

}  // namespace

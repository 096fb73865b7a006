// Generated pictures and dialog templates for the skin-kit tests, registered as the program's
// resources, and a skinned dialog made from them.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "login/skin/skin_combo_box.h"
#include "login/skin/skin_controls.h"
#include "platform/test/input.h"
#include "platform/test/picture_files.h"
#include "platform/win32/kernel/processes/module.h"
#include "platform/win32/kernel/processes/resource.h"
#include "platform/test/window_capture.h"

namespace skintest {

// Picture ids of the fixture.
enum : UINT {
  kBackground = 130,  // 300 x 200, opaque blue-grey with a transparent right band
  kButtonStrip = 131, // 4 cells of 20 x 10: red, green, blue, grey
  kCheckStrip = 132,  // 2 cells of 12 x 12: white, black
  kProgressBack = 133,
  kProgressHead = 134,
  kProgressTile = 135,
  kProgressTail = 136,
  kRowMark = 137,     // 3 cells of 6 x 6
  kHalfWhite = 138,   // 1 x 1, white at alpha 128
  kKeyed = 139,       // 2 x 1 bitmap: the key colour, then green
  kOneCell = 140,     // 1 cell of 20 x 10, yellow
  kDialogTemplate = 171,
  kMissingTemplate = 999,
};

// Colours of the fixture's pictures (0xAARRGGBB).
constexpr uint32_t kBackColour = 0xFF405060u;
constexpr uint32_t kCellColours[4] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFF808080u};

// Registers the pictures and the template "171" (every control of the kit) once per program.
void RegisterSkinResources();

// The program's module handle, as the kit's pictures are looked up by.
HMODULE Program();

// A skinned dialog made from template 171 with its controls attached.
class SampleDialog : public CSkinDialog {
 public:
  SampleDialog() : CSkinDialog(kDialogTemplate, nullptr) {}
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* exchange) override;
  BOOL OnCmdMsg(UINT id, int code) override;

  CSkinButton button;
  CSkinButtonEx buttonEx;
  CSkinStatic label;
  CSkinProgress progress;
  CSkinCheck check;
  CSkinEdit edit{true};
  CSkinComboBox combo;
  std::vector<std::pair<UINT, int>> commands;
};

// Makes and shows a sample dialog, and reads its picture.
class SkinTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  uint32_t Pixel(int x, int y);
  // A point of a control in the dialog's client coordinates.
  POINT At(CWnd& control, int dx, int dy);
  void Click(POINT at);

  SampleDialog dialog;
};


namespace detail {

inline std::vector<uint32_t> Cells(const std::vector<uint32_t>& colours, int cellWidth, int height) {
  const int width = cellWidth * static_cast<int>(colours.size());
  std::vector<uint32_t> pixels(static_cast<size_t>(width * height));
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) pixels[static_cast<size_t>(y * width + x)] = colours[static_cast<size_t>(x / cellWidth)];
  }
  return pixels;
}

inline std::string Png(int width, int height, const std::vector<uint32_t>& pixels) {
  return qvwin::test::MakePng(width, height, pixels);
}

inline std::vector<uint32_t> Background() {
  std::vector<uint32_t> pixels(300 * 200, kBackColour);
  // The right-most 20 columns are see-through.
  for (int y = 0; y < 200; ++y) {
    for (int x = 280; x < 300; ++x) pixels[static_cast<size_t>(y * 300 + x)] = 0x00000000u;
  }
  return pixels;
}

// A BMP resource is the file without its 14-byte file header.
inline std::string BitmapResource(int width, int height, const std::vector<uint32_t>& pixels) {
  return qvwin::test::MakeBmp(width, height, pixels).substr(14);
}

// Every control of the kit, in the dialog's template units (1.5 pixels each).
constexpr char kTemplate[] =
    "RECT 0 0 200 133\n"
    "STYLE WS_POPUP\n"
    "FONT 9 \"MS Shell Dlg\"\n"
    "CONTROL 1001 Button 10 10 20 10 \"\" WS_TABSTOP\n"
    "CONTROL 1002 Button 40 10 20 10 \"\"\n"
    "CONTROL 1003 Static 10 30 80 10 \"label\"\n"
    "CONTROL 1004 Static 10 50 100 8 \"\" SS_NOTIFY\n"
    "CONTROL 1005 Button 10 70 80 10 \"remember\" BS_AUTOCHECKBOX | WS_TABSTOP\n"
    "CONTROL 1006 Edit 10 90 80 12 \"\" WS_TABSTOP\n"
    "CONTROL 1008 ComboBox 100 90 80 12 \"\" CBS_DROPDOWN | CBS_OWNERDRAWFIXED | WS_TABSTOP\n";

}  // namespace detail

inline HMODULE Program() { return GetModuleHandleA(nullptr); }

inline void RegisterSkinResources() {
  static bool done = false;
  if (done) return;
  done = true;
  static std::vector<std::string>* blobs = new std::vector<std::string>;
  static std::vector<qvwin::detail::ModuleResource>* table = new std::vector<qvwin::detail::ModuleResource>;
  blobs->reserve(16);
  auto add = [&](const char* type, UINT id, std::string bytes) {
    blobs->push_back(std::move(bytes));
    table->push_back({type, "#" + std::to_string(id), blobs->back().data(), blobs->back().size()});
  };
  add("PNG", kBackground, detail::Png(300, 200, detail::Background()));
  add("PNG", kButtonStrip, detail::Png(80, 10, detail::Cells({kCellColours[0], kCellColours[1], kCellColours[2], kCellColours[3]}, 20, 10)));
  add("PNG", kCheckStrip, detail::Png(24, 12, detail::Cells({0xFFFFFFFFu, 0xFF000000u}, 12, 12)));
  add("PNG", kProgressBack, detail::Png(150, 12, std::vector<uint32_t>(150 * 12, 0xFF202020u)));
  add("PNG", kProgressHead, detail::Png(10, 12, std::vector<uint32_t>(10 * 12, 0xFFFF8000u)));
  add("PNG", kProgressTile, detail::Png(8, 12, std::vector<uint32_t>(8 * 12, 0xFF00C000u)));
  add("PNG", kProgressTail, detail::Png(10, 12, std::vector<uint32_t>(10 * 12, 0xFF0080FFu)));
  add("PNG", kRowMark, detail::Png(18, 6, detail::Cells({0xFFFF00FFu, 0xFF00FFFFu, 0xFFFFFF00u}, 6, 6)));
  add("PNG", kHalfWhite, detail::Png(1, 1, {0x80FFFFFFu}));
  add("#2", kKeyed, detail::BitmapResource(2, 1, {0xFF00FFu, 0x00FF00u}));
  add("PNG", kOneCell, detail::Png(20, 10, std::vector<uint32_t>(200, 0xFFFFFF00u)));
  add("#5", kDialogTemplate, std::string(detail::kTemplate));
  qvwin::detail::RegisterModuleResources(nullptr, table->data(), table->size());
}

inline BOOL SampleDialog::OnInitDialog() {
  if (!CSkinDialog::OnInitDialog()) return FALSE;
  LoadSkinImage(kBackground, kSkinPngResource, Program());
  SizeToSkin();
  CRgn top;
  top.CreateRectRgn(0, 0, 300, 12);
  SetSkinRegion(&top);
  button.SetButtonImage(kButtonStrip, Program(), kSkinPngResource, 4);
  buttonEx.SetButtonImage(kButtonStrip, Program(), kSkinPngResource);
  buttonEx.SetHotRect(CRect(0, 0, 10, 10));
  label.SetTextColor(RGB(255, 255, 255));
  progress.SetBackImage(kProgressBack, Program(), kSkinPngResource);
  progress.SetBarImages(kProgressHead, kProgressTile, kProgressTail, Program(), kSkinPngResource);
  check.SetCheckImage(kCheckStrip, Program(), kSkinPngResource);
  combo.SetDropButtonImage(kButtonStrip, Program(), kSkinPngResource, 4);
  combo.SetRowMarkImage(kRowMark, Program(), kSkinPngResource);
  return TRUE;
}

inline void SampleDialog::DoDataExchange(CDataExchange* exchange) {
  DDX_Control(exchange, 1001, button);
  DDX_Control(exchange, 1002, buttonEx);
  DDX_Control(exchange, 1003, label);
  DDX_Control(exchange, 1004, progress);
  DDX_Control(exchange, 1005, check);
  DDX_Control(exchange, 1006, edit);
  DDX_Control(exchange, 1008, combo);
}

inline BOOL SampleDialog::OnCmdMsg(UINT id, int code) {
  commands.emplace_back(id, code);
  return CSkinDialog::OnCmdMsg(id, code);
}

inline void SkinTest::SetUp() {
  RegisterSkinResources();
  ASSERT_TRUE(dialog.Create(kDialogTemplate));
  dialog.ShowWindow(SW_SHOW);
  qvwin::test::PumpMessages();
  dialog.commands.clear();
}

inline void SkinTest::TearDown() {
  if (dialog.m_hWnd) dialog.DestroyWindow();
  qvwin::test::PumpMessages();
}

inline uint32_t SkinTest::Pixel(int x, int y) {
  qvwin::test::PumpMessages();
  qvwin::test::WindowPicture picture;
  EXPECT_TRUE(qvwin::test::CaptureWindow(dialog.m_hWnd, &picture));
  return picture.At(x, y);
}

inline POINT SkinTest::At(CWnd& control, int dx, int dy) {
  CRect place;
  control.GetWindowRect(&place);
  dialog.ScreenToClient(&place);
  return {place.left + dx, place.top + dy};
}

inline void SkinTest::Click(POINT at) {
  qvwin::test::InjectMouse(dialog.m_hWnd, WM_MOUSEMOVE, at.x, at.y);
  qvwin::test::InjectMouse(dialog.m_hWnd, WM_LBUTTONDOWN, at.x, at.y);
  qvwin::test::InjectMouse(dialog.m_hWnd, WM_LBUTTONUP, at.x, at.y);
  qvwin::test::PumpMessages();
}

}  // namespace skintest

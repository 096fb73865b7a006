// The skinned controls: cells per state, the progress bar's parts, the check box, the edit's
// see-through background and the account combo box's delete area.
#include <gtest/gtest.h>

#include "tests/login/skin/skin_fixture.h"

namespace {

using namespace skintest;

// The cell follows the state: 0 at rest, 1 hovered, 2 pressed, back to 1 on release, 3 when
// disabled and 0 again after the pointer leaves; a release over the button reports BN_CLICKED with
// id 1001.
TEST_F(SkinTest, TheButtonShowsTheCellOfItsState) {
  const POINT centre = At(dialog.button, 10, 7);
  EXPECT_EQ(Pixel(centre.x, centre.y), kCellColours[0]);
  qvwin::test::InjectMouse(dialog.m_hWnd, WM_MOUSEMOVE, centre.x, centre.y);
  EXPECT_EQ(Pixel(centre.x, centre.y), kCellColours[1]);
  qvwin::test::InjectMouse(dialog.m_hWnd, WM_LBUTTONDOWN, centre.x, centre.y);
  EXPECT_EQ(Pixel(centre.x, centre.y), kCellColours[2]);
  qvwin::test::InjectMouse(dialog.m_hWnd, WM_LBUTTONUP, centre.x, centre.y);
  EXPECT_EQ(Pixel(centre.x, centre.y), kCellColours[1]);
  // Disabled shows the last cell even while hovered.
  dialog.button.EnableWindow(FALSE);
  // Disabled wins over hovered, because the pointer has not moved away.
  EXPECT_EQ(Pixel(centre.x, centre.y), kCellColours[3]);
  dialog.button.EnableWindow(TRUE);
  qvwin::test::InjectPointerLeave(dialog.m_hWnd);
  EXPECT_EQ(Pixel(centre.x, centre.y), kCellColours[0]);
  ASSERT_FALSE(dialog.commands.empty());
  // commands holds the (id, notification) pairs the dialog received, in the order they came.
  EXPECT_EQ(dialog.commands.back(), (std::pair<UINT, int>(1001, BN_CLICKED)));
}

TEST_F(SkinTest, ButtonSizeIsOneCellAndAOneCellPictureShowsItAlways) {
  int width = 0, height = 0;
  dialog.button.GetButtonSize(width, height);
  // One cell of the picture is 20 by 10 pixels.
  EXPECT_EQ(width, 20);
  EXPECT_EQ(height, 10);
  // A zero first argument and a zero cell count are both refused.
  EXPECT_FALSE(dialog.button.SetButtonImage(0, Program(), kSkinPngResource, 4));
  EXPECT_FALSE(dialog.button.SetButtonImage(kOneCell, Program(), kSkinPngResource, 0));
  ASSERT_TRUE(dialog.button.SetButtonImage(kOneCell, Program(), kSkinPngResource, 1));
  const POINT centre = At(dialog.button, 10, 5);
  qvwin::test::InjectMouse(dialog.m_hWnd, WM_MOUSEMOVE, centre.x, centre.y);
  qvwin::test::InjectMouse(dialog.m_hWnd, WM_LBUTTONDOWN, centre.x, centre.y);
  // With a single cell, the pressed state shows that one cell.
  EXPECT_EQ(Pixel(centre.x, centre.y), 0xFFFFFF00u);
  qvwin::test::InjectMouse(dialog.m_hWnd, WM_LBUTTONUP, centre.x, centre.y);
}

TEST_F(SkinTest, TheExtendedButtonReactsOnlyInsideItsHotRectangle) {
  // At x 15 the pointer is over the button but outside its hot rectangle; at x 5 it is inside.
  const POINT cold = At(dialog.buttonEx, 15, 5), hot = At(dialog.buttonEx, 5, 5);
  qvwin::test::InjectMouse(dialog.m_hWnd, WM_MOUSEMOVE, cold.x, cold.y);
  EXPECT_EQ(Pixel(hot.x, hot.y), kCellColours[0]);
  EXPECT_FALSE(dialog.buttonEx.IsHovered());
  Click(cold);
  // No command from id 1002 may come from a click outside the hot rectangle.
  for (const auto& [id, code] : dialog.commands) EXPECT_NE(id, 1002u) << code;
  qvwin::test::InjectMouse(dialog.m_hWnd, WM_MOUSEMOVE, hot.x, hot.y);
  // The hover state is only updated once the pending messages have been handled.
  qvwin::test::PumpMessages();
  EXPECT_TRUE(dialog.buttonEx.IsHovered());
  EXPECT_EQ(Pixel(hot.x, hot.y), kCellColours[1]);
  Click(hot);
  ASSERT_FALSE(dialog.commands.empty());
  EXPECT_EQ(dialog.commands.back(), (std::pair<UINT, int>(1002, BN_CLICKED)));
}

// fill is the filled width in pixels, tiles holds each tile's left x, and tail is the tail's left
// x or -1 when it is not drawn.
struct BarCase {
  int fill;
  bool head;
  std::vector<int> tiles;
  int tail;
};

class ProgressLayout : public ::testing::TestWithParam<BarCase> {};

TEST_P(ProgressLayout, PlacesHeadTilesAndTail) {
  // Width 150, head 10, tile 8, tail 10.
  const auto layout = CSkinProgress::Layout(GetParam().fill, 150, 10, 8, 10);
  EXPECT_EQ(layout.head, GetParam().head);
  EXPECT_EQ(layout.tiles, GetParam().tiles);
  EXPECT_EQ(layout.tail, GetParam().tail);
}

INSTANTIATE_TEST_SUITE_P(Table, ProgressLayout,
                         ::testing::Values(BarCase{0, false, {}, -1}, BarCase{7, true, {}, -1},
                                           BarCase{10, true, {}, -1}, BarCase{26, true, {10, 18}, -1},
                                           BarCase{27, true, {10, 18, 26}, -1},
                                           BarCase{150, true, {10, 18, 26, 34, 42, 50, 58, 66, 74, 82, 90, 98, 106, 114, 122, 130, 138}, 140}),
                         [](const auto& info) { return "Fill" + std::to_string(info.param.fill); });

TEST_F(SkinTest, AnEmptyBarShowsOnlyTheDialogAndAFullOneHeadTilesAndTail) {
  dialog.progress.SetPos(0, 100);
  // x 2 lies in the head, x 70 in a tile and x 147 in the tail.
  const POINT left = At(dialog.progress, 2, 6), middle = At(dialog.progress, 70, 6), right = At(dialog.progress, 147, 6);
  EXPECT_EQ(Pixel(left.x, left.y), kBackColour);
  EXPECT_EQ(Pixel(middle.x, middle.y), kBackColour);
  dialog.progress.SetPos(100, 100);
  EXPECT_EQ(Pixel(left.x, left.y), 0xFFFF8000u);
  EXPECT_EQ(Pixel(middle.x, middle.y), 0xFF00C000u);
  EXPECT_EQ(Pixel(right.x, right.y), 0xFF0080FFu);
  // A total of zero cannot divide the bar: nothing but the dialog.
  dialog.progress.SetPos(5, 0);
  EXPECT_EQ(Pixel(middle.x, middle.y), kBackColour);
}

// A download reports its progress far more often than the bar's edge moves: only a report that
// moves it by a pixel (the bar is 150 wide) asks for the bar to be drawn again.
TEST_F(SkinTest, TheBarIsDrawnAgainOnlyWhenItsEdgeMoves) {
  const HWND bar = dialog.progress.m_hWnd;
  // The pending messages are handled and the bar is marked valid first, so any update region
  // afterwards comes from this one SetPos.
  auto drawnAgain = [&](int done) {
    qvwin::test::PumpMessages();
    ValidateRect(bar, nullptr);
    dialog.progress.SetPos(done, 1500000);
    RECT update{};
    return GetUpdateRect(bar, &update, FALSE) != FALSE;
  };
  // 500000 of 1500000 is a third of 150, i.e. 50 pixels; 509999 still truncates to 50, and 510000
  // gives 51.
  EXPECT_TRUE(drawnAgain(500000));   // 50 pixels
  EXPECT_FALSE(drawnAgain(500001));  // still 50
  EXPECT_FALSE(drawnAgain(509999));
  EXPECT_TRUE(drawnAgain(510000));  // 51
  EXPECT_EQ(dialog.progress.GetPos(), 510000);
  // Going back to zero moves the edge too, so the bar is drawn again.
  EXPECT_TRUE(drawnAgain(0)) << "the bar empties";
}

TEST_F(SkinTest, AProgressPressTellsTheParent) {
  const POINT at = At(dialog.progress, 5, 5);
  qvwin::test::InjectMouse(dialog.m_hWnd, WM_LBUTTONDOWN, at.x, at.y);
  qvwin::test::InjectMouse(dialog.m_hWnd, WM_LBUTTONUP, at.x, at.y);
  int told = 0;
  MSG msg;
  // At most 100 messages are taken, so the loop ends even if messages keep arriving; the press
  // must be reported exactly once.
  for (int i = 0; i < 100 && PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE); ++i) {
    if (msg.message == kProgressPressMessage && msg.hwnd == dialog.m_hWnd) ++told;
    DispatchMessageW(&msg);
  }
  EXPECT_EQ(told, 1);
}

TEST_F(SkinTest, TheCheckBoxTogglesAndShowsTheTickedCell) {
  const POINT box = At(dialog.check, 6, 6);
  // The unticked cell shows white at the box's centre and the ticked cell shows black.
  EXPECT_EQ(Pixel(box.x, box.y), 0xFFFFFFFFu);
  Click(box);
  EXPECT_EQ(dialog.check.GetCheck(), BST_CHECKED);
  EXPECT_EQ(Pixel(box.x, box.y), 0xFF000000u);
  Click(box);
  EXPECT_EQ(dialog.check.GetCheck(), BST_UNCHECKED);
  EXPECT_EQ(Pixel(box.x, box.y), 0xFFFFFFFFu);
}

TEST_F(SkinTest, TheEditLetsTheDialogShowThroughAndSelectsAllOnFocus) {
  dialog.edit.SetText("typed");
  // x 110 lies past the end of the five typed characters, where the dialog's background shows.
  const POINT empty = At(dialog.edit, 110, 9);
  EXPECT_EQ(Pixel(empty.x, empty.y), kBackColour);
  dialog.edit.SetFocus();
  int start = -1, end = -1;
  dialog.edit.GetSel(start, end);
  EXPECT_EQ(start, 0);
  // Focus selects the whole text, characters 0 to 5.
  EXPECT_EQ(end, 5);
}

class AccountSink : public IEditInputSink {
 public:
  void OnAccountSelect(LPCSTR text, int row) override { selected.emplace_back(text, row); }
  void OnAccountDelete(LPCSTR text, int row) override { deleted.emplace_back(text, row); }
  std::vector<std::pair<std::string, int>> selected, deleted;
};

class AccountCombo : public SkinTest {
 protected:
  // The three accounts are added in order, so rows 0 to 2 hold alice, bob and carol.
  void SetUp() override {
    SkinTest::SetUp();
    for (const char* account : kAccounts) dialog.combo.AddString(account);
    dialog.combo.SetEditInputSink(&sink);
  }
  // Clicks row `row` of the dropped list at `x` pixels from its left.
  void ClickRow(int row, int x) {
    // The dropped list holds the mouse capture, which is how its window is found.
    dialog.combo.DropButton().SendMessage(BM_CLICK);
    qvwin::test::PumpMessages();
    ASSERT_TRUE(dialog.combo.GetDroppedState());
    HWND list = GetCapture();
    ASSERT_NE(list, nullptr);
    const int h = dialog.combo.GetItemHeight(0);
    // Aims at the vertical middle of the row: row * h + h / 2.
    qvwin::test::InjectMouse(list, WM_MOUSEMOVE, x, row * h + h / 2);
    qvwin::test::InjectMouse(list, WM_LBUTTONDOWN, x, row * h + h / 2);
    qvwin::test::InjectMouse(list, WM_LBUTTONUP, x, row * h + h / 2);
    qvwin::test::PumpMessages();
  }
  static constexpr const char* kAccounts[3] = {"alice", "bob", "carol"};
  AccountSink sink;
};

TEST_F(AccountCombo, ClickingARowPicksItsAccount) {
  ClickRow(1, 10);
  CString text;
  dialog.combo.GetWindowText(text);
  EXPECT_STREQ(text, "bob");
  EXPECT_TRUE(sink.deleted.empty());
  bool told = false;
  // 1008 is the combo box's id; choosing a row reports CBN_SELCHANGE.
  for (auto& c : dialog.commands) told |= c.first == 1008 && c.second == CBN_SELCHANGE;
  EXPECT_TRUE(told);
}

TEST_F(AccountCombo, ClickingTheRightMostTwentyPixelsDeletesTheAccountSilently) {
  const int width = dialog.combo.GetDroppedWidth();
  // Five pixels from the right edge of the dropped list falls inside the delete area.
  ClickRow(2, width - 5);
  ASSERT_EQ(sink.deleted.size(), 1u);
  EXPECT_EQ(sink.deleted[0], (std::pair<std::string, int>("carol", 2)));
  // A delete reports the account and its row to the sink and does not change the selection.
  for (auto& c : dialog.commands) EXPECT_FALSE(c.first == 1008 && c.second == CBN_SELCHANGE);
}

TEST_F(AccountCombo, TheDropButtonSitsAtTheRightEdge) {
  CRect combo, button;
  dialog.combo.GetClientRect(&combo);
  dialog.combo.DropButton().GetWindowRect(&button);
  dialog.combo.ScreenToClient(&button);
  // The drop button's right edge lines up with the combo box's client area, and the button is 20
  // pixels wide.
  EXPECT_EQ(button.right, combo.right);
  EXPECT_EQ(button.Width(), 20);
}

}  // namespace

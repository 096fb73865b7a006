// The drop-down list: building its frame from one picture, rows stacked under the inset and
// shortened with an ellipsis, opening upwards from an anchor, the hover highlight, a press on a
// row hiding the list and firing one LIST_CLICK with the row's number, presses outside the rows
// doing nothing, and refilling that reuses the rows.
#include "engine/widgets/list_ctrl.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/events/event_names.h"
#include "tests/engine/support/element_recorder.h"
#include "tests/engine/widgets/widget_scene.h"

namespace {

using NEngine::CEventArgs;
using NEngine::CListCtrl;
using NEngine::CListItem;
using NEngine::ListEvent;
using NEngine::TCallBack;
using NEngine::TResult;
using qvtest::Mouse;

constexpr UINT kLeft = 0x0001;
constexpr uint32_t kHighlight = 0x204060;

// Every LIST_CLICK heard, as "row" entries.
class ClickLog {
 public:
  TResult OnClick(const CEventArgs& args) {
    const auto* e = dynamic_cast<const ListEvent*>(&args);
    std::string entry = e ? std::to_string(e->m_wRow) : std::string("?");
    if (std::string(args.GetTypeName().c_str()) != "ListEvent") entry += "!";
    if (std::string(args.GetEventName().c_str()) != "LIST_CLICK") entry += "?";
    if (!log.empty()) log += ' ';
    log += entry;
    return NEngine::TR_HANDLED;
  }
  std::string Take() {
    std::string out = log;
    log.clear();
    return out;
  }
  std::string log;
};

// A frame picture of 3 x 3 cells of 10 pixels (cell n in CellColour(n)), and a highlight of one
// colour.
class ListCtrlTest : public qvtest::WidgetSceneTest {
 protected:
  void SetUp() override {
    WidgetSceneTest::SetUp();
    if (HasFatalFailure()) return;
    AddStrip("frame", 3, 3, 10, 10);
    AddPicture("hl", Texture(4, 4, std::vector<uint32_t>(16, kHighlight)), 4, 4);
  }
  void TearDown() override {
    root_.MouseLeaved(Mouse(0, 0));
    root_.LButtonUp(Mouse(0, 0));
    root_.MouseLeaved(Mouse(0, 0));
    WidgetSceneTest::TearDown();
  }
  // Rows of 16 with insets 3 (across) and 4 (down), built 136 wide, opened at (20, bottom) 120
  // wide: a list of n rows spans y bottom - (16n + 8) to bottom.
  void Open(CListCtrl& list, const std::vector<const char*>& rows, float bottom = 140) {
    ASSERT_TRUE(list.CreateList(SRect(0, 0, 136, 100), "frame", "hl", 16));
    list.NExcursion(3, 4);
    for (const char* row : rows) ASSERT_TRUE(list.InsertItem(row, 0xFF000000u));
    ASSERT_TRUE(list.UpdateList(SPoint(20, bottom), 120));
    list.Visiable(true);
    list.HookEvent(ListEvent::LIST_CLICK, TCallBack(&ClickLog::OnClick, &clicks_));
    root_.AddChild(&list);
  }
  void Press(float x, float y) {
    root_.MouseMoved(Mouse(x, y));
    root_.LButtonDown(Mouse(x, y, kLeft));
    root_.LButtonUp(Mouse(x, y));
  }

  ClickLog clicks_;
};

TEST_F(ListCtrlTest, StartsEmptyWithNoHoverRow) {
  CListCtrl list;
  EXPECT_EQ(list.GetEleType(), NEngine::DX_ELE_CONTAINER);
  EXPECT_EQ(list.GetChildCount(), 0u);
  EXPECT_EQ(list.GetHoverRow(), 0xFFFF);
  EXPECT_EQ(list.GetItemCount(), 0);
  EXPECT_EQ(list.GetContent(0), nullptr);
  EXPECT_FALSE(list.UpdateList(SPoint(5, 5), 50));
}

TEST_F(ListCtrlTest, CreateListRefusesAMissingPictureName) {
  const struct {
    const char* frame;
    const char* highlight;
  } cases[] = {{nullptr, "hl"}, {"", "hl"}, {"frame", nullptr}, {"frame", ""}};
  for (const auto& c : cases) {
    CListCtrl list;
    EXPECT_FALSE(list.CreateList(SRect(1, 2, 136, 100), c.frame, c.highlight, 16));
    EXPECT_EQ(list.GetChildCount(), 0u);
    EXPECT_EQ(list._GetPos(), SPoint(0, 0));
    EXPECT_FALSE(list._GetEnableMouse());
  }
}

TEST_F(ListCtrlTest, CreateListCutsTheFramePictureIntoNineParts) {
  CListCtrl list;
  ASSERT_TRUE(list.CreateList(SRect(7, 9, 136, 100), "frame", "hl", 16));
  EXPECT_EQ(list._GetPos(), SPoint(7, 9));
  EXPECT_EQ(list._GetSize(), SSize(136, 100));
  ASSERT_EQ(list.GetChildCount(), 11u);
  EXPECT_EQ(list.GetChildAt(0), &list.GetMouseSurface());
  EXPECT_EQ(list.GetChildAt(10), &list.GetHighlight());
  const struct {
    NEngine::NineFramePart part;
    NEngine::CRect cut;
  } cuts[] = {
      {NEngine::NINE_TOP, {10, 0, 20, 10}},         {NEngine::NINE_BOTTOM, {10, 20, 20, 30}},
      {NEngine::NINE_LEFT, {0, 10, 10, 20}},        {NEngine::NINE_RIGHT, {20, 10, 30, 20}},
      {NEngine::NINE_CENTRE, {10, 10, 20, 20}},     {NEngine::NINE_TOP_LEFT, {0, 0, 10, 10}},
      {NEngine::NINE_BOTTOM_LEFT, {0, 20, 10, 30}}, {NEngine::NINE_TOP_RIGHT, {20, 0, 30, 10}},
      {NEngine::NINE_BOTTOM_RIGHT, {20, 20, 30, 30}},
  };
  for (const auto& c : cuts) {
    SCOPED_TRACE(c.part);
    NEngine::CDxImage& image = list.GetFramePart(c.part);
    // Children in the members' order, right after the mouse surface.
    EXPECT_EQ(list.GetChildAt(1 + c.part), &image);
    EXPECT_EQ(image.GetResourceName(), BaseString("frame"));
    EXPECT_EQ(image.GetCliperRect(), c.cut);
    EXPECT_FALSE(image._GetEnableMouse());
  }
  EXPECT_EQ(list.GetHighlight()._GetSize(), SSize(136, 16));
  EXPECT_FALSE(list.GetHighlight()._GetVisiable());
  EXPECT_FALSE(list.GetHighlight()._GetEnableMouse());
  EXPECT_EQ(list.GetMouseSurface()._GetSize(), SSize(136, 100));
  EXPECT_TRUE(list.GetMouseSurface()._GetEnableMouse());
  EXPECT_TRUE(list._GetEnableMouse());
  // A second build would list every part twice.
  EXPECT_FALSE(list.CreateList(SRect(0, 0, 50, 50), "frame", "hl", 20));
  EXPECT_EQ(list.GetChildCount(), 11u);
  EXPECT_EQ(list.GetRowHeight(), 16);
}

TEST_F(ListCtrlTest, RowsStackUnderTheTopInsetAndKeepTheirWholeText) {
  CListCtrl list;
  ASSERT_TRUE(list.CreateList(SRect(0, 0, 136, 100), "frame", "hl", 16));
  list.NExcursion(3, 4);
  EXPECT_EQ(list.GetHighlight()._GetX(), 3);
  EXPECT_FALSE(list.InsertItem(nullptr, 0xFF000000u));
  EXPECT_FALSE(list.InsertItem("", 0xFF000000u));
  ASSERT_TRUE(list.InsertItem("one", 0xFF112233u));
  ASSERT_TRUE(list.InsertItem("两个", 0xFF445566u));
  ASSERT_EQ(list.GetItemCount(), 2);
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    CListItem* row = list.GetItemAt(i);
    EXPECT_EQ(row->m_wRow, i);
    EXPECT_EQ(row->_GetParent(), &list);
    EXPECT_EQ(row->_GetPos(), SPoint(3, 4 + 16 * i));
    EXPECT_EQ(row->_GetSize(), SSize(130, 16));
    EXPECT_EQ(row->GetFormat() & DT_VCENTER, static_cast<DWORD>(DT_VCENTER));
  }
  EXPECT_EQ(list.GetItemAt(0)->GetText(), BaseString("one"));
  EXPECT_EQ(list.GetItemAt(1)->GetColor(), 0xFF445566u);
  EXPECT_STREQ(list.GetContent(1), "两个");
  EXPECT_EQ(list.GetContent(2), nullptr);
  // Rows already made keep the insets they were made with.
  list.NExcursion(10, 10);
  EXPECT_EQ(list.GetItemAt(0)->_GetX(), 3);
  list.UpdateList();
  EXPECT_EQ(list.GetItemAt(0)->_GetY(), 10);
  EXPECT_EQ(list.GetItemAt(1)->_GetY(), 26);
}

TEST_F(ListCtrlTest, ATooWideRowEndsInAnEllipsis) {
  CListCtrl list;
  ASSERT_TRUE(list.CreateList(SRect(0, 0, 60, 100), "frame", "hl", 16));
  const char* wide = "这是一行很长很长的文字 with Latin too";
  ASSERT_TRUE(list.InsertItem(wide, 0xFF000000u));
  ASSERT_TRUE(list.InsertItem("ok", 0xFF000000u));
  const std::string shown = list.GetItemAt(0)->GetText().c_str();
  ASSERT_GE(shown.size(), 2u);
  // The ellipsis of the ANSI code page, after a whole leading part of the text.
  EXPECT_EQ(shown.substr(shown.size() - 2), "\xA1\xAD");
  const std::string left = shown.substr(0, shown.size() - 2);
  EXPECT_EQ(std::string(wide).compare(0, left.size(), left), 0);
  EXPECT_LT(left.size(), std::string(wide).size());
  EXPECT_LE(list.GetItemAt(0)->GetWidth(), 60);
  EXPECT_STREQ(list.GetContent(0), wide);
  EXPECT_EQ(list.GetItemAt(1)->GetText(), BaseString("ok"));
  // A row with no width at all shows the ellipsis alone.
  CListCtrl narrow;
  ASSERT_TRUE(narrow.CreateList(SRect(0, 0, 0, 100), "frame", "hl", 16));
  ASSERT_TRUE(narrow.InsertItem("abc", 0xFF000000u));
  EXPECT_EQ(narrow.GetItemAt(0)->GetText(), BaseString("…"));
}

TEST_F(ListCtrlTest, OpensUpwardsWithItsBottomOnTheAnchor) {
  CListCtrl list;
  Open(list, {"a", "b", "c"});
  EXPECT_EQ(list._GetPos(), SPoint(20, 84));
  EXPECT_EQ(list._GetSize(), SSize(120, 56));
  EXPECT_EQ(list.GetMouseSurface()._GetSize(), SSize(120, 56));
  EXPECT_EQ(list.GetHighlight()._GetSize(), SSize(114, 16));
  const struct {
    NEngine::NineFramePart part;
    SPoint at;
    SSize size;
  } frame[] = {
      {NEngine::NINE_TOP_LEFT, {0, 0}, {10, 10}},     {NEngine::NINE_TOP, {10, 0}, {100, 10}},
      {NEngine::NINE_TOP_RIGHT, {110, 0}, {10, 10}},  {NEngine::NINE_LEFT, {0, 10}, {10, 36}},
      {NEngine::NINE_BOTTOM_LEFT, {0, 46}, {10, 10}}, {NEngine::NINE_BOTTOM, {10, 46}, {100, 10}},
      {NEngine::NINE_BOTTOM_RIGHT, {110, 46}, {10, 10}}, {NEngine::NINE_RIGHT, {110, 10}, {10, 36}},
      {NEngine::NINE_CENTRE, {10, 10}, {100, 36}},
  };
  for (const auto& f : frame) {
    SCOPED_TRACE(f.part);
    EXPECT_EQ(list.GetFramePart(f.part)._GetPos(), f.at);
    EXPECT_EQ(list.GetFramePart(f.part)._GetSize(), f.size);
  }
  // The rows are not laid out again.
  EXPECT_EQ(list.GetItemAt(2)->_GetY(), 36);
  EXPECT_EQ(list.GetItemAt(2)->_GetWidth(), 130);
  // Emptied, it refuses to move.
  list.RevertRich();
  EXPECT_FALSE(list.UpdateList(SPoint(0, 0), 10));
  EXPECT_EQ(list._GetPos(), SPoint(20, 84));
}

enum Op { MOVE, PRESS, LEAVE };

struct Step {
  const char* what;
  Op op;
  float x, y;
  int hover;
  bool highlighted;
  float highlightY;
  bool visible;
  const char* heard;
};

// Rows on screen: x from 23, row 0 at y 88-104, row 1 104-120, row 2 120-136; the list spans
// y 84-140 and x 20-140.
TEST_F(ListCtrlTest, PointerHighlightsRowsAndAPressChoosesOne) {
  CListCtrl list;
  Open(list, {"zero", "one", "two"});
  const std::vector<Step> steps = {
      {"onto row 1", MOVE, 50, 110, 1, true, 20, true, ""},
      {"within row 1", MOVE, 60, 115, 1, true, 20, true, ""},
      {"onto row 0", MOVE, 50, 90, 0, true, 4, true, ""},
      {"into the top inset", MOVE, 50, 86, 0, true, 4, true, ""},
      {"into the left inset", MOVE, 21, 125, 0, true, 4, true, ""},
      {"below the rows", MOVE, 50, 138, 0, true, 4, true, ""},
      {"leaving hides the highlight", LEAVE, 0, 0, 0, false, 4, true, ""},
      {"back onto the same row: still hidden", MOVE, 50, 90, 0, false, 4, true, ""},
      {"another row shows it again", MOVE, 50, 125, 2, true, 36, true, ""},
      {"a press in the left inset", PRESS, 22, 110, 2, true, 36, true, ""},
      {"a press in the top inset", PRESS, 50, 85, 2, true, 36, true, ""},
      {"a press below the last row", PRESS, 50, 137, 2, true, 36, true, ""},
      // Hidden, the list is left: the root's leave notice hides the highlight too.
      {"a press on row 1 closes the list and tells its number", PRESS, 100, 112, 1, false, 20, false, "1"},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    switch (s.op) {
      case MOVE: root_.MouseMoved(Mouse(s.x, s.y)); break;
      case PRESS: Press(s.x, s.y); break;
      case LEAVE: root_.MouseLeaved(Mouse(s.x, s.y)); break;
    }
    EXPECT_EQ(list.GetHoverRow(), s.hover);
    EXPECT_EQ(list.GetHighlight()._GetVisiable(), s.highlighted);
    EXPECT_EQ(list.GetHighlight()._GetY(), s.highlightY);
    EXPECT_EQ(list._GetVisiable(), s.visible);
    EXPECT_EQ(clicks_.Take(), s.heard);
  }
  // Closed, the list hears nothing.
  Press(50, 90);
  EXPECT_EQ(clicks_.Take(), "");
  EXPECT_FALSE(list._GetVisiable());
}

// The list does not scroll: it grows upwards to hold every row, and the pointer reaches each.
TEST_F(ListCtrlTest, ALongListOpensWholeAndEveryRowCanBeChosen) {
  CListCtrl list;
  std::vector<std::string> texts;
  for (int i = 0; i < 8; ++i) texts.push_back("row " + std::to_string(i));
  std::vector<const char*> rows;
  for (const std::string& t : texts) rows.push_back(t.c_str());
  Open(list, rows, 145);
  // Taller than the 100 it was built with.
  EXPECT_EQ(list._GetY(), 145 - (8 * 16 + 8));
  for (int i : {7, 0, 5}) {
    SCOPED_TRACE(i);
    list.Visiable(true);
    Press(50, list._GetY() + 4 + 16 * i + 8);
    EXPECT_EQ(clicks_.Take(), std::to_string(i));
    EXPECT_FALSE(list._GetVisiable());
    EXPECT_STREQ(list.GetContent(static_cast<unsigned short>(i)), texts[static_cast<size_t>(i)].c_str());
  }
}

TEST_F(ListCtrlTest, RefillingReusesTheRowsAndNumbersFromZero) {
  CListCtrl list;
  Open(list, {"a", "b", "c"});
  std::vector<CListItem*> made = {list.GetItemAt(0), list.GetItemAt(1), list.GetItemAt(2)};
  const DWORD children = list.GetChildCount();
  ASSERT_TRUE(list.RevertRich());
  EXPECT_EQ(list.GetItemCount(), 0);
  EXPECT_EQ(list.GetChildCount(), children - 3);
  for (CListItem* row : made) EXPECT_EQ(row->_GetParent(), nullptr);
  EXPECT_EQ(list.GetContent(0), nullptr);
  ASSERT_TRUE(list.InsertItem("x", 0xFF000000u));
  ASSERT_TRUE(list.InsertItem("y", 0xFF000000u));
  ASSERT_EQ(list.GetItemCount(), 2);
  EXPECT_EQ(list.GetItemAt(0), made[0]);
  EXPECT_EQ(list.GetItemAt(1), made[1]);
  EXPECT_EQ(list.GetItemAt(0)->m_wRow, 0);
  EXPECT_EQ(list.GetItemAt(1)->m_wRow, 1);
  EXPECT_EQ(list.GetItemAt(1)->GetText(), BaseString("y"));
  EXPECT_STREQ(list.GetContent(1), "y");
  EXPECT_EQ(list.GetChildCount(), children - 1);
  ASSERT_TRUE(list.UpdateList(SPoint(20, 140), 120));
  list.Visiable(true);
  Press(50, list._GetY() + 4 + 16 + 8);
  EXPECT_EQ(clicks_.Take(), "1");
}

TEST_F(ListCtrlTest, AListWithoutARowHeightIgnoresThePointer) {
  CListCtrl list;
  ASSERT_TRUE(list.CreateList(SRect(0, 0, 100, 100), "frame", "hl", 0));
  ASSERT_TRUE(list.InsertItem("a", 0xFF000000u));
  list.HookEvent(ListEvent::LIST_CLICK, TCallBack(&ClickLog::OnClick, &clicks_));
  ASSERT_TRUE(list.UpdateList(SPoint(0, 100), 100));
  list.GetMouseSurface()._SetSize(SSize(100, 100));
  list._SetSize(SSize(100, 100));
  list._SetY(0);
  root_.AddChild(&list);
  root_.MouseMoved(Mouse(50, 50));
  Press(50, 50);
  EXPECT_EQ(clicks_.Take(), "");
  EXPECT_TRUE(list._GetVisiable());
  EXPECT_FALSE(list.GetHighlight()._GetVisiable());
}

TEST_F(ListCtrlTest, DrawsTheFrameAndTheHighlightedRow) {
  CListCtrl list;
  Open(list, {"a", "b", "c"});
  root_.MouseMoved(Mouse(60, 110));
  Draw();
  // The list spans (20, 84) to (140, 140).
  EXPECT_EQ(Pixel(22, 86), qvtest::CellColour(0));    // top-left corner
  EXPECT_EQ(Pixel(137, 86), qvtest::CellColour(2));   // top-right corner
  EXPECT_EQ(Pixel(22, 138), qvtest::CellColour(6));   // bottom-left corner
  EXPECT_EQ(Pixel(80, 86), qvtest::CellColour(1));    // top edge
  EXPECT_EQ(Pixel(80, 138), qvtest::CellColour(7));   // bottom edge
  EXPECT_EQ(Pixel(21, 98), qvtest::CellColour(3));    // left edge, left of the rows
  EXPECT_EQ(Pixel(138, 125), qvtest::CellColour(5));  // right edge, right of the highlight
  EXPECT_EQ(Pixel(125, 110), kHighlight);             // row 1, right of its text
  EXPECT_EQ(Pixel(125, 95), qvtest::CellColour(4));   // row 0: the centre
  EXPECT_EQ(Pixel(19, 110), 0xFFFFFFu);               // outside
}

}  // namespace

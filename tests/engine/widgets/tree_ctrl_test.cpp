// The tree view driven through the UI root as the engine drives it: building, rows and their
// parts, selection and "ITEM_CLICK", expanding and collapsing with the rows below laid out again,
// scrolling by the wheel, the stepped bar and directly (kept between both ends), the selection
// dropped with any removed branch (also from inside the click's own handler), the tooltip after
// its delay on the test clock and cancelled on leave, copies with rows of their own, and refusal
// of indexes and rows that do not belong.
#include "engine/widgets/tree_ctrl.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/elements/ui_root.h"
#include "engine/events/event_names.h"
#include "engine/widgets/scroll_ctrl.h"
#include "engine/widgets/tip_control.h"
#include "platform/test/clock.h"
#include "platform/win32/kernel/time.h"
#include "tests/engine/support/element_recorder.h"
#include "tests/engine/support/test_engine.h"
#include "tests/engine/widgets/scroll_pictures.h"

namespace {

using NEngine::CScrollCtrl;
using NEngine::CTipControl;
using NEngine::CTreeCtrl;
using NEngine::CTreeItem;
using NEngine::CUIRoot;
using NEngine::TreeEvent;
using qvtest::Mouse;

// Button state sent with the press in Click; the release goes out with none.
constexpr UINT kLeft = 0x0001;
// Row height handed to TreeCreate; every expected row position here is a multiple of it, e.g. Beta
// at content y 20 and Gamma-1 at screen y 10 + 5 * 20 = 110 once Alpha and Gamma are open.
constexpr float kRow = 20;
// The tree lies at (10, 10), 150 x 100: five rows of 20 in view.
const SRect kPlace(10, 10, 150, 100);

// Builds a mouse event at (x, y) that carries a wheel delta; the tests use -120 to move the first
// row down by three, +120 to move it back, and 60 to show that part of a notch still moves a whole
// step.
NEngine::SMouseEvent Wheel(float x, float y, int delta) {
  NEngine::SMouseEvent e = Mouse(x, y);
  e.m_nWheel = delta;
  return e;
}

// Fixture with one 200 x 150 UI root, the tree as its game-level child, a manual clock, and
// pointers to the rows Standard builds; tests that need a scroll bar or a tooltip build them into
// bar_ and tip_ themselves.
class TreeCtrlTest : public qvtest::ScrollSceneTest {
 protected:
  // The base must set up first, and a fatal failure there stops everything else; the manual clock
  // and the pictures are in place before the root and the tree are made from them.
  void SetUp() override {
    ScrollSceneTest::SetUp();
    if (HasFatalFailure()) return;
    qvwin::test::UseManualClock(9'000'000);
    AddScrollPictures();
    AddStrip("tree\\toggle.png", 1, 2, 12, 12);
    // Four icon cells of 16 x 16 side by side: index 3 is cut at x 48..64, and index 4 is refused
    // in IndexesAndRowsFromOutsideAreChecked.
    AddStrip("tree\\icon.png", 1, 4, 16, 16);
    // Two 150 x 20 cells: the selection bar is cut from the left one at (0, 0, 150, 20) and the
    // hover bar from the right one at (150, 0, 300, 20).
    AddStrip("tree\\bars.png", 1, 2, 150, 20);
    // The row background is cut from this 150 x 200 picture, as high as the whole rows that fit:
    // 150 x 100 for five rows of 20.
    AddStrip("tree\\rows.png", 1, 1, 150, 200);
    AddStrip("tree\\frame.png", 1, 1, 30, 30);
    ui_ = std::make_unique<CUIRoot>();
    ui_->_SetSize(SSize(200, 150));
    NewTree();
  }
  // Leaves the root and releases any held button before anything is destroyed; the tree, bar and
  // tip go before the root they were added to, and the real clock returns just before the base
  // tears down.
  void TearDown() override {
    if (ui_) {
      ui_->MouseLeaved(Mouse(0, 0));
      ui_->LButtonUp(Mouse(199, 149));
      ui_->MouseLeaved(Mouse(0, 0));
    }
    tree_.reset();
    bar_.reset();
    tip_.reset();
    ui_.reset();
    qvwin::test::UseRealClock();
    ScrollSceneTest::TearDown();
  }

  // Replaces tree_ with an uncreated tree that reports ITEM_CLICK to OnItemClick and joins the
  // root; looping tests call it once per case, so each case starts fresh and the old rows go with
  // the old tree.
  void NewTree() {
    tree_ = std::make_unique<CTreeCtrl>();
    tree_->HookEvent(TreeEvent::ITEM_CLICK, NEngine::TCallBack(&TreeCtrlTest::OnItemClick, this));
    ui_->AddGameLevel(tree_.get());
  }
  // The tree as the lobby builds it: placed, background cut from (0, 0), top rows shown.
  void Create() {
    tree_->TreeCreate("tree\\toggle.png", "tree\\bars.png", "tree\\rows.png", kPlace, kRow);
    ASSERT_NE(tree_->GetRoot(), nullptr);
    // Lays out every row from the top, then cuts the background from (0, 0), so the five whole
    // rows of the 100-high tree show.
    tree_->UpdateCtrl(nullptr);
    tree_->UpdateRoot(0, 0);
  }
  // A null parent puts the row under the root. Each row uses icon cell 1 and the given style (0
  // normal, 1 without icon, 2 a leaf without toggle); a failed insert is reported with the row's
  // text and nullptr is returned.
  CTreeItem* Insert(CTreeItem* parent, const char* text, unsigned key, unsigned char style = 0) {
    CTreeItem* item = tree_->InsertItem(parent, text, "tree\\icon.png", key, 1, style, 2);
    EXPECT_NE(item, nullptr) << text;
    return item;
  }
  // Alpha (Alpha-1, Alpha-2), Beta, Gamma (Gamma-1), with the top rows shown.
  void Standard() {
    // Rows start collapsed and hidden; ReduceExcl(nullptr) shows the top level, so Alpha, Beta and
    // Gamma occupy screen y 10..30, 30..50 and 50..70, and presses at y 20, 40 and 60 hit them.
    Create();
    a_ = Insert(nullptr, "Alpha", 1);
    a1_ = Insert(a_, "Alpha-1", 11);
    a2_ = Insert(a_, "Alpha-2", 12);
    b_ = Insert(nullptr, "Beta", 2);
    c_ = Insert(nullptr, "Gamma", 3);
    c1_ = Insert(c_, "Gamma-1", 31);
    tree_->ReduceExcl(nullptr);
  }
  // count leaf rows at the top level, shown.
  std::vector<CTreeItem*> Rows(int count) {
    Create();
    std::vector<CTreeItem*> rows;
    for (int i = 0; i < count; ++i) rows.push_back(Insert(nullptr, ("Row " + std::to_string(i)).c_str(), i, 2));
    tree_->ReduceExcl(nullptr);
    return rows;
  }
  // Moves the pointer first, so the root knows which row is under it, then presses with kLeft and
  // releases at the same point.
  void Click(float x, float y) {
    ui_->MouseMoved(Mouse(x, y));
    ui_->LButtonDown(Mouse(x, y, kLeft));
    ui_->LButtonUp(Mouse(x, y));
  }
  // Engine ticks of 10 ms on the test clock.
  void Tick(DWORD milliseconds) {
    for (DWORD done = 0; done < milliseconds; done += 10) {
      qvwin::test::AdvanceManualClock(10);
      engine_.TimerRate(timeGetTime());
    }
  }
  // Empty when nothing is selected, so tests compare plain strings.
  std::string Selected() { return tree_->GetSelect() ? tree_->GetSelect()->GetItemText() : ""; }
  // Returns the clicks recorded so far and clears them, so each step sees only the ITEM_CLICKs it
  // caused.
  std::string TakeClicks() {
    std::string out = clicks_;
    clicks_.clear();
    return out;
  }

  // Checks both names of every event, then records the row's text separated by spaces, or "?" for
  // a null row.
  NEngine::TResult OnItemClick(const TreeEvent& e) {
    EXPECT_EQ(e.GetTypeName(), "NEngine::TreeEvent");
    EXPECT_EQ(e.GetEventName(), "ITEM_CLICK");
    if (!clicks_.empty()) clicks_ += ' ';
    clicks_ += e.m_pObject ? e.m_pObject->GetItemText() : "?";
    // Runs after the text is recorded, because the hook may remove the row it receives.
    if (onClick) onClick(e.m_pObject);
    return NEngine::TR_HANDLED;
  }

  qvtest::TestEngine engine_;
  std::unique_ptr<CUIRoot> ui_;
  std::unique_ptr<CTipControl> tip_;
  std::unique_ptr<CScrollCtrl> bar_;
  std::unique_ptr<CTreeCtrl> tree_;
  // Set by Standard; they point into the current tree's rows and are stale once those rows are
  // removed or NewTree replaces the tree.
  CTreeItem *a_ = nullptr, *a1_ = nullptr, *a2_ = nullptr, *b_ = nullptr, *c_ = nullptr, *c1_ = nullptr;
  std::string clicks_;
  // Optional hook called from inside the ITEM_CLICK handler, used to remove rows while the press
  // is still being handled.
  std::function<void(CTreeItem*)> onClick;
};

// A default-built event and one built with a row report different type names; both forms are
// pinned, together with the row that the event carries.
TEST_F(TreeCtrlTest, TheEventCarriesItsNamesAndTheRow) {
  EXPECT_EQ(TreeEvent::ITEM_CLICK, "ITEM_CLICK");
  EXPECT_EQ(TreeEvent().GetTypeName(), "TreeEvent");
  CTreeItem item;
  TreeEvent e(&item);
  EXPECT_EQ(e.GetTypeName(), "NEngine::TreeEvent");
  EXPECT_EQ(e.m_pObject, &item);
}

// TreeCreate with a null or empty toggle picture builds nothing. A full create gives exactly four
// children in draw order (background, hover bar, selection bar, root), and a second TreeCreate
// changes neither the root, the children, the row height, the size nor the toggle picture.
TEST_F(TreeCtrlTest, CreateBuildsTheBarsTheBackgroundAndACollapsedRootOnce) {
  EXPECT_TRUE(tree_->_GetEnableMouse());
  tree_->TreeCreate(nullptr, "tree\\bars.png", "tree\\rows.png", kPlace, kRow);
  tree_->TreeCreate("", "tree\\bars.png", "tree\\rows.png", kPlace, kRow);
  EXPECT_EQ(tree_->GetRoot(), nullptr);
  EXPECT_EQ(tree_->GetChildCount(), 0u);
  Create();
  EXPECT_EQ(tree_->_GetPos(), SPoint(10, 10));
  EXPECT_EQ(tree_->_GetSize(), SSize(150, 100));
  ASSERT_EQ(tree_->GetChildCount(), 4u);
  EXPECT_EQ(tree_->GetChildAt(0), &tree_->GetRowBack());
  EXPECT_EQ(tree_->GetChildAt(1), &tree_->GetHoverBar());
  EXPECT_EQ(tree_->GetChildAt(2), &tree_->GetSelectBar());
  EXPECT_EQ(tree_->GetChildAt(3), tree_->GetRoot());
  EXPECT_EQ(tree_->GetSelectBar().GetCliperRect(), NEngine::CRect(0, 0, 150, 20));
  EXPECT_EQ(tree_->GetHoverBar().GetCliperRect(), NEngine::CRect(150, 0, 300, 20));
  EXPECT_EQ(tree_->GetHoverBar()._GetSize(), SSize(150, kRow));
  EXPECT_FALSE(tree_->GetHoverBar()._GetVisiable());
  EXPECT_FALSE(tree_->GetSelectBar()._GetVisiable());
  // Five whole rows fit below (0, 0).
  EXPECT_EQ(tree_->GetRowBack()._GetSize(), SSize(150, 100));
  CTreeItem* root = tree_->GetRoot();
  EXPECT_TRUE(root->_GetVisiable());
  EXPECT_EQ(root->GetState(), NEngine::TREE_ITEM_COLLAPSED);
  EXPECT_EQ(tree_->GetItemHeigh(), kRow);

  tree_->TreeCreate("other.png", "tree\\bars.png", "tree\\rows.png", SRect(0, 0, 50, 50), 30);
  EXPECT_EQ(tree_->GetRoot(), root);
  EXPECT_EQ(tree_->GetChildCount(), 4u);
  EXPECT_EQ(tree_->GetItemHeigh(), kRow);
  EXPECT_EQ(tree_->_GetSize(), SSize(150, 100));
  EXPECT_EQ(tree_->GetTogglePicture(), "tree\\toggle.png");
}

// A tree constructed with a rectangle takes its place from it; TreeCreate without one gives both
// bars the left cell of the bars picture, each as wide as the tree (120).
TEST_F(TreeCtrlTest, CreateWithoutARectangleUsesTheLeftHalfForBothBars) {
  tree_ = std::make_unique<CTreeCtrl>(SRect(5, 6, 120, 80));
  EXPECT_EQ(tree_->_GetPos(), SPoint(5, 6));
  tree_->TreeCreate("tree\\toggle.png", "tree\\bars.png", "tree\\rows.png", 25);
  EXPECT_EQ(tree_->GetHoverBar().GetCliperRect(), NEngine::CRect(0, 0, 150, 20));
  EXPECT_EQ(tree_->GetHoverBar()._GetSize(), SSize(120, 20));
  EXPECT_EQ(tree_->GetSelectBar()._GetSize(), SSize(120, 20));
  tree_->UpdateRoot(0, 6);  // (80 - 6) / 25: two whole rows
  EXPECT_EQ(tree_->GetRowBack()._GetSize(), SSize(150, 50));
  EXPECT_EQ(tree_->GetRoot()->_GetPos(), SPoint(0, 6));
  tree_->UpdateRoot(0, 90);  // below the bottom: no row
  EXPECT_EQ(tree_->GetRowBack()._GetHeight(), 0);
  // The new rectangle ends at 2 + 131 = 133; from y 90 only (131 - 90) / 25, one whole row, fits.
  EXPECT_TRUE(tree_->UpdateCtrl(SRect(1, 2, 120, 131)));  // re-cut from y 90: one row
  EXPECT_EQ(tree_->_GetPos(), SPoint(1, 2));
  EXPECT_EQ(tree_->GetRowBack()._GetHeight(), 25);
}

// Besides checking the parts, this shows that a row is not visible until its parent is laid out
// expanded, even when the parent is the root.
TEST_F(TreeCtrlTest, RowsHaveTheirPartsAndStayHiddenUntilTheirParentExpands) {
  Create();
  CTreeItem* a = Insert(nullptr, "Alpha", 1);
  EXPECT_EQ(a->GetParent(), tree_->GetRoot());
  EXPECT_EQ(a->GetTree(), tree_.get());
  EXPECT_EQ(a->GetItemKey(), 1u);
  EXPECT_EQ(a->GetItemLay(), 1u);
  EXPECT_EQ(a->_GetSize(), SSize(150, kRow));
  EXPECT_FALSE(a->_GetVisiable());
  ASSERT_EQ(a->GetChildCount(), 3u);
  EXPECT_EQ(a->GetChildAt(0), &a->GetToggle());
  EXPECT_EQ(a->GetChildAt(1), &a->GetIcon());
  EXPECT_EQ(a->GetChildAt(2), &a->GetText());
  EXPECT_EQ(a->GetToggle()._GetPos(), SPoint(0, 4));
  EXPECT_EQ(a->GetToggle().GetCliperRect(), NEngine::CRect(0, 0, 12, 12));
  EXPECT_EQ(a->GetIcon()._GetPos(), SPoint(14, 2));
  EXPECT_EQ(a->GetText()._GetPos(), SPoint(32, 0));
  EXPECT_EQ(a->GetText()._GetSize(), SSize(150, kRow));
  EXPECT_STREQ(a->GetItemText(), "Alpha");
  EXPECT_EQ(a->GetState(), NEngine::TREE_ITEM_COLLAPSED | NEngine::TREE_ITEM_PLACED);

  // Style 2 is a leaf without a toggle; style 1 drops the icon and moves the text in its place.
  CTreeItem* leaf = Insert(nullptr, "Leaf", 2, 2);
  EXPECT_FALSE(leaf->GetToggle()._GetVisiable());
  EXPECT_FALSE(leaf->GetToggle()._GetEnableMouse());
  CTreeItem* plain = Insert(nullptr, "Plain", 3, 1);
  EXPECT_FALSE(plain->GetIcon()._GetVisiable());
  // With no icon, the text takes the icon's place at x 14 instead of 32.
  EXPECT_EQ(plain->GetText()._GetX(), 14);
  // A leaf that gets a row shows its toggle and icon again.
  Insert(leaf, "Under", 21);
  EXPECT_TRUE(leaf->GetToggle()._GetVisiable());
  EXPECT_TRUE(leaf->GetToggle()._GetEnableMouse());
  EXPECT_TRUE(leaf->GetIcon()._GetVisiable());

  tree_->ReduceExcl(nullptr);
  EXPECT_TRUE(a->_GetVisiable());
  // Alpha, Leaf and Plain stack at 0, 20 and 40; Under stays hidden because Leaf is collapsed, so
  // the content is three rows high.
  EXPECT_EQ(leaf->_GetY(), kRow);
  EXPECT_EQ(plain->_GetY(), 2 * kRow);
  EXPECT_FALSE(leaf->GetItemObj(0)->_GetVisiable());
  EXPECT_EQ(tree_->GetContentHeight(), 3 * kRow);
}

// GetItem searches only the direct children of the given parent (the root when null). GetItemObj
// with an unsigned argument looks up a key (12u finds Alpha-2), while the int form in
// IndexesAndRowsFromOutsideAreChecked takes an index.
TEST_F(TreeCtrlTest, GetItemFindsOnlyDirectChildren) {
  Standard();
  EXPECT_EQ(tree_->GetItem(1, nullptr), a_);
  EXPECT_EQ(tree_->GetItem(11, nullptr), nullptr);
  EXPECT_EQ(tree_->GetItem(11, a_), a1_);
  EXPECT_EQ(tree_->GetItem(31, a_), nullptr);
  EXPECT_EQ(a_->GetItemObj(12u), a2_);
  EXPECT_EQ(a_->GetItemObj(99u), nullptr);
}

// One press and the state that must follow it: betaY is in content coordinates, and barY is the
// selection bar's y inside the tree.
struct ClickStep {
  const char* what;
  float x, y;
  const char* clicks;
  const char* selected;
  BYTE alphaState;
  float betaY;
  bool barShown;
  float barY;
};

// Rows are 20 high from screen y 10; texts start at screen x 42, icons at 24, toggles at 10.
TEST_F(TreeCtrlTest, PressesSelectFireItemClickAndExpandOrCollapseTheRowsBelow) {
  Standard();
  const BYTE kOpen = NEngine::TREE_ITEM_EXPANDED | NEngine::TREE_ITEM_PLACED;
  const BYTE kShut = NEngine::TREE_ITEM_COLLAPSED | NEngine::TREE_ITEM_PLACED;
  const BYTE kSel = NEngine::TREE_ITEM_SELECTED;
  // Each step starts from the state the one before left. Pressing Alpha's text or icon selects it
  // and toggles it, moving Beta between 20 and 60 as Alpha's two rows open and shut. Pressing a
  // toggle fires nothing and keeps the selection; collapsing Alpha hides the selected Alpha-1 and
  // drops the selection, and reopening does not restore it. Gamma's text at screen y 100 selects
  // row 4 (bar y 80), and Beta's toggle changes nothing.
  const ClickStep steps[] = {
      {"Alpha's text", 80, 20, "Alpha", "Alpha", BYTE(kOpen | kSel), 60, true, 0},
      {"Alpha's text again", 80, 20, "Alpha", "Alpha", BYTE(kShut | kSel), 20, true, 0},
      {"Alpha's icon", 30, 20, "Alpha", "Alpha", BYTE(kOpen | kSel), 60, true, 0},
      {"Alpha-1's text", 80, 40, "Alpha-1", "Alpha-1", kOpen, 60, true, 20},
      {"Alpha's toggle hides the selection", 15, 20, "", "", kShut, 20, false, 20},
      {"Alpha's toggle does not bring it back", 15, 20, "", "", kOpen, 60, false, 20},
      {"Gamma's text", 80, 100, "Gamma", "Gamma", kOpen, 60, true, 80},
      {"Beta's toggle", 15, 80, "", "Gamma", kOpen, 60, true, 80},
  };
  for (const ClickStep& s : steps) {
    SCOPED_TRACE(s.what);
    Click(s.x, s.y);
    EXPECT_EQ(TakeClicks(), s.clicks);
    EXPECT_EQ(Selected(), s.selected);
    EXPECT_EQ(a_->GetState(), s.alphaState);
    EXPECT_EQ(b_->_GetY(), s.betaY);
    EXPECT_EQ(tree_->GetSelectBar()._GetVisiable(), s.barShown);
    EXPECT_EQ(tree_->GetSelectBar()._GetY(), s.barY);
  }
  // Only the selected row carries the mark; the row dropped by collapsing lost it.
  EXPECT_EQ(a1_->GetState() & NEngine::TREE_ITEM_SELECTED, 0);
  EXPECT_EQ(c_->GetState() & NEngine::TREE_ITEM_SELECTED, NEngine::TREE_ITEM_SELECTED);
  // Gamma opened: Gamma-1 sits one row under Gamma, inside Gamma.
  EXPECT_TRUE(c1_->_GetVisiable());
  EXPECT_EQ(c1_->_GetY(), kRow);
  // Five rows lie above Gamma-1 (Alpha, its two rows, Beta, Gamma), so its screen y is the tree's
  // 10 plus 5 * 20.
  EXPECT_EQ(c1_->GetRealY(), 10 + 5 * kRow);
  // Six visible rows: three at the top level, Alpha-1, Alpha-2 and Gamma-1.
  EXPECT_EQ(tree_->GetContentHeight(), 6 * kRow);
}

// The hover bar follows whichever part of a row the pointer is over: Gamma's text puts it at row 2
// (y 40), Beta's icon at row 1; a press hides it.
TEST_F(TreeCtrlTest, HoverMovesTheHoverBarAndAPressHidesIt) {
  Standard();
  ui_->MouseMoved(Mouse(80, 60));
  EXPECT_TRUE(tree_->GetHoverBar()._GetVisiable());
  EXPECT_EQ(tree_->GetHoverBar()._GetY(), 2 * kRow);
  ui_->MouseMoved(Mouse(30, 40));  // Beta's icon
  EXPECT_EQ(tree_->GetHoverBar()._GetY(), kRow);
  Click(80, 20);
  EXPECT_FALSE(tree_->GetHoverBar()._GetVisiable());
}

// The indents only take effect through the layout that the expand notice starts. Alpha-1's x
// inside Alpha is 20, and Alpha adds its own 10, giving 30 from the root.
TEST_F(TreeCtrlTest, IndentsPlaceRowsRelativeToTheirParents) {
  Standard();
  for (CTreeItem* item : {a_, a1_, a2_, b_, c_, c1_}) item->SetObjIndent(10);
  tree_->OnNotifyEvent(NEngine::TREE_EXPAND, a_);
  EXPECT_EQ(a_->_GetX(), 10);
  EXPECT_EQ(a1_->_GetX(), 20);
  EXPECT_EQ(a1_->GetRealX() - tree_->GetRoot()->GetRealX(), 30);
  EXPECT_EQ(b_->_GetX(), 10);
}

// A layout starts at its target: expanding Gamma leaves Alpha and Beta at x 0 despite their indent
// of 5, UpdateCtrl(b_) moves only Beta and what follows it, and UpdateCtrl(nullptr) moves every
// row.
TEST_F(TreeCtrlTest, ALayoutPlacesOnlyFromItsTargetOn) {
  Standard();
  a_->SetObjIndent(5);
  b_->SetObjIndent(5);
  // Gamma expands: rows before it keep their places.
  tree_->OnNotifyEvent(NEngine::TREE_EXPAND, c_);
  EXPECT_EQ(a_->_GetX(), 0);
  EXPECT_EQ(b_->_GetX(), 0);
  tree_->UpdateCtrl(b_);
  EXPECT_EQ(a_->_GetX(), 0);
  EXPECT_EQ(b_->_GetX(), 5);
  tree_->UpdateCtrl(nullptr);
  EXPECT_EQ(a_->_GetX(), 5);
}

TEST_F(TreeCtrlTest, ReduceExclCollapsesAllButThePathToARow) {
  Standard();
  tree_->OnNotifyEvent(NEngine::TREE_EXPAND, a_);
  // Gamma-1 needs a row of its own for ReduceExcl to open it.
  Insert(c1_, "Gamma-1-1", 311);
  EXPECT_TRUE(tree_->ReduceExcl(c1_));
  EXPECT_EQ(a_->GetState() & NEngine::TREE_ITEM_EXPANDED, 0);
  EXPECT_FALSE(a1_->_GetVisiable());
  EXPECT_NE(c_->GetState() & NEngine::TREE_ITEM_EXPANDED, 0);
  EXPECT_NE(c1_->GetState() & NEngine::TREE_ITEM_EXPANDED, 0);
  EXPECT_TRUE(c1_->GetItemObj(0)->_GetVisiable());
  // With Alpha shut, Alpha, Beta and Gamma lie above Gamma-1: 10 + 3 * 20 = 70. Gamma-1-1 makes
  // the fifth row of content.
  EXPECT_EQ(c1_->GetRealY(), 10 + 3 * kRow);
  EXPECT_EQ(tree_->GetContentHeight(), 5 * kRow);
}

// ENLARGE is used only without a bar; the bar test's switch ignores it.
enum ScrollOp { WHEEL, FRONT, BACK, BOND, ENLARGE };

// amount is the wheel delta, the bar position given to ScrollMouseBond, or the amount for
// OnScrollEnlarge; how goes to OnScrollEnlarge only; firstRow is the expected index of the top
// visible row.
struct ScrollStep {
  ScrollOp op;
  int amount;
  unsigned char how;
  int firstRow;
};

// Ten rows, five in view: the bar (one row a step, plus one spare step) reaches row 6.
TEST_F(TreeCtrlTest, TheWheelAndTheBarMoveTheFirstRowWithinBothEnds) {
  bar_ = std::make_unique<CScrollCtrl>();
  ASSERT_TRUE(bar_->ScrollCreate("sb", SRect(160, 10, 16, 100), 2));
  ui_->AddGameLevel(bar_.get());
  // The bar is hooked before the rows are added, and its last step is checked right after them.
  tree_->TreeScroll(nullptr, bar_.get());
  std::vector<CTreeItem*> rows = Rows(10);
  ASSERT_EQ(bar_->GetLastStep(), 6u);
  // Traced: -120 moves three rows (0 to 3 to 6), -240 stops at 6, +120 goes back to 3, +360 stops
  // at 0; a press on the bar's lower part moves one step (1), on its upper part back to 0 and no
  // further; ScrollMouseBond 50 stops at 6; a half notch moves three rows back to 3.
  const ScrollStep steps[] = {
      {WHEEL, -120, 0, 3}, {WHEEL, -120, 0, 6}, {WHEEL, -240, 0, 6}, {WHEEL, 120, 0, 3},
      {WHEEL, 360, 0, 0},  {BACK, 0, 0, 1},     {FRONT, 0, 0, 0},    {FRONT, 0, 0, 0},
      {BOND, 50, 0, 6},    {WHEEL, 60, 0, 3},   // part of a notch still moves
  };
  int n = 0;
  for (const ScrollStep& s : steps) {
    SCOPED_TRACE(n++);
    switch (s.op) {
      case WHEEL: ui_->MouseWheeled(Wheel(80, 50, s.amount)); break;
      case FRONT: Click(168, 20); break;
      case BACK: Click(168, 100); break;
      case BOND: bar_->ScrollMouseBond(4, s.amount); break;
      case ENLARGE: break;
    }
    EXPECT_EQ(bar_->GetCurStep(), static_cast<DWORD>(s.firstRow));
    // Each row is 20 high, so the root sits 20 above the tree per row scrolled, and the first
    // row's screen y equals the tree's.
    EXPECT_EQ(tree_->GetRoot()->_GetY(), -kRow * s.firstRow);
    EXPECT_EQ(rows[s.firstRow]->GetRealY(), tree_->GetRealY());
    EXPECT_FALSE(tree_->GetHoverBar()._GetVisiable());
  }
  // Pressing a row hands the wheel's bar to the UI root.
  Click(80, 20);
  EXPECT_EQ(ui_->GetScrollSink(), bar_.get());
  EXPECT_EQ(TakeClicks(), "Row 3");
}

// Without a bar the tree keeps the range itself. With how 2 the amount is added to the first row
// and clamped (6 - 2 gives 4; 100 and 1 << 30 both stop at 6, -100 stops at 0); how 1 leaves the
// rows alone; how 4 with 0 goes from row 4 to the top.
TEST_F(TreeCtrlTest, WithoutABarTheWheelAndDirectMovesAreKeptWithinBothEnds) {
  std::vector<CTreeItem*> rows = Rows(10);
  const ScrollStep steps[] = {
      {WHEEL, -120, 0, 3},  {WHEEL, -120, 0, 6}, {WHEEL, 120, 0, 3},  {ENLARGE, 100, 2, 6},
      {ENLARGE, -2, 2, 4},  {ENLARGE, 3, 1, 4},  // a horizontal move does not touch the rows
      {ENLARGE, 0, 4, 0},   {ENLARGE, -100, 2, 0}, {ENLARGE, 1 << 30, 2, 6},
  };
  int n = 0;
  for (const ScrollStep& s : steps) {
    SCOPED_TRACE(n++);
    if (s.op == WHEEL)
      ui_->MouseWheeled(Wheel(80, 50, s.amount));
    else
      EXPECT_TRUE(tree_->OnScrollEnlarge(s.amount, s.how));
    EXPECT_EQ(tree_->GetRoot()->_GetY(), -kRow * s.firstRow);
    EXPECT_EQ(rows[s.firstRow]->GetRealY(), tree_->GetRealY());
  }
}

TEST_F(TreeCtrlTest, ContentThatFitsResetsTheBarAndTheRows) {
  bar_ = std::make_unique<CScrollCtrl>();
  ASSERT_TRUE(bar_->ScrollCreate("sb", SRect(160, 10, 16, 100), 2));
  tree_->TreeScroll(bar_.get(), bar_.get());
  Standard();
  tree_->OnNotifyEvent(NEngine::TREE_EXPAND, a_);
  tree_->OnNotifyEvent(NEngine::TREE_EXPAND, c_);  // six rows, five in view, one spare
  // Six rows, minus five in view, plus one spare step: last step 2.
  ASSERT_EQ(bar_->GetLastStep(), 2u);
  bar_->ScrollMouseBond(4, 2);
  EXPECT_EQ(tree_->GetRoot()->_GetY(), -2 * kRow);
  tree_->OnNotifyEvent(NEngine::TREE_REDUCE, a_);  // four rows fit with the spare one
  EXPECT_FALSE(bar_->GetThumb().IsShown());
  EXPECT_EQ(tree_->GetRoot()->_GetY(), 0);
}

enum RemoveOp { REMOVE_ROW, REMOVE_PARENT, REMOVE_CHILDREN, REMOVE_ALL, DELETE_ROW, DELETE_PARENT, REMOVE_OTHER,
                REMOVE_NOT_A_CHILD };

struct RemoveCase {
  const char* what;
  RemoveOp op;
  const char* selectedAfter;
};

// Each case selects Alpha-1 by pressing it, then removes something. Removing the row, an ancestor,
// its parent's rows, the whole tree, or deleting the row or its parent directly leaves no
// selection; removing Gamma, or asking Beta to remove a row that is not its own, keeps Alpha-1.
TEST_F(TreeCtrlTest, RemovingTheSelectedRowOrABranchHoldingItLeavesNoSelection) {
  const RemoveCase cases[] = {
      {"the row", REMOVE_ROW, ""},
      {"its parent", REMOVE_PARENT, ""},
      {"all its parent's rows", REMOVE_CHILDREN, ""},
      {"everything", REMOVE_ALL, ""},
      {"the row deleted directly", DELETE_ROW, ""},
      {"its parent deleted directly", DELETE_PARENT, ""},
      {"another branch", REMOVE_OTHER, "Alpha-1"},
      {"a row that is not a child", REMOVE_NOT_A_CHILD, "Alpha-1"},
  };
  for (const RemoveCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Destroys the previous case's tree and rows; Standard then sets the row pointers again.
    NewTree();
    Standard();
    tree_->OnNotifyEvent(NEngine::TREE_EXPAND, a_);
    Click(80, 40);
    ASSERT_EQ(Selected(), "Alpha-1");
    ASSERT_EQ(TakeClicks(), "Alpha-1");
    switch (c.op) {
      case REMOVE_ROW: EXPECT_TRUE(a_->OnRemoveItem(a1_)); break;
      case REMOVE_PARENT: EXPECT_TRUE(tree_->GetRoot()->OnRemoveItem(a_)); break;
      case REMOVE_CHILDREN: EXPECT_TRUE(a_->OnRemoveItem(nullptr)); break;
      case REMOVE_ALL: EXPECT_TRUE(tree_->OnRemoveItem(nullptr)); break;
      case DELETE_ROW: delete a1_; break;
      case DELETE_PARENT:
        // Deleting Alpha does not free its rows: they are detached from parent and tree, so the
        // test frees them itself.
        delete a_;
        // Its rows are left to their owner, out of the tree.
        EXPECT_EQ(a2_->GetParent(), nullptr);
        EXPECT_EQ(a2_->GetTree(), nullptr);
        delete a2_;
        delete a1_;
        break;
      case REMOVE_OTHER: EXPECT_TRUE(tree_->GetRoot()->OnRemoveItem(c_)); break;
      // The call returns true, yet Alpha-1 stays in Alpha and stays selected.
      case REMOVE_NOT_A_CHILD: EXPECT_TRUE(b_->OnRemoveItem(a1_)); break;
    }
    EXPECT_EQ(Selected(), c.selectedAfter);
    // The selection bar shows exactly when a row is expected to stay selected.
    EXPECT_EQ(tree_->GetSelectBar()._GetVisiable(), *c.selectedAfter != '\0');
    // Layouts and selection checks after the removal touch only live rows.
    tree_->UpdateCtrl(nullptr);
    if (tree_->GetRoot()) tree_->OnNotifyEvent(0, tree_->GetRoot());
    // In the REMOVE_ALL case there is no root, and the press must find no row.
    Click(80, 20);
    TakeClicks();
  }
  // Without a root the tree builds again.
  tree_->OnRemoveItem(nullptr);
  EXPECT_EQ(tree_->GetRoot(), nullptr);
  // Without a root, layouts fail and inserts return nullptr until Create builds the root and its
  // three companion children again.
  EXPECT_FALSE(tree_->UpdateCtrl(nullptr));
  EXPECT_EQ(tree_->InsertItem(nullptr, "x", "tree\\icon.png", 1, 1, 0, 2), nullptr);
  Create();
  EXPECT_EQ(tree_->GetChildCount(), 4u);
}

TEST_F(TreeCtrlTest, AClickHandlerMayRemoveTheClickedRowOrEverything) {
  for (bool everything : {false, true}) {
    SCOPED_TRACE(everything);
    NewTree();
    Standard();
    tree_->OnNotifyEvent(NEngine::TREE_EXPAND, a_);
    // Runs inside OnItemClick after Alpha-1's text is recorded, removing either Alpha-1 from its
    // parent or every row.
    onClick = [&](CTreeItem* item) {
      if (everything)
        tree_->OnRemoveItem(nullptr);
      else
        item->GetParent()->OnRemoveItem(item);
    };
    Click(80, 40);
    // Cleared before the next loop, so later presses run no removal.
    onClick = nullptr;
    EXPECT_EQ(TakeClicks(), "Alpha-1");
    EXPECT_EQ(Selected(), "");
    EXPECT_EQ(tree_->GetRoot() == nullptr, everything);
    if (!everything) {
      // Only Alpha-2 is left under Alpha.
      EXPECT_EQ(a_->GetItemCount(), 1);
      // The press went no further: the parent was not collapsed.
      EXPECT_NE(a_->GetState() & NEngine::TREE_ITEM_EXPANDED, 0);
    }
  }
}

// InitCreate hands the tree the tooltip it fills on hover; hovering a row's text makes the tip
// active with that text at once, but the panel appears only after kShowDelay, and leaving the text
// cancels both.
TEST_F(TreeCtrlTest, HoverShowsTheTooltipAfterItsDelayAndLeaveCancelsIt) {
  tip_ = std::make_unique<CTipControl>();
  tip_->InitTipControl("tree\\frame.png");
  tree_->InitCreate(tip_.get());
  EXPECT_EQ(tree_->GetTipControl(), tip_.get());
  Standard();

  ui_->MouseMoved(Mouse(80, 40));  // Beta's text
  EXPECT_TRUE(tip_->IsTipActive());
  EXPECT_FALSE(tip_->GetVisiable());
  EXPECT_EQ(tip_->GetBody().GetText(), "Beta");
  Tick(CTipControl::kShowDelay - 10);
  EXPECT_FALSE(tip_->GetVisiable());
  Tick(10);
  EXPECT_TRUE(tip_->GetVisiable());
  // The tree ends at screen y 110; y 140 is still inside the 150-high root, so this is a move
  // within the root, not a leave.
  ui_->MouseMoved(Mouse(80, 140));  // below the tree: the text is left
  EXPECT_FALSE(tip_->IsTipActive());
  EXPECT_FALSE(tip_->GetVisiable());

  // Leaving within the delay: the panel never appears.
  ui_->MouseMoved(Mouse(80, 60));
  EXPECT_EQ(tip_->GetBody().GetText(), "Gamma");
  Tick(CTipControl::kShowDelay / 2);
  ui_->MouseMoved(Mouse(80, 140));
  // Even twice the delay after leaving, nothing shows, because the pending show was cancelled.
  Tick(2 * CTipControl::kShowDelay);
  EXPECT_FALSE(tip_->IsTipActive());
  EXPECT_FALSE(tip_->GetVisiable());
}

TEST_F(TreeCtrlTest, ACopyOwnsCopiesOfTheRowsAndFollowsTheSelection) {
  Standard();
  tree_->OnNotifyEvent(NEngine::TREE_EXPAND, a_);
  tree_->OnNotifyEvent(NEngine::TREE_SELECT, a1_);
  TakeClicks();
  // Copied after Alpha is opened and Alpha-1 selected, so both the layout and the selection are
  // there to copy.
  auto copy = std::make_unique<CTreeCtrl>(*tree_);
  CTreeItem* root = copy->GetRoot();
  ASSERT_NE(root, nullptr);
  EXPECT_NE(root, tree_->GetRoot());
  EXPECT_EQ(copy->GetChildCount(), 4u);
  EXPECT_EQ(copy->GetChildAt(3), root);
  ASSERT_EQ(root->GetItemCount(), 3);
  CTreeItem* a = root->GetItemObj(0);
  EXPECT_NE(a, a_);
  EXPECT_EQ(a->GetParent(), root);
  EXPECT_EQ(a->GetTree(), copy.get());
  // The copy keeps the layout: Alpha-2 is the second row inside the open Alpha, at y 40.
  EXPECT_EQ(a->GetItemObj(1)->_GetY(), 2 * kRow);
  ASSERT_NE(copy->GetSelect(), nullptr);
  EXPECT_EQ(copy->GetSelect(), a->GetItemObj(0));
  EXPECT_NE(copy->GetSelect()->GetState() & NEngine::TREE_ITEM_SELECTED, 0);
  // The copy starts without the original's scroll sink.
  EXPECT_EQ(copy->GetScrollSink(), nullptr);

  // Rows of one tree are refused by the other.
  EXPECT_FALSE(tree_->OnNotifyEvent(NEngine::TREE_SELECT, a));
  EXPECT_FALSE(copy->OnNotifyEvent(NEngine::TREE_EXPAND, b_));
  EXPECT_EQ(copy->InsertItem(a_, "x", "tree\\icon.png", 1, 1, 0, 2), nullptr);
  EXPECT_EQ(copy->GetItem(11, a_), nullptr);
  EXPECT_EQ(Selected(), "Alpha-1");

  // Clearing the copy frees only its own rows; the original keeps both of Alpha's rows and its
  // selection.
  copy->OnRemoveItem(nullptr);
  EXPECT_EQ(copy->GetSelect(), nullptr);
  EXPECT_EQ(a_->GetItemCount(), 2);
  EXPECT_EQ(Selected(), "Alpha-1");

  // Assignment replaces the target's rows.
  CTreeCtrl other;
  other.TreeCreate("tree\\toggle.png", "tree\\bars.png", "tree\\rows.png", kPlace, kRow);
  other.InsertItem(nullptr, "Old", "tree\\icon.png", 9, 1, 0, 2);
  // Assignment drops Old and gives other copies of tree_'s three top-level rows under its root.
  other = *tree_;
  EXPECT_EQ(other.GetChildCount(), 4u);
  ASSERT_EQ(other.GetRoot()->GetItemCount(), 3);
  EXPECT_STREQ(other.GetRoot()->GetItemObj(0)->GetItemText(), "Alpha");
  // The copy is destroyed while tree_ and its rows still exist.
  copy.reset();
}

TEST_F(TreeCtrlTest, ACopiedRowIsDetachedAndHasItsOwnParts) {
  Standard();
  tree_->OnNotifyEvent(NEngine::TREE_SELECT, a_);
  TakeClicks();
  // Alpha is selected before copying, but the copy carries neither the mark, the child rows, the
  // parent nor the tree.
  CTreeItem copy(*a_);
  EXPECT_EQ(copy.GetItemCount(), 0);
  EXPECT_EQ(copy.GetParent(), nullptr);
  EXPECT_EQ(copy.GetTree(), nullptr);
  EXPECT_EQ(copy.GetState() & NEngine::TREE_ITEM_SELECTED, 0);
  EXPECT_STREQ(copy.GetItemText(), "Alpha");
  ASSERT_EQ(copy.GetChildCount(), 3u);
  // The copy's parts belong to the copy, not to Alpha.
  EXPECT_EQ(copy.GetToggle()._GetParent(), &copy);
  EXPECT_EQ(copy.GetText()._GetParent(), &copy);
  // Its presses reach no tree.
  copy.GetText().FireEvent(NEngine::EVT_LDOWN, Mouse(0, 0));
  EXPECT_EQ(TakeClicks(), "");

  CTreeItem target;
  target = *b_;
  EXPECT_STREQ(target.GetItemText(), "Beta");
  EXPECT_EQ(target.GetChildCount(), 3u);
  *b_ = copy;
  EXPECT_STREQ(b_->GetItemText(), "Alpha");
  EXPECT_EQ(b_->GetParent(), tree_->GetRoot());
  EXPECT_EQ(b_->GetTree(), tree_.get());
}

TEST_F(TreeCtrlTest, IndexesAndRowsFromOutsideAreChecked) {
  Standard();
  // The int form takes an index: -1 and 2 lie outside Alpha's two rows.
  EXPECT_EQ(a_->GetItemObj(-1), nullptr);
  EXPECT_EQ(a_->GetItemObj(2), nullptr);
  EXPECT_EQ(a_->GetItemObj(1), a2_);

  EXPECT_TRUE(a_->SetIconIndex(3));
  // Cell 3 of 16-wide cells: 3 * 16 = 48 to 64. Refused indexes leave this cut unchanged.
  EXPECT_EQ(a_->GetIcon().GetCliperRect(), NEngine::CRect(48, 0, 64, 16));
  EXPECT_FALSE(a_->SetIconIndex(4));
  EXPECT_FALSE(a_->SetIconIndex(255));
  EXPECT_EQ(a_->GetIcon().GetCliperRect(), NEngine::CRect(48, 0, 64, 16));
  CTreeItem bare;
  // A row never inserted has no icon picture, so any index is refused.
  EXPECT_FALSE(bare.SetIconIndex(0));

  // A row is refused when it is null, the row itself, its own ancestor, or already the child of
  // another row; the counts show nothing moved.
  EXPECT_FALSE(a_->PushItem(nullptr));
  EXPECT_FALSE(a_->PushItem(a_));
  EXPECT_FALSE(a1_->PushItem(a_));  // its own ancestor
  EXPECT_FALSE(b_->PushItem(a1_));  // already a child
  EXPECT_EQ(a_->GetItemCount(), 2);
  EXPECT_EQ(b_->GetItemCount(), 0);
  // Making Alpha a child of its own child would form a loop, so its parent stays the root.
  a_->SetParent(a1_);  // a loop of parents is refused
  EXPECT_EQ(a_->GetParent(), tree_->GetRoot());
  EXPECT_FALSE(a_->OnReduceOver(true));

  // A null row or one outside this tree is refused for select and hover, and nothing is clicked or
  // selected.
  EXPECT_FALSE(tree_->OnNotifyEvent(NEngine::TREE_SELECT, nullptr));
  EXPECT_FALSE(tree_->OnNotifyEvent(NEngine::TREE_SELECT, &bare));
  EXPECT_FALSE(tree_->OnNotifyEvent(NEngine::TREE_HOVER, &bare));
  EXPECT_EQ(TakeClicks(), "");
  EXPECT_EQ(tree_->GetSelect(), nullptr);
  EXPECT_EQ(tree_->InsertItem(&bare, "x", "tree\\icon.png", 1, 1, 0, 2), nullptr);
  EXPECT_EQ(bare.GetItemCount(), 0);

  EXPECT_FALSE(a_->SetItemText(nullptr));
  // Extra arguments are formatted printf-style; a lone string is kept as it is, so "100%" stays
  // literal.
  EXPECT_TRUE(a_->SetItemText("%s-%d", "Alpha", 7));
  EXPECT_STREQ(a_->GetItemText(), "Alpha-7");
  EXPECT_TRUE(a_->SetItemText("100%"));
  EXPECT_STREQ(a_->GetItemText(), "100%");
  // A row without text or icon is not built, though it joins the tree.
  CTreeItem* empty = tree_->InsertItem(nullptr, "", "tree\\icon.png", 8, 1, 0, 2);
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(empty->GetChildCount(), 0u);
}

// A frame of the UI root, as the render manager draws it.
class TreeDrawTest : public TreeCtrlTest {
 protected:
  // Solid colours filled into the pictures, so a sampled pixel tells which picture drew it.
  static constexpr uint32_t kSelectColour = 0x808080, kHoverColour = 0x404040, kRowsColour = 0xC0C0C0;

  // Replaces the bars and rows pictures that the base set up: the bars' left 150 columns get the
  // selection colour and the right 150 the hover colour, and the row background is one colour
  // throughout.
  void SetUp() override {
    TreeCtrlTest::SetUp();
    if (HasFatalFailure()) return;
    // The bars picture: the selection's half, then the hover's half.
    std::vector<uint32_t> bars(300 * 20);
    for (int y = 0; y < 20; ++y)
      for (int x = 0; x < 300; ++x) bars[y * 300 + x] = x < 150 ? kSelectColour : kHoverColour;
    AddPicture("tree\\bars.png", Texture(300, 20, bars), 300, 20);
    AddPicture("tree\\rows.png", Texture(150, 200, std::vector<uint32_t>(150 * 200, kRowsColour)), 150, 200);
  }
  // Clears to white, draws the root through the sprite from (0, 0) and presents; when
  // QV_KEEP_SCREENSHOTS names a folder, each frame is saved there as the test's name plus a frame
  // count.
  void DrawUi() {
    Clear(0xFFFFFFFF);
    ASSERT_EQ(device_->BeginScene(), D3D_OK);
    system_->m_pSprite->Begin(D3DXSPRITE_ALPHABLEND);
    ui_->RenderAt(system_.get(), SPoint(0, 0), SRect(0, 0, 0, 0));
    system_->m_pSprite->End();
    device_->EndScene();
    PresentFrame();
    if (const char* keep = std::getenv("QV_KEEP_SCREENSHOTS")) {
      std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
      qvwin::SaveScreenshotPNG(device_, (std::string(keep) + "/" + name + std::to_string(++frames_) + ".png").c_str());
    }
  }
  int frames_ = 0;
  // The pixel at the right end of visible row n, clear of the row's parts.
  uint32_t RowEnd(int n) { return Pixel(155, 20 + 20 * n); }
};

// With Alpha open, Alpha-1 is selected at row 1 and Beta hovered at row 3; the other rows show the
// background. Pixels at y 115 lie below the tree's bottom at 110, and at x 165 right of its edge
// at 160.
TEST_F(TreeDrawTest, BarsBackgroundTogglesAndIconsDrawWithinTheTree) {
  Standard();
  tree_->OnNotifyEvent(NEngine::TREE_EXPAND, a_);  // Alpha, Alpha-1, Alpha-2, Beta, Gamma
  a1_->SetIconIndex(2);
  Click(80, 40);  // selects Alpha-1
  ui_->MouseMoved(Mouse(80, 80));  // hovers Beta
  DrawUi();
  EXPECT_EQ(RowEnd(0), kRowsColour);
  EXPECT_EQ(RowEnd(1), kSelectColour);
  EXPECT_EQ(RowEnd(2), kRowsColour);
  EXPECT_EQ(RowEnd(3), kHoverColour);
  EXPECT_EQ(RowEnd(4), kRowsColour);
  EXPECT_EQ(Pixel(155, 115), 0xFFFFFFu);  // below the tree: clipped
  EXPECT_EQ(Pixel(165, 20), 0xFFFFFFu);   // right of the tree
  // Toggles: Alpha open (cell 1), Beta shut (cell 0); Alpha-1's icon shows cell 2.
  EXPECT_EQ(Pixel(16, 20), qvtest::CellColour(1));
  EXPECT_EQ(Pixel(16, 80), qvtest::CellColour(0));
  EXPECT_EQ(Pixel(32, 40), qvtest::CellColour(2));

  // Five rows and the spare one: a notch moves one row only. The bars hide while scrolling and
  // the next check puts the selection back on its row.
  ui_->MouseWheeled(Wheel(80, 50, -120));
  ASSERT_EQ(tree_->GetRoot()->_GetY(), -kRow);
  DrawUi();
  // Right after the scroll both bars are hidden, so the selected Alpha-1, now on top, shows the
  // background.
  EXPECT_EQ(RowEnd(0), kRowsColour);
  // The check with event 0 puts the selection bar back on Alpha-1's new row.
  ASSERT_TRUE(tree_->OnNotifyEvent(0, tree_->GetRoot()));
  DrawUi();
  EXPECT_EQ(RowEnd(0), kSelectColour);
  EXPECT_EQ(RowEnd(2), kRowsColour);
  EXPECT_EQ(Pixel(155, 5), 0xFFFFFFu);              // rows above the tree are clipped
  EXPECT_EQ(Pixel(16, 20), qvtest::CellColour(1));  // Alpha-1, opened by its press, on top
  EXPECT_EQ(Pixel(16, 60), qvtest::CellColour(0));  // Beta
}

// TreeCreate with a row height of 0 must still lay out, collapse, take direct moves and take wheel
// notches; the root stays at y 0 and no background row is cut.
TEST_F(TreeCtrlTest, AZeroRowHeightLaysOutWithoutDividing) {
  tree_->TreeCreate("tree\\toggle.png", "tree\\bars.png", "tree\\rows.png", kPlace, 0);
  EXPECT_TRUE(tree_->UpdateRoot(0, 0));
  EXPECT_EQ(tree_->GetRowBack()._GetHeight(), 0);
  tree_->InsertItem(nullptr, "x", "tree\\icon.png", 1, 1, 0, 2);
  EXPECT_TRUE(tree_->ReduceExcl(nullptr));
  EXPECT_TRUE(tree_->OnScrollEnlarge(5, 2));
  EXPECT_EQ(tree_->GetRoot()->_GetY(), 0);
  ui_->MouseWheeled(Wheel(80, 50, -120));
}

}  // namespace

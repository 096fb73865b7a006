// The user list box: its columns from the user record, rows added, refilled, deleted and
// recycled, money written by key, scrolling by steps with the scroll bar told, the selection and
// the row event under the pointer, and the interface query.
#include "gadgets/rich_box.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/widgets/scroll_ctrl.h"
#include "tests/gadgets/gadget_scene.h"
#include "tests/gadgets/room_user.h"

namespace {

static_assert(!std::is_copy_constructible_v<CRichBox>, "a copy would delete the same rows");
static_assert(!std::is_copy_constructible_v<CUniteItem>, "a copy would delete the same cells");

// Rows begin at y 21, below the 20-high header, so row n sits at 21 + 20 n.
constexpr float kRowHeight = 20;

using TestUser = qvtest::RoomUser;

// Records what the list reports to its scroll bar.
class ScrollLog : public NEngine::IScrollSink {
 public:
  // Mouse binding is accepted but not logged; only the position and extent calls are recorded as
  // text.
  bool ScrollMouseBond(unsigned char, LONG) override { return true; }
  bool ScrollSituation(float a, float b) override {
    log.push_back("situation " + std::to_string(static_cast<int>(a)) + " " + std::to_string(static_cast<int>(b)));
    return true;
  }
  // The list hands itself over here as the content to scroll, and the test compares this pointer
  // with the box.
  bool ScrollExtentPtr(NEngine::IScrollExtend* content) override {
    extend = content;
    return true;
  }
  bool ScrollExcursion(float total, float step, float view) override {
    log.push_back("excursion " + std::to_string(static_cast<int>(total)) + " " + std::to_string(static_cast<int>(step)) +
                  " " + std::to_string(static_cast<int>(view)));
    return true;
  }
  NEngine::IScrollExtend* extend = nullptr;
  std::vector<std::string> log;
};

class RowEvents {
 public:
  NEngine::TResult OnRow(const RichREvent& e) {
    EXPECT_STREQ(e.GetTypeName().c_str(), "RichREvent");
    keys.push_back(e.m_dwKey);
    return NEngine::TR_HANDLED;
  }
  std::vector<uint32_t> keys;
};

// Five text columns of 40 pixels each, 200 in all, matching the box's 200-pixel width.
tagColumnBlock FiveColumns() {
  tagColumnBlock block{};
  const char* names[] = {"昵称", "金币", "签名", "数值", "胜率"};
  block.wCount = 5;
  for (int i = 0; i < 5; ++i) {
    block.entries[i].cbKind = kColumnText;
    block.entries[i].item.wWidth = 40;
    std::strncpy(block.entries[i].item.szName, names[i], sizeof block.entries[i].item.szName);
  }
  return block;
}

class RichBoxTest : public qvtest::GadgetSceneTest {
 protected:
  void SetUp() override {
    GadgetSceneTest::SetUp();
    if (HasFatalFailure()) return;
    // Each strip is a single cell. The focus strip's 197 x 20 matches the header size checked
    // below.
    AddStrip("QV\\toy_box\\userinfo.png", 1, 1, 200, 150);
    AddStrip("QV\\toy_box\\focus.png", 1, 1, 197, 20);
    AddStrip("QV\\toy_box\\unitebox.png", 1, 1, 200, 150);
    AddStrip("QV\\toy_box\\alter.png", 1, 1, 2, 18);
    box_ = std::make_unique<CRichBox>();
    // The box starts without columns, which WithColumns adds through the other Initialize
    // overload.
    ASSERT_TRUE(box_->Initialize(SRect(0, 0, 200, 150), kRowHeight, nullptr));
  }
  void TearDown() override {
    // A test may have added the box to the UI root, so it is taken out before it is deleted.
    if (box_ && box_->_GetParent()) box_->_GetParent()->RemoveChild(box_.get());
    box_.reset();
    GadgetSceneTest::TearDown();
  }
  void WithColumns() {
    tagColumnBlock block = FiveColumns();
    ASSERT_TRUE(box_->Initialize(&block));
  }
  std::string Cell(int row, WORD column) {
    BaseString text;
    CUniteItem* item = box_->GetRow(row);
    return item && item->QueryItemNode(column, text) ? text.c_str() : "<none>";
  }
  TestUser* User(int32_t id, const char* nick, int32_t money) {
    // The fixture keeps the users alive until the box is gone, because the box is given raw
    // pointers to them.
    users_.push_back(std::make_unique<TestUser>(id, nick, money));
    return users_.back().get();
  }

  std::unique_ptr<CRichBox> box_;
  std::vector<std::unique_ptr<TestUser>> users_;
};

TEST_F(RichBoxTest, InitializeBuildsTheBoxInDrawingOrder) {
  ASSERT_EQ(box_->GetChildCount(), 5u);
  EXPECT_EQ(box_->GetChildAt(0), &box_->GetBackground());
  EXPECT_EQ(box_->GetChildAt(1), &box_->GetFocus());
  EXPECT_EQ(box_->GetChildAt(2), &box_->GetRows());
  EXPECT_EQ(box_->GetChildAt(3), &box_->GetFrame());
  EXPECT_EQ(box_->GetChildAt(4), &box_->GetHeader());
  EXPECT_FALSE(box_->GetFocus()._GetVisiable());
  EXPECT_EQ(box_->GetHeader()._GetSize(), SSize(197, 20));
  // Six rows fit, because 150 minus the 21 pixels above the first row leaves room for six whole
  // 20-pixel rows.
  EXPECT_EQ(box_->GetVisibleRows(), 6);
  // SetExcursion shifts the background by the negative of the offset, so (5, 7) puts it at (-5,
  // -7).
  EXPECT_TRUE(box_->SetExcursion(5, 7));
  EXPECT_EQ(box_->GetBackground()._GetPos(), SPoint(-5, -7));
}

TEST_F(RichBoxTest, TheHeaderPlacesTitlesAndSeparatorsAndAnswersTheRows) {
  WithColumns();
  CUinteHead& header = box_->GetHeader();
  EXPECT_EQ(header.GetExternalCount(), 5);
  // Title i sits at 40 i, and separator i at the end of column i, one pixel down: title 2 is at 80
  // and separator 2 at 120.
  EXPECT_EQ(header.GetTitle(2)->_GetPos(), SPoint(80, 0));
  EXPECT_EQ(header.GetSeparator(2)->_GetPos(), SPoint(120, 1));
  EXPECT_STREQ(header.GetTitle(4)->GetText().c_str(), "胜率");
  // QueryFrontWidth(n) sums the widths of the first n columns. A count of 5 gives all 200, and a
  // count past the columns gives 0.
  EXPECT_EQ(header.QueryFrontWidth(5), 200);
  EXPECT_EQ(header.QueryFrontWidth(6), 0);
  EXPECT_EQ(header.QueryExternalStyle(4), kColumnText);
  EXPECT_EQ(header.QueryExternalStyle(5), kNoColumn);
  EXPECT_EQ(header.QueryExternalWidth(5), 0xFFFF);
  EXPECT_TRUE(header.ModifyExternalName(1, "钱"));
  EXPECT_FALSE(header.ModifyExternalName(5, "x"));
}

TEST_F(RichBoxTest, ColumnsShowTheUsersRecord) {
  // The win rate is wins over all games, rounded to the nearest percent: 1 of 3 gives 33%, 2 of 3
  // gives 67%, 1 of 4 gives 25%, and no games gives 100%.
  struct Case {
    int32_t wins, losses, draws, flees;
    const char* rate;
  } cases[] = {{0, 0, 0, 0, "100%"}, {1, 2, 0, 0, "33%"}, {2, 1, 0, 0, "67%"}, {1, 1, 1, 1, "25%"}, {3, 0, 0, 0, "100%"}};
  for (const Case& c : cases) {
    TestUser user(8, "玩家", -250);
    user.data.lWinCount = c.wins;
    user.data.lLostCount = c.losses;
    user.data.lDrawCount = c.draws;
    user.data.lFleeCount = c.flees;
    EXPECT_STREQ(CRichBox::GetTextByUserData(4, &user.data), c.rate) << c.wins << "/" << c.losses;
  }
  TestUser user(8, "玩家", -250);
  std::strcpy(user.data.szUnderWrite, "签名");
  user.data.wShowValue = 65535;
  EXPECT_STREQ(CRichBox::GetTextByUserData(0, &user.data), "玩家");
  EXPECT_STREQ(CRichBox::GetTextByUserData(1, &user.data), "-250");
  EXPECT_STREQ(CRichBox::GetTextByUserData(2, &user.data), "签名");
  EXPECT_STREQ(CRichBox::GetTextByUserData(3, &user.data), "65535");
  // Column 5 has no text and gives nullptr rather than an empty string.
  EXPECT_EQ(CRichBox::GetTextByUserData(5, &user.data), nullptr);
  // Texts from the server that fill their field without a terminating zero stay inside it.
  std::memset(user.data.szNickName, 'n', sizeof user.data.szNickName);
  EXPECT_EQ(std::string(CRichBox::GetTextByUserData(0, &user.data)), std::string(64, 'n'));
  // Counters whose sum passes the 32-bit range.
  user.data.lWinCount = 0x7FFFFFFF;
  user.data.lLostCount = 0x7FFFFFFF;
  // Each count is 0x7FFFFFFF, so their total of 2^32 - 2 would overflow 32 bits. The rate still
  // comes out at one half, 50%.
  EXPECT_STREQ(CRichBox::GetTextByUserData(4, &user.data), "50%");
}

TEST_F(RichBoxTest, InsertingAUserTwiceKeepsOneRowAndReturnsItsIndex) {
  WithColumns();
  // InsertItem gives -1 for a new row. For a user already listed it gives the existing row's index
  // and refreshes that row's values.
  EXPECT_EQ(box_->InsertItem(User(11, "甲", 100)), -1);
  EXPECT_EQ(box_->InsertItem(User(12, "乙", 200)), -1);
  users_[0]->data.lMoney = 150;
  EXPECT_EQ(box_->InsertItem(users_[0].get()), 0);
  EXPECT_EQ(box_->GetRowCount(), 2);
  EXPECT_EQ(Cell(0, 0), "甲");
  EXPECT_EQ(Cell(0, 1), "150");
  EXPECT_EQ(Cell(1, 1), "200");
  EXPECT_EQ(Cell(1, 4), "100%");
  EXPECT_EQ(box_->GetRow(1)->GetCellCount(), 5);
  EXPECT_EQ(box_->GetRow(0)->_GetY(), 21);
  EXPECT_EQ(box_->GetRow(1)->_GetY(), 41);
  // Cell 3 sits at 120, the sum of the three 40-pixel columns before it.
  EXPECT_EQ(box_->GetRow(1)->GetCell(3)->_GetX(), 120);
  EXPECT_EQ(box_->InsertItem(nullptr), -1);
}

TEST_F(RichBoxTest, WithoutColumnsRowsHaveNoCells) {
  EXPECT_EQ(box_->InsertItem(User(1, "a", 1)), -1);
  ASSERT_EQ(box_->GetRowCount(), 1);
  EXPECT_EQ(box_->GetRow(0)->GetCellCount(), 0);
}

TEST_F(RichBoxTest, ModifyItemWritesTheMoneyIntoEveryRowOfTheKeyOnly) {
  WithColumns();
  box_->InsertItem(User(5, "a", 1));
  box_->InsertItem(User(6, "b", 2));
  // ModifyItem returns -1 both when it changed rows and when no row has the key, so only the cells
  // tell the two apart.
  EXPECT_EQ(box_->ModifyItem(5u, 5000), -1);
  EXPECT_EQ(Cell(0, 1), "5000");
  EXPECT_EQ(Cell(1, 1), "2");
  EXPECT_EQ(box_->ModifyItem(99u, 7), -1);  // no row: nothing changes
  EXPECT_EQ(Cell(0, 1), "5000");
  EXPECT_EQ(Cell(1, 1), "2");
}

TEST_F(RichBoxTest, DeletedRowsMoveTheLaterOnesUpAndAreReused) {
  WithColumns();
  for (int i = 0; i < 4; ++i) box_->InsertItem(User(100 + i, "u", i));
  CUniteItem* second = box_->GetRow(1);
  // DeleteItem returns the removed row's index. A second delete of the same user, or a null user,
  // gives -1.
  EXPECT_EQ(box_->DeleteItem(users_[1].get()), 1);
  EXPECT_EQ(box_->DeleteItem(users_[1].get()), -1);
  EXPECT_EQ(box_->DeleteItem(nullptr), -1);
  ASSERT_EQ(box_->GetRowCount(), 3);
  EXPECT_EQ(box_->GetRow(1)->GetKeyValue(), 102);
  // The row keyed 102 moves up from 61 to 41. The deleted row leaves the rows container but is
  // kept on the free list.
  EXPECT_EQ(box_->GetRow(1)->_GetY(), 41);
  EXPECT_EQ(box_->GetRows().GetChildCount(), 3u);
  EXPECT_EQ(box_->GetFreeRowCount(), 1);
  // The next user takes the free row, cells and all, with its own values.
  box_->InsertItem(User(200, "新", 777));
  // The reused row is appended at the end, at index 3, as the same object that held the deleted
  // second row.
  EXPECT_EQ(box_->GetRow(3), second);
  EXPECT_EQ(box_->GetFreeRowCount(), 0);
  EXPECT_EQ(Cell(3, 0), "新");
  EXPECT_EQ(Cell(3, 1), "777");
  EXPECT_EQ(second->GetCellCount(), 5);
  // RemoveFull returns -1 and moves all four rows to the free list, leaving the rows container
  // empty.
  EXPECT_EQ(box_->RemoveFull(), -1);
  EXPECT_EQ(box_->GetRowCount(), 0);
  EXPECT_EQ(box_->GetFreeRowCount(), 4);
  EXPECT_EQ(box_->GetRows().GetChildCount(), 0u);
}

TEST_F(RichBoxTest, TheScrollBarHearsTheRowCountAndScrollsTheRowsByWholeRows) {
  WithColumns();
  ScrollLog bar;
  EXPECT_FALSE(box_->SetScrollVer(nullptr));
  ASSERT_TRUE(box_->SetScrollVer(&bar));
  EXPECT_EQ(bar.extend, static_cast<NEngine::IScrollExtend*>(box_.get()));
  for (int i = 0; i < 10; ++i) box_->InsertItem(User(i + 1, "u", i));
  // Each insert reports the extent: 10 rows in total, steps of one row, and 6 in view.
  EXPECT_EQ(bar.log.back(), "excursion 10 1 6");
  bar.log.clear();
  // UpdateVision(2) leaves 4 rows in view, and it reports the position reset to 0 before the new
  // extent.
  EXPECT_TRUE(box_->UpdateVision(2));
  EXPECT_EQ(bar.log, (std::vector<std::string>{"situation 0 0", "excursion 10 1 4"}));
  EXPECT_EQ(box_->GetVisibleRows(), 4);

  // OnScrollEnlarge(3, 2) leaves the rows 3 x 20 = 60 pixels up.
  EXPECT_TRUE(box_->OnScrollEnlarge(3, 2));
  EXPECT_EQ(box_->GetRows()._GetY(), -3 * kRowHeight);
  EXPECT_TRUE(box_->OnScrollEnlarge(5, 4));  // a reset is not a move
  EXPECT_EQ(box_->GetRows()._GetY(), -3 * kRowHeight);
  // UpdateVision(1) brings the view back to 6 rows and returns the rows to the top.
  EXPECT_TRUE(box_->UpdateVision(1));
  EXPECT_EQ(box_->GetRows()._GetY(), 0);
  EXPECT_EQ(box_->GetVisibleRows(), 6);
}

TEST_F(RichBoxTest, TheSteppedScrollBarMovesTheRowsByWholeRows) {
  WithColumns();
  AddScrollPictures();
  NEngine::CScrollCtrl bar;
  ASSERT_TRUE(box_->SetScrollVer(&bar));
  ASSERT_TRUE(bar.ScrollCreate("sb", SRect(200, 0, 16, 150), 2));
  for (int i = 0; i < 10; ++i) box_->InsertItem(User(i + 1, "u", i));
  EXPECT_EQ(bar.GetLastStep(), 4u);  // ten rows, six in view
  // These arguments take the bar to step 3, and the rows follow by three whole rows. The next call
  // moves back one step, to step 2.
  ASSERT_TRUE(bar.ScrollMouseBond(4, 3));
  EXPECT_EQ(bar.GetCurStep(), 3u);
  EXPECT_EQ(box_->GetRows()._GetY(), -3 * kRowHeight);
  ASSERT_TRUE(bar.ScrollMouseBond(1, 1));
  EXPECT_EQ(box_->GetRows()._GetY(), -2 * kRowHeight);
  // A shorter view: back to the top, with two more steps to go.
  EXPECT_TRUE(box_->UpdateVision(2));
  EXPECT_EQ(box_->GetRows()._GetY(), 0);
  EXPECT_EQ(bar.GetCurStep(), 0u);
  // With 4 rows in view, the 10 rows need 10 - 4 = 6 steps.
  EXPECT_EQ(bar.GetLastStep(), 6u);
}

TEST_F(RichBoxTest, AClickSelectsTheRowShownUnderThePointerAndTheRowEventCarriesItsKey) {
  WithColumns();
  ui_->AddGameLevel(box_.get());
  box_->_SetPos(SPoint(0, 0));
  for (int i = 0; i < 8; ++i) box_->InsertItem(User(300 + i, "u", i));
  RowEvents events;
  box_->HookEvent(RichREvent::RichEvent, NEngine::TCallBack(&RowEvents::OnRow, &events));

  // y = 21 + 40 + 5 = 66 falls inside the third row, which spans 61 to 81, so the focus bar moves
  // to that row's top at 61.
  Click(50, 21 + 2 * kRowHeight + 5);  // the third row
  EXPECT_TRUE(box_->GetFocus()._GetVisiable());
  EXPECT_EQ(box_->GetFocus()._GetY(), 21 + 2 * kRowHeight);
  // y = 10 is inside the header, above the first row, so the selection is cleared.
  Click(50, 10);  // the header
  EXPECT_FALSE(box_->GetFocus()._GetVisiable());

  // Scrolled down two rows, the same place shows the fifth row.
  box_->OnScrollEnlarge(2, 2);
  Click(50, 21 + 2 * kRowHeight + 5);
  EXPECT_EQ(box_->GetFocus()._GetY(), 21 + 2 * kRowHeight);
  // At the scrolled position the third shown row is the fifth, keyed 304. At y 148 no row is
  // shown, since the six shown rows end at 141, so no second event follows.
  ui_->RButtonUp(qvtest::Mouse(50, 21 + 2 * kRowHeight + 5));
  ui_->RButtonUp(qvtest::Mouse(50, 148));  // below the last row
  EXPECT_EQ(events.keys, std::vector<uint32_t>{304});
}

TEST_F(RichBoxTest, TheListAnswersItsInterfaceIdAtTheAcceptedVersions) {
  // The sink is returned as the box's IUserInfoSink base. Another version or another interface id
  // gives nullptr.
  void* sink = box_->QueryInterface(IID_IUserInfoSink, kInterfaceVersion);
  EXPECT_EQ(sink, static_cast<IUserInfoSink*>(box_.get()));
  EXPECT_EQ(box_->QueryInterface(IID_IUserInfoSink, 0x02010100), nullptr);
  EXPECT_EQ(box_->QueryInterface(IID_IUserStatus, kInterfaceVersion), nullptr);
  EXPECT_TRUE(box_->IsValid());
  // Release deletes the box.
  EXPECT_TRUE(static_cast<IUserInfoSink*>(box_.release())->Release());
}

// The vtable entry `slot` of an interface pointer.
template <class Fn, class Interface>
Fn Slot(Interface* object, int slot) {
  // Reads the interface's first pointer as its vtable and takes the function at index slot.
  return (*reinterpret_cast<Fn* const*>(object))[slot];
}

TEST_F(RichBoxTest, TheLobbyReachesTheListAndItsUsersByTheirSlotNumbers) {
  WithColumns();
  TestUser* user = User(42, "slots", 10);
  // The user object: operation 6 gives the id, operation 9 the record.
  EXPECT_EQ(Slot<int32_t (*)(IUserStatus*)>(static_cast<IUserStatus*>(user), 6)(user), 42);
  EXPECT_EQ(Slot<tagUserData* (*)(IUserStatus*)>(static_cast<IUserStatus*>(user), 9)(user), &user->data);
  // The list: operation 4 inserts, operation 6 writes the money.
  IUserInfoSink* sink = static_cast<IUserInfoSink*>(box_.get());
  EXPECT_EQ(Slot<int (*)(IUserInfoSink*, IUserStatus*)>(sink, 4)(sink, user), -1);
  // Slot 6 with key 42 and 5000 updates the money cell of the row inserted through slot 4.
  EXPECT_EQ(Slot<int (*)(IUserInfoSink*, uint32_t, int32_t)>(sink, 6)(sink, 42u, 5000), -1);
  EXPECT_EQ(Cell(0, 1), "5000");
}

}  // namespace

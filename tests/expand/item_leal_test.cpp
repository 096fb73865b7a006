/*
 * Checks the item cell, the bounded GBK copy and the drag sink's defaults through their public
 * calls. A RecordingSink stands in for the lobby and records the tips it is asked to show or hide.
 * ClickListener hooks the cell's DBLCLKItem event and keeps the item, amount and click kind of
 * each report. Each cell is set up with InitItemLeal before LoadItemLeal gives it an item.
 */
#include "expand/item_leal.h"

#include <gtest/gtest.h>

#include <cstring>
#include <type_traits>

#include "expand/bounded_text.h"
#include "expand/buy_page.h"
#include "expand/email_dlg.h"
#include "expand/expand_events.h"
#include "expand/merchandise.h"
#include "expand/oversell_page.h"
#include "expand/parcel_dlg.h"
#include "expand/sink_interfaces.h"
#include "tests/expand/recording_sink.h"

namespace {

// Windows and rows own records or hand their own address to their children's callbacks.
static_assert(!std::is_copy_constructible_v<CItemLeal> && !std::is_copy_assignable_v<CItemLeal>);
static_assert(!std::is_copy_constructible_v<CParcelDlg> && !std::is_copy_assignable_v<CParcelDlg>);
static_assert(!std::is_copy_constructible_v<CEmailDlg> && !std::is_copy_assignable_v<CEmailDlg>);
static_assert(!std::is_copy_constructible_v<CEmailItem> && !std::is_copy_assignable_v<CEmailItem>);
static_assert(!std::is_copy_constructible_v<CMerchandise> && !std::is_copy_assignable_v<CMerchandise>);
static_assert(!std::is_copy_constructible_v<buyPage> && !std::is_copy_constructible_v<oversellPage>);
static_assert(!std::is_copy_constructible_v<buyItem> && !std::is_copy_constructible_v<oversellItem>);

// Stores each report as {item id, amount, click kind}, so one report compares as a single vector,
// and keeps the event's type name.
class ClickListener {
 public:
  NEngine::TResult OnItem(const NEngine::CEventArgs& args) {
    const auto& e = static_cast<const DBLCLKItemEvent&>(args);
    seen.push_back({e.m_wItemID, e.m_wAmount, e.m_cbClick});
    type = e.GetTypeName().c_str();
    return NEngine::TR_HANDLED;
  }
  std::vector<std::vector<int>> seen;
  std::string type;
};

TEST(ItemLealTest, ANullSinkOrAnEmptyKindOrIdIsRefused) {
  CItemLeal cell;
  EXPECT_FALSE(cell.InitItemLeal(true, nullptr));
  qvtest::RecordingSink sink;
  ASSERT_TRUE(cell.InitItemLeal(true, &sink));
  // A load with kEmpty as either the kind or the id fails and leaves the cell's id at kEmpty; a
  // later valid load still takes.
  EXPECT_FALSE(cell.LoadItemLeal(1, CItemLeal::kEmpty, 2));
  EXPECT_FALSE(cell.LoadItemLeal(1, 5, CItemLeal::kEmpty));
  EXPECT_EQ(cell.GetItemID(), CItemLeal::kEmpty);
  EXPECT_TRUE(cell.LoadItemLeal(1, 5, 2));
  EXPECT_EQ(cell.GetItemID(), 5);
}

TEST(ItemLealTest, TheMouseShowsTipsAndClicksReportItemAmountAndKindOfClick) {
  qvtest::RecordingSink sink;
  CItemLeal cell;
  cell.InitItemLeal(true, &sink);
  cell.LoadItemLeal(3, 302, 2);
  cell.SetTips("name", "describe", 70000, "extra", 7);
  ClickListener listener;
  cell.HookEvent(DBLCLKItemEvent::DBLCLKItem, NEngine::TCallBack(&ClickListener::OnItem, &listener));
  // Moving over the picture lights frame 1 and hands the tip texts and colour to the sink; leaving
  // returns to frame 0 and asks the sink once to hide the tip.
  cell.GetPicture().FireEvent("EVT_MOVE", NEngine::CEventArgs());
  EXPECT_EQ(cell.GetFrame(), 1);
  EXPECT_EQ(sink.tipName, "name");
  EXPECT_EQ(sink.tipTitle, "describe");
  EXPECT_EQ(sink.tipText, "extra");
  EXPECT_EQ(sink.tipColour, 7);
  cell.GetPicture().FireEvent("EVT_LEAVE", NEngine::CEventArgs());
  EXPECT_EQ(cell.GetFrame(), 0);
  EXPECT_EQ(sink.tipsHidden, 1);
  // A single click reports click kind 0 and a double click kind 1, both with the loaded id 302.
  cell.GetPicture().FireEvent("EVT_LCLICK", NEngine::CEventArgs());
  cell.GetPicture().FireEvent("EVT_LDBLCLK", NEngine::CEventArgs());
  ASSERT_EQ(listener.seen.size(), 2u);
  // The amount travels as its low 16 bits.
  EXPECT_EQ(listener.seen[0], (std::vector<int>{302, 70000 & 0xFFFF, 0}));
  EXPECT_EQ(listener.seen[1], (std::vector<int>{302, 70000 & 0xFFFF, 1}));
  EXPECT_EQ(listener.type, "DBLCLKItemEvent");
}

TEST(ItemLealTest, LongNamesAreCutWholeCharactersFirst) {
  qvtest::RecordingSink sink;
  CItemLeal cell;
  cell.InitItemLeal(true, &sink);
  cell.LoadItemLeal(1, 1, 3);
  // 17 two-byte characters: 34 bytes, two more than the name holds.
  cell.SetTips("一二三四五六七八九十一二三四五六七", "", 1, "", 0);
  EXPECT_EQ(std::strlen(cell.GetName()), 32u);
  EXPECT_STREQ(cell.GetName(), "一二三四五六七八九十一二三四五六");
  // An odd cut would split a character: the whole character goes.
  cell.SetTips("a一二三四五六七八九十一二三四五六", "", 1, "", 0);
  EXPECT_STREQ(cell.GetName(), "a一二三四五六七八九十一二三四五");
}

TEST(BoundedTextTest, CopiesAsATable) {
  struct Case {
    const char* text;
    size_t size;
    const char* kept;
    bool whole;
  } cases[] = {{nullptr, 4, "", true}, {"abc", 4, "abc", true}, {"abcd", 4, "abc", false},
               {"a一", 3, "a", false},  {"一", 3, "一", true},    {"\xb0", 4, "\xb0", true}};
  // Each row gives the buffer size and whether the whole text fit. "abcd" in 4 bytes keeps "abc"
  // and reports false. "a一" in 3 keeps only "a", because the two-byte character and the terminator
  // would need 4. A null text yields an empty string.
  for (const Case& c : cases) {
    char out[8];
    EXPECT_EQ(CopyGbkBounded(out, c.size, c.text), c.whole) << c.kept;
    EXPECT_STREQ(out, c.kept);
  }
}

// Overrides nothing, so every call reaches IDragSink's own default.
class DefaultDrag : public IDragSink {};

TEST(SinkInterfacesTest, DefaultDragOperationsAcceptAnything) {
  DefaultDrag drag;
  EXPECT_TRUE(drag.SetLockStatus(false));
  EXPECT_TRUE(drag.OnLHandButton(1, 2, SRect(0, 0, 1, 1)));
  EXPECT_TRUE(drag.OnLDestButton(0, 0, SRect()));
}

}  // namespace

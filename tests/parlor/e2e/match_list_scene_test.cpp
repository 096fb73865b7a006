// The match list drawn on the software renderer with the test bed's generated pictures and saved
// as match_list.png (in QV_SAMPLE_PICTURES, else a folder under the system's temporary folder):
// three cards as a group list of one match kind fills them, normal rooms in two row groups,
// scheduled matches in one group of two rows (the second unfolded, as the player is signed up
// for it) and big prizes in two groups (one on the lower, one on the upper half of its prize
// picture). The frame is checked for each band where the layout puts it: each card's title and
// column header band (the band of its kind), each row's band (alternating from group to group,
// the folded-in row's tinted), the big-prize rows' halves and the feature icons' cells.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "parlor/hall/hall_view_item.h"
#include "parlor/support/content_scene.h"
#include "parlor/views/matches/circus_datum.h"
#include "parlor/views/matches/circus_item.h"

namespace {

// The generated pictures: title.png 300 x 90 and field.png 732 x 75 hold three bands each;
// nor_back.png 732 x 48 two row bands; prix_<n>.png 664 x 118 two halves; expand.png 64 x 16
// four icons side by side.
constexpr int kTitleBand = 30, kFieldBand = 25, kRowBand = 24, kPrixHalf = 59, kIcon = 16;
// The header height: (90 + 75) / 3 + 4.
constexpr int kHeader = 59;
// The list's place in the frame; each card 22 to the right of it.
constexpr int kListX = 10, kListY = 10, kCardX = kListX + 22;

tagGroupInfo Group(int32_t matchId, uint8_t roomKind, int32_t groupKey, uint16_t type) {
  tagGroupInfo group;
  group.nMatchID = matchId;
  group.cbRoomKind = roomKind;
  group.wKindID = 101;
  group.nValueA = groupKey;
  group.nValueC = matchId;
  group.wState = type;
  group.nSignCount = 5;
  group.nMaxPlayers = 8;
  group.wDuration = 30;
  group.cbValueE = static_cast<uint8_t>(groupKey % 2 + 1);
  group.wValueD = 1 | 2 | 8;  // all three feature icons
  std::strcpy(group.szMatchName, "Cup");
  std::strcpy(group.szRowText1, "2nd");
  std::strcpy(group.szRowText2, "1st");
  return group;
}

class MatchListScene : public qvtest::ContentScene {
 protected:
  MatchListScene() : ContentScene("match-list", 800, 480) {}
  void TearDown() override {
    root_.RemoveAllChild();
    hall_.reset();
    ContentScene::TearDown();
  }
  std::unique_ptr<CHallViewItem> hall_ = std::make_unique<CHallViewItem>();
};

TEST_F(MatchListScene, EachCardRowAndIconShowsItsBandAtItsPlace) {
  CCircusDatum& list = hall_->m_CircusDatum;
  ASSERT_TRUE(list.InitCircusDatum(hall_.get()));
  root_.AddChild(&list);
  list._SetPos(SPoint(kListX, kListY));
  // As the hall takes a group list: normal rooms in groups 20 and 21, scheduled matches in group
  // 30 (the second signed up: state 6 keeps it unfolded), big prizes in groups 40 (type 1: the
  // lower half of prix_1.png) and 41 (type 2: the upper half of prix_2.png).
  for (const tagGroupInfo& group : {Group(11, 1, 20, 1), Group(12, 1, 21, 1), Group(21, 2, 30, 1), Group(22, 2, 30, 6),
                                    Group(41, 4, 40, 1), Group(42, 4, 41, 2)}) {
    ASSERT_TRUE(list.AddGroupItem(&group));
  }
  for (uint16_t kind : {1, 2, 4}) list.CardOfKind(kind)->ResetExpandImages();
  ASSERT_TRUE(list.ShowCircusDatum(true));
  Draw("match_list.png");

  // The cards stack 10 apart: the normal card's two rows advance 25 each, the scheduled card's
  // head 25 and its last row 25, the big-prize rows their picture's half less 3.
  const int cardY[3] = {kListY + 6, kListY + 6 + kHeader + 50 + 10, kListY + 6 + 2 * (kHeader + 50 + 10)};
  const int kinds[3] = {1, 2, 4};
  for (int card = 0; card < 3; ++card) {
    ASSERT_EQ(list.CardOfKind(static_cast<uint16_t>(kinds[card]))->_GetY() + kListY, cardY[card]) << kinds[card];
  }

  // Titles and column headers: each card shows the band of its kind (the big-prize card has no
  // title), and not the band of another kind.
  const qvwin::backend::Image title = Picture("QV\\circus\\title.png");
  const qvwin::backend::Image field = Picture("QV\\circus\\field.png");
  const qvtest::Look overWhite{true};
  for (int card = 0; card < 3; ++card) {
    if (kinds[card] != 4) {
      EXPECT_TRUE(Shows(title, 0, card * kTitleBand, 300, kTitleBand, kCardX + 25, cardY[card])) << kinds[card];
      EXPECT_FALSE(Shows(title, 0, (card + 1) % 3 * kTitleBand, 300, kTitleBand, kCardX + 25, cardY[card]))
          << kinds[card];
    }
    // Left of the column headers' texts.
    EXPECT_TRUE(Shows(field, 0, card * kFieldBand, 300, kFieldBand, kCardX, cardY[card] + kTitleBand, overWhite))
        << kinds[card];
    EXPECT_FALSE(Shows(field, 0, (card + 1) % 3 * kFieldBand, 300, kFieldBand, kCardX, cardY[card] + kTitleBand,
                       overWhite))
        << kinds[card];
  }

  // Row bands, between the name and the prize texts: the normal card's groups alternate between
  // the two bands; the scheduled card's head shows the first and its unfolded row the first,
  // tinted.
  const qvwin::backend::Image rows = Picture("QV\\circus\\nor_back.png");
  const int normalTop = cardY[0] + kHeader, scheduledTop = cardY[1] + kHeader;
  struct RowBand {
    int y, band;
    uint32_t tint;
    const char* what;
  } bands[] = {
      {normalTop, 0, 0xFFFFFFFF, "first normal group"},
      {normalTop + 25, 1, 0xFFFFFFFF, "second normal group"},
      {scheduledTop, 0, 0xFFFFFFFF, "scheduled group's head"},
      {scheduledTop + 25, 0, 0xFF91B2DD, "scheduled group's unfolded row"},
  };
  for (const RowBand& b : bands) {
    EXPECT_TRUE(Shows(rows, 130, b.band * kRowBand, 160, kRowBand, kCardX + 130, b.y, qvtest::Look{true, b.tint})) << b.what;
    EXPECT_FALSE(Shows(rows, 130, (1 - b.band) * kRowBand, 160, kRowBand, kCardX + 130, b.y, qvtest::Look{true, b.tint}))
        << b.what;
  }

  // The big-prize rows: the lower half of prix_1.png, then the upper half of prix_2.png over
  // the last 3 pixels of the first (left of the icons).
  const int bigTop = cardY[2] + kHeader;
  const qvwin::backend::Image prix1 = Picture("QV\\circus\\prix_1.png");
  const qvwin::backend::Image prix2 = Picture("QV\\circus\\prix_2.png");
  EXPECT_TRUE(Shows(prix1, 0, kPrixHalf, 500, kPrixHalf - 3, kCardX, bigTop)) << "lower half";
  EXPECT_TRUE(Shows(prix2, 0, 0, 500, kPrixHalf, kCardX, bigTop + kPrixHalf - 3)) << "upper half";

  // The feature icons of a normal row: cells 1, 2 and 3 packed at x 510, 542 and 574 (the first
  // two partly under the fill bar at 503 to 543, from y 8 of the row).
  const qvwin::backend::Image icons = Picture("QV\\circus\\expand.png");
  EXPECT_TRUE(Shows(icons, 0, 0, kIcon, 5, kCardX + 510, normalTop + 3)) << "first icon";
  EXPECT_TRUE(Shows(icons, kIcon + 2, 0, kIcon - 2, kIcon, kCardX + 544, normalTop + 3)) << "second icon";
  EXPECT_TRUE(Shows(icons, 2 * kIcon, 0, kIcon, kIcon, kCardX + 574, normalTop + 3)) << "third icon";
  EXPECT_FALSE(Shows(icons, 3 * kIcon, 0, kIcon, kIcon, kCardX + 574, normalTop + 3)) << "not the fourth";
}

}  // namespace

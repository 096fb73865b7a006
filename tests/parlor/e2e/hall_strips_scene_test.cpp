// The match-kind strip and the tool strip drawn on the software renderer with the test bed's
// generated pictures, as the hall places them in the normal window, and saved as pictures (in
// QV_SAMPLE_PICTURES, else a folder under the system's temporary folder): kind_strip.png (seven
// kinds in two rows, the second highlighted by the mouse, one not open yet with its future mark)
// and tool_strip.png (two unread mails, the award button ready). Each picture is checked for what
// it shows: the cells of the kinds' pictures, the future mark, the buttons' frames and the count.
// The hall server's kind list, after its experience per kind, gives each kind of the strip its
// level badge, found as its stars under the kind's picture.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/events/input_events.h"
#include "engine/net/json_text.h"
#include "parlor/app/global_unit.h"
#include "parlor/support/content_scene.h"
#include "parlor/views/matches/mete_vision.h"
#include "parlor/views/strips/tool_item_view.h"
#include "tests/parlor/hall/messages/hall_message_stage.h"

namespace {

class HallStripsScene : public qvtest::ContentScene {
 protected:
  HallStripsScene() : ContentScene("hall-strips", 1024, 738) {}
};

TEST_F(HallStripsScene, TheKindStripShowsEachKindsCellTheHighlightAndTheFutureMark) {
  CMeteVision strip;
  root_.AddChild(&strip);
  strip.InitMeteVision();
  strip.SetPictureSize(114, 144);
  strip.SetListMode(1);
  strip._SetVisiable(true);
  for (int i = 0; i < 7; ++i) {
    tagKindItem* item = strip.NewKindItem();
    item->nKindID = 101 + i % 3;
    item->nValue = i == 2 ? 0 : 1;
    item->cbFlags = tagKindItem::FLAG_NORMAL_LOOK;
  }
  ASSERT_TRUE(strip.ArrangeKinds(true));
  ASSERT_TRUE(strip.MoveVision(0, 220, 80, 800, 501));
  ASSERT_TRUE(strip.SetKindLevels({{101, 5000}}));
  // The mouse over the second kind highlights it.
  NEngine::SMouseEvent move;
  move.m_fX = 220 + 133 + 66;
  move.m_fY = 80 + 125;
  strip.OnKindMove(move);
  ASSERT_EQ(+strip.GetHoverIndex(), 1);
  Draw("kind_strip.png");

  // Cells 133 x 250: pictures 9 in and 53 down; the first kind normal, the second highlighted.
  const qvwin::backend::Image kind101 = Picture("QV\\kind_2\\101.png");
  const qvwin::backend::Image kind102 = Picture("QV\\kind_2\\102.png");
  EXPECT_TRUE(Shows(kind101, 0, 0, 114, 144, 220 + 9, 80 + 53)) << "kind 101, normal";
  EXPECT_TRUE(Shows(kind102, 114, 0, 114, 144, 220 + 133 + 9, 80 + 53)) << "kind 102, highlighted";
  EXPECT_FALSE(Shows(kind102, 0, 0, 114, 144, 220 + 133 + 9, 80 + 53)) << "not its normal cell";
  EXPECT_TRUE(Shows(kind101, 0, 0, 114, 144, 220 + 9, 80 + 250 + 53)) << "the seventh kind, second row";
  const qvwin::backend::Image future = Picture("QV\\kind_2\\future.png");
  EXPECT_TRUE(Shows(future, 0, 0, future.width, future.height, 220 + 2 * 133 + 9 + 14, 80 + 53 + 35))
      << "the kind not open yet carries the future mark";
  EXPECT_EQ(strip.ShownKinds()[0]->Badge.GetLevel(), 7);
  EXPECT_TRUE(strip.ShownKinds()[0]->Badge._GetVisiable());
}

TEST_F(HallStripsScene, TheToolStripShowsTheUnreadMailAndTheAwardReady) {
  g_GlobalUnit.m_Config.pstlb_y = 671;
  const uint8_t savedMode = g_GlobalUnit.m_cbScreenMode;
  g_GlobalUnit.m_cbScreenMode = 1;
  CToolItemView strip;
  root_.AddChild(&strip);
  strip.InitToolItemView();
  g_GlobalUnit.m_cbScreenMode = savedMode;
  strip.SetExperience(300, 600);
  strip.SetEmailCount(2, 1);
  Draw("tool_strip.png");

  const int top = 671;
  // The award button rests on its first animation's second frame, the mail button on the unread
  // mail's rest (its "hover2" folder's fourth frame), the bag on its hover's last frame.
  EXPECT_TRUE(Shows(Picture("QV\\system\\take\\take1\\2.png"), 0, 0, 62, 46, 220 + 590, top + 20));
  EXPECT_TRUE(Shows(Picture("QV\\system\\foot\\hover2\\4.png"), 0, 0, 62, 40, 220 + 715, top + 3));
  EXPECT_TRUE(Shows(Picture("QV\\system\\pack\\hover\\4.png"), 0, 0, 68, 60, 220 + 654, top));
  EXPECT_STREQ(strip.GetEmailCountText().c_str(), "2");
  // The count is drawn white over the mail button, at its place.
  bool white = false;
  for (int y = top + 46; y < top + 58 && !white; ++y) {
    for (int x = 220 + 763; x < 220 + 770 && !white; ++x) white = scene_.Pixel(x, y) == 0xFFFFFFu;
  }
  EXPECT_TRUE(white) << "the unread count";
  // The bar shows half of the level.
  const NEngine::CDxImage* bar = strip.GetExperienceBar().GetBarImage();
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(const_cast<NEngine::CDxImage*>(bar)->_GetWidth(), 399);
}

// The hall's handlers as the hall server's messages reach them: the player's experience per kind
// ("updataUserInfo"), then the kind list ("CircusKindList"), whose kinds come with the level
// badge of that experience: 5000 is level 7 (three whole stars and a half), 100 level 1 (a half
// star), none leaves the badge hidden. The stars of the first tier, centred in the badge's 95
// pixels, 10 pixels right of and 140 below the kind's picture.
TEST_F(HallStripsScene, TheKindListShowsEachKindsLevelBadge) {
  qvtest::HallMessageStage stage;
  g_GlobalUnit.m_CircusStore.m_pCircusSink = &stage.hall;
  CMeteVision& strip = stage.strip;
  root_.AddChild(&strip);
  strip._SetVisiable(true);
  ASSERT_TRUE(strip.MoveVision(0, 220, 80, 800, 501));
  auto receive = [&](const char* text) {
    Json::Value message;
    EXPECT_TRUE(NEngine::ParseJsonText(text, std::strlen(text), message)) << text;
    return stage.Receive(message);
  };
  EXPECT_EQ(receive(R"({"func":"updataUserInfo","args":[-1,[{"101":5000,"102":100}],[],-1]})"), NEngine::TR_HANDLED);
  EXPECT_EQ(receive(R"({"func":"CircusKindList","args":[[[101,1,"ddz","c1",1],[102,2,"mj","c2",1],)"
                    R"([103,3,"xq","c3",1]]]})"),
            NEngine::TR_HANDLED);
  g_GlobalUnit.m_CircusStore.m_pCircusSink = nullptr;
  const std::vector<tagKindItem*> shown = strip.ShownKinds();
  ASSERT_EQ(shown.size(), 3u);
  ASSERT_TRUE(scene_.Draw(root_));
  root_.RemoveAllChild();

  const qvwin::backend::Image full = Picture(u8"QV\\kind_2\\游戏等级.png");
  const qvwin::backend::Image half = Picture(u8"QV\\kind_2\\比赛大厅等级0.5.PNG");
  // A star of the first tier (the strips' first cell) at the badge's slot, where the centring
  // leaves it (half a pixel either way); the badge lies under the kind's picture, which covers
  // its first 4 rows.
  auto starAt = [&](const qvwin::backend::Image& star, const tagKindItem& item, int shownStars, int slot) {
    const int left = 220 + static_cast<int>(item.imgPicture._GetPos().x) + 10;
    const int top = 80 + static_cast<int>(item.imgPicture._GetPos().y) + 140;
    const float centring = (95 - CLevel::kSlotWidth * static_cast<float>(shownStars)) / 2;
    const int x = left + static_cast<int>(centring + CLevel::kSlotWidth * static_cast<float>(slot));
    for (int dx : {0, 1, -1}) {
      if (Shows(star, 0, 4, star.width / CLevel::kTiers, star.height - 4, x + dx, top + 4)) return true;
    }
    return false;
  };
  struct Badge {
    int kind, level, wholeStars, halfStars;
  };
  for (const Badge& badge : {Badge{101, 7, 3, 1}, Badge{102, 1, 0, 1}, Badge{103, 0, 0, 0}}) {
    SCOPED_TRACE("kind " + std::to_string(badge.kind));
    const size_t index = static_cast<size_t>(badge.kind - 101);
    const tagKindItem& item = *shown[index];
    ASSERT_EQ(item.nKindID, badge.kind);
    EXPECT_EQ(item.Badge._GetVisiable(), badge.level > 0);
    if (badge.level > 0) {
      EXPECT_EQ(item.Badge.GetLevel(), badge.level);
    }
    const int stars = badge.wholeStars + badge.halfStars;
    for (int slot = 0; slot < badge.wholeStars; ++slot) EXPECT_TRUE(starAt(full, item, stars, slot)) << slot;
    for (int slot = badge.wholeStars; slot < stars; ++slot) EXPECT_TRUE(starAt(half, item, stars, slot)) << slot;
    // No star where the badge shows none: the next slot, or the first of a hidden badge.
    EXPECT_FALSE(starAt(full, item, stars + 1, stars) || starAt(half, item, stars + 1, stars));
  }
}

}  // namespace

// The skinned dialog: placement times 1.5, its font, its picture, dragging by its region.
#include <gtest/gtest.h>

#include "tests/login/skin/skin_fixture.h"

namespace {

using namespace skintest;

TEST_F(SkinTest, ControlsArePlacedAtOneAndAHalfTimesTheirTemplateUnits) {
  // CONTROL 1001 at (10, 10), 20 x 10 template units.
  const POINT at = At(dialog.button, 0, 0);
  EXPECT_EQ(at.x, 15);
  EXPECT_EQ(at.y, 15);
  const StDlgItemBuildData& first = dialog.BuildData()[0];
  // Each template unit is 1.5 pixels, so CONTROL 1001 at (10, 10) sized 20 x 10 starts at 15, 15
  // and spans 30 x 15 pixels: right is 15 + 30 = 45 and bottom is 15 + 15 = 30.
  EXPECT_EQ(first.rect.left, 15);
  EXPECT_EQ(first.rect.right, 45);
  EXPECT_EQ(first.rect.bottom, 30);
  EXPECT_EQ(first.id, 1001u);
  // 0x80 is the standard dialog-template class ordinal for Button.
  EXPECT_EQ(first.classOrdinal, 0x80);
  EXPECT_EQ(first.window, dialog.button.m_hWnd);
  // One entry per CONTROL line of the template, seven in all.
  EXPECT_EQ(dialog.BuildData().GetSize(), 7);
}

TEST_F(SkinTest, EveryControlGetsTheSongTiTwelvePixelFont) {
  LOGFONTA log{};
  ASSERT_NE(dialog.label.GetFont(), nullptr);
  dialog.label.GetFont()->GetLogFont(&log);
  EXPECT_EQ(log.lfHeight, 12);
  EXPECT_STREQ(log.lfFaceName, "宋体");
}

TEST_F(SkinTest, TheWindowTakesThePicturesSizeAndShowsIt) {
  CRect client;
  dialog.GetClientRect(&client);
  EXPECT_EQ(client.Width(), 300);
  EXPECT_EQ(client.Height(), 200);
  // SizeToSkin sized the client to the 300 x 200 background; (150, 190) lies left of the
  // see-through band that starts at x = 280.
  EXPECT_EQ(Pixel(150, 190), kBackColour);
}

TEST_F(SkinTest, APressInTheRegionIsTheCaptionAndElsewhereTheClientArea) {
  POINT inside{100, 5}, outside{100, 150};
  dialog.ClientToScreen(&inside);
  dialog.ClientToScreen(&outside);
  // The skin region set in OnInitDialog covers rows 0 to 11, so y = 5 falls inside it and y = 150
  // does not.
  EXPECT_EQ(dialog.SendMessage(WM_NCHITTEST, 0, MAKELPARAM(inside.x, inside.y)), HTCAPTION);
  EXPECT_EQ(dialog.SendMessage(WM_NCHITTEST, 0, MAKELPARAM(outside.x, outside.y)), HTCLIENT);
}

TEST(SkinDialog, AMissingTemplateMeansNoDialog) {
  RegisterSkinResources();
  CSkinDialog dialog(kMissingTemplate, nullptr);
  // Template 999 is never registered, so Create fails.
  EXPECT_FALSE(dialog.Create(kMissingTemplate));
  EXPECT_EQ(dialog.m_hWnd, nullptr);
}

}  // namespace

// Skin pictures: loading on lock, premultiplied PNG colours, the handle, colour-key drawing.
#include <gtest/gtest.h>

#include "tests/login/skin/skin_fixture.h"

namespace {

using namespace skintest;

TEST(SkinImage, APngPixelIsPremultipliedByItsAlpha) {
  RegisterSkinResources();
  CSkinImage image;
  image.SetLoadInfo(kHalfWhite, Program(), kSkinPngResource);
  ASSERT_FALSE(image.IsNull());
  const auto* pixel = static_cast<const BYTE*>(image.GetPixelAddress(0, 0));
  // The resource is one white pixel at alpha 128; premultiplied, each colour byte becomes 255 x
  // 128 / 255 = 128, and alpha stays 128.
  EXPECT_EQ(pixel[0], 128);
  EXPECT_EQ(pixel[1], 128);
  EXPECT_EQ(pixel[2], 128);
  EXPECT_EQ(pixel[3], 128);
}

TEST(SkinImage, LockLoadsUnlockToZeroFreesAndAMissingPictureLocksNothing) {
  RegisterSkinResources();
  CSkinImage image;
  image.SetLoadInfo(kButtonStrip, Program(), kSkinPngResource);
  EXPECT_TRUE(image.IsSetLoadInfo());
  // Lock loads the picture on the first call and counts each further call.
  EXPECT_EQ(image.Lock(), 1);
  EXPECT_EQ(image.Lock(), 2);
  EXPECT_EQ(image.Unlock(), 1);
  EXPECT_FALSE(image.IsNull());
  // Dropping the count to zero frees the picture, so it reads as null with width 0; locking again
  // reloads the 80-pixel strip.
  EXPECT_EQ(image.Unlock(), 0);
  EXPECT_TRUE(image.IsNull());
  EXPECT_EQ(image.GetWidth(), 0);
  EXPECT_EQ(image.Lock(), 1);
  EXPECT_EQ(image.GetWidth(), 80);

  CSkinImage missing;
  missing.SetLoadInfo(4242, Program(), kSkinPngResource);
  // Id 4242 is not registered, so loading fails, the count stays 0 and a handle on it is not
  // valid.
  EXPECT_EQ(missing.Lock(), 0);
  CImageHandle handle(&missing);
  EXPECT_FALSE(handle.IsValid());
}

TEST(SkinImage, TheHandleLocksOnAttachAndOnlyForgetsOnDetach) {
  RegisterSkinResources();
  CSkinImage image;
  image.SetLoadInfo(kOneCell, Program(), kSkinPngResource);
  {
    CImageHandle handle(&image);
    EXPECT_TRUE(handle.IsValid());
    EXPECT_TRUE(handle.IsResourceValid());
    EXPECT_EQ(image.GetLockCount(), 1);
    // DetachResource succeeds once and then has nothing left to detach.
    EXPECT_TRUE(handle.DetachResource());
    EXPECT_FALSE(handle.DetachResource());
  }
  // The detached handle does not unlock when it goes out of scope, so the lock taken on attach
  // remains.
  EXPECT_EQ(image.GetLockCount(), 1);
  EXPECT_FALSE(image.IsNull());
}

TEST(SkinImage, ABitmapResourceDrawsWithItsKeyColourLeftOut) {
  RegisterSkinResources();
  CSkinImage image;
  image.SetLoadInfo(kKeyed, Program(), kSkinBitmapResource);
  ASSERT_EQ(image.GetWidth(), 2);
  CDC target;
  target.CreateCompatibleDC(nullptr);
  CBitmap picture;
  picture.CreateBitmap(2, 1, 1, 32, nullptr);
  CBitmap* old = target.SelectObject(&picture);
  // The fill colour differs from both picture pixels, so a pixel left undrawn still shows it.
  target.FillSolidRect(0, 0, 2, 1, RGB(1, 2, 3));
  EXPECT_TRUE(image.DrawImage(&target, 0, 0, RGB(255, 0, 255)));
  // The first bitmap pixel is the key colour RGB(255, 0, 255), so it is skipped and the fill shows
  // through.
  EXPECT_EQ(target.GetPixel(0, 0), RGB(1, 2, 3));
  EXPECT_EQ(target.GetPixel(1, 0), RGB(0, 255, 0));
  target.SelectObject(old);
}

}  // namespace

// Text measurement on a Direct3D font's device context agrees with what the font draws.
#include "platform/gdi/text_extent.h"

#include <gtest/gtest.h>

#include "tests/platform/d3d9/d3d9_fixture.h"

namespace {

class TextExtentTest : public qvtest::DeviceTest {
 protected:
  void SetUp() override {
    DeviceTest::SetUp();
    // The base fixture may already have failed, for example with no device; returning here keeps
    // the font call off an unusable device_.
    if (HasFatalFailure()) return;
    // The font is 12 units high, and every height check in this file expects exactly 12.
    ASSERT_EQ(D3DXCreateFontA(device_, 12, 0, 0, D3DX_DEFAULT, FALSE, DEFAULT_CHARSET, 0, 0, 0, "宋体", &font_), D3D_OK);
  }
  void TearDown() override {
    // font_ stays null when SetUp stopped before creating the font, so the release is guarded.
    if (font_) font_->Release();
    DeviceTest::TearDown();
  }
  ID3DXFont* font_ = nullptr;
};

TEST_F(TextExtentTest, GbkAndWideTextMeasureAsWideAsTheyAreDrawn) {
  RECT rect{0, 0, 1000, 100};
  // With DT_CALCRECT the call only measures, moving rect.right to the text's width; since rect
  // starts at 0, rect.right is then that width and the reference for the three GDI measurements.
  font_->DrawTextA(nullptr, "中文 Latin", -1, &rect, DT_CALCRECT | DT_SINGLELINE, 0);
  SIZE a{}, w{}, w2{};
  // 10 is the byte count with each of the two Chinese characters taking two bytes, as in GBK, plus
  // six ASCII bytes for the space and "Latin".
  ASSERT_TRUE(GetTextExtentPoint32A(font_->GetDC(), "中文 Latin", 10, &a));
  // 8 is the count of UTF-16 units: two Chinese characters, a space and five Latin letters.
  ASSERT_TRUE(GetTextExtentPoint32W(font_->GetDC(), u"中文 Latin", 8, &w));
  ASSERT_TRUE(GetTextExtentPointW(font_->GetDC(), u"中文 Latin", 8, &w2));
  EXPECT_EQ(a.cx, rect.right);
  EXPECT_EQ(w.cx, rect.right);
  EXPECT_EQ(w2.cx, rect.right);
  EXPECT_EQ(a.cy, 12);
  // A prefix is the sum of its advances; the height does not depend on the text.
  SIZE one{}, none{};
  // Measures only the first character, so its width is a single advance.
  ASSERT_TRUE(GetTextExtentPoint32W(font_->GetDC(), u"中文", 1, &one));
  // A count of zero still yields the line height, checked below, with zero width.
  ASSERT_TRUE(GetTextExtentPoint32W(font_->GetDC(), u"中文", 0, &none));
  SIZE two{};
  ASSERT_TRUE(GetTextExtentPoint32W(font_->GetDC(), u"中文", 2, &two));
  EXPECT_GT(one.cx, 0);
  // Both characters are expected to have the same advance, so two of them measure exactly twice
  // one.
  EXPECT_EQ(two.cx, 2 * one.cx);
  EXPECT_EQ(none.cx, 0);
  EXPECT_EQ(none.cy, 12);
}

TEST_F(TextExtentTest, BadArgumentsFail) {
  SIZE size{};
  // A null DC fails, and so does a handle that is not a DC at all, here the test object's address.
  EXPECT_FALSE(GetTextExtentPoint32A(nullptr, "a", 1, &size));
  EXPECT_FALSE(GetTextExtentPoint32A(reinterpret_cast<HDC>(this), "a", 1, &size));
  EXPECT_FALSE(GetTextExtentPoint32A(font_->GetDC(), "a", 1, nullptr));
  // A negative count is rejected rather than read as a string to measure up to its terminator.
  EXPECT_FALSE(GetTextExtentPoint32A(font_->GetDC(), "a", -1, &size));
  EXPECT_FALSE(GetTextExtentPoint32W(font_->GetDC(), nullptr, 3, &size));
  // A null string is accepted only when the count is zero, as nothing needs to be read.
  EXPECT_TRUE(GetTextExtentPoint32W(font_->GetDC(), nullptr, 0, &size));
}

TEST_F(TextExtentTest, PartialExtentsAreThePrefixWidthsAndKeepSurrogatePairsWhole) {
  // Latin, Chinese and a character outside the basic plane (a surrogate pair).
  const char16_t text[] = u"a中\U00020000b";
  // Five UTF-16 units: 'a', the Chinese character, the two halves of the surrogate pair, and 'b'.
  const int count = 5;
  int dx[count] = {};
  int fit = -1;
  SIZE size{};
  // A maximum extent of 0 with a null fit pointer asks only for the partial extents in dx, with no
  // fitting.
  ASSERT_TRUE(GetTextExtentExPointW(font_->GetDC(), text, count, 0, nullptr, dx, &size));
  SIZE whole{};
  ASSERT_TRUE(GetTextExtentPoint32W(font_->GetDC(), text, count, &whole));
  EXPECT_EQ(size.cx, whole.cx);
  EXPECT_EQ(size.cy, 12);
  // dx[k] is compared with the width of the first prefixes[k] units; for k of 2 and 3, the pair's
  // two halves, both compare with the width through unit 4, so the pair is never split.
  const int prefixes[] = {1, 2, 4, 4, 5};  // both halves of the pair end after the pair
  for (int k = 0; k < count; ++k) {
    SCOPED_TRACE(k);
    SIZE prefix{};
    ASSERT_TRUE(GetTextExtentPoint32W(font_->GetDC(), text, prefixes[k], &prefix));
    EXPECT_EQ(dx[k], prefix.cx);
  }
  EXPECT_EQ(dx[count - 1], whole.cx);
  // Fitting counts whole characters only.
  ASSERT_TRUE(GetTextExtentExPointW(font_->GetDC(), text, count, dx[1], &fit, nullptr, &size));
  EXPECT_EQ(fit, 2);
  // One pixel short of including the pair still fits 2: the high half alone is never counted as
  // fitting.
  ASSERT_TRUE(GetTextExtentExPointW(font_->GetDC(), text, count, dx[2] - 1, &fit, nullptr, &size));
  EXPECT_EQ(fit, 2);
  // At the pair's full width both of its units fit, giving 4.
  ASSERT_TRUE(GetTextExtentExPointW(font_->GetDC(), text, count, dx[3], &fit, nullptr, &size));
  EXPECT_EQ(fit, 4);
  // A negative limit fits nothing.
  ASSERT_TRUE(GetTextExtentExPointW(font_->GetDC(), text, count, -1, &fit, nullptr, &size));
  EXPECT_EQ(fit, 0);
  // An unpaired high surrogate at the end is a character of its own.
  ASSERT_TRUE(GetTextExtentExPointW(font_->GetDC(), u"a\xD800", 2, 0, nullptr, dx, &size));
  EXPECT_EQ(dx[1], size.cx);
  EXPECT_FALSE(GetTextExtentExPointW(nullptr, text, count, 0, nullptr, dx, &size));
  EXPECT_FALSE(GetTextExtentExPointW(font_->GetDC(), text, -1, 0, nullptr, dx, &size));
  EXPECT_FALSE(GetTextExtentExPointW(font_->GetDC(), nullptr, 2, 0, nullptr, dx, &size));
  EXPECT_FALSE(GetTextExtentExPointW(font_->GetDC(), text, count, 0, nullptr, dx, nullptr));
  // A null string with zero count succeeds, and the fit and size come back empty.
  EXPECT_TRUE(GetTextExtentExPointW(font_->GetDC(), nullptr, 0, 0, &fit, nullptr, &size));
  EXPECT_EQ(size.cx, 0);
}

}  // namespace

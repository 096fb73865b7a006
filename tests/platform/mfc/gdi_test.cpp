// CGdiObject's and CDC's handles as their callers ask for them.
#include <gtest/gtest.h>

#include "platform/mfc/afxwin.h"

namespace {

// The handle is null before creation, equals m_hObject while a brush is attached, and is null
// again after DeleteObject.
TEST(Gdi, TheSafeHandleIsTheAttachedObjectsAndNullWithoutOne) {
  CBrush brush;
  EXPECT_EQ(brush.GetSafeHandle(), nullptr);
  ASSERT_TRUE(brush.CreateSolidBrush(RGB(1, 2, 3)));
  EXPECT_NE(brush.GetSafeHandle(), nullptr);
  EXPECT_EQ(brush.GetSafeHandle(), brush.m_hObject);
  EXPECT_TRUE(brush.DeleteObject());
  EXPECT_EQ(brush.GetSafeHandle(), nullptr);
}

// CreateCompatibleDC(nullptr) makes a memory DC; the safe HDC tracks m_hDC through creation and
// DeleteDC.
TEST(Gdi, TheSafeHdcIsTheAttachedContextAndNullWithoutOne) {
  CDC dc;
  EXPECT_EQ(dc.GetSafeHdc(), nullptr);
  ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
  EXPECT_NE(dc.GetSafeHdc(), nullptr);
  EXPECT_EQ(dc.GetSafeHdc(), dc.m_hDC);
  EXPECT_TRUE(dc.DeleteDC());
  EXPECT_EQ(dc.GetSafeHdc(), nullptr);
}

}  // namespace

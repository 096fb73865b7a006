// CWnd's handle as its callers ask for it.
#include <gtest/gtest.h>

#include "platform/mfc/afxwin.h"

namespace {

// Detach returns the handle and clears it, so the test destroys the window itself afterwards.
TEST(Wnd, TheSafeHandleIsTheAttachedWindowsAndNullWithoutOne) {
  CWnd window;
  EXPECT_EQ(window.GetSafeHwnd(), nullptr);
  HWND made = CreateWindowExA(0, "STATIC", "safe handle", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(made, nullptr);
  ASSERT_TRUE(window.Attach(made));
  EXPECT_EQ(window.GetSafeHwnd(), made);
  EXPECT_EQ(window.Detach(), made);
  EXPECT_EQ(window.GetSafeHwnd(), nullptr);
  DestroyWindow(made);
}

}  // namespace

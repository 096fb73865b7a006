/*
 * Tests the registry of window classes: registering, name matching without regard to case,
 * ownership by instance, the rules for unregistering, and the errors for bad or unknown classes.
 * Each test builds its class through ClassNamed, whose procedure only forwards to DefWindowProcA.
 * Each test unregisters what it registered, so a name never carries over into a later test.
 */
#include <gtest/gtest.h>

#include "platform/windows.h"

namespace {

// A procedure that forwards every message to DefWindowProcA; a class needs some procedure, since
// one without it is refused.
LRESULT CALLBACK Plain(HWND w, UINT m, WPARAM wp, LPARAM lp) { return DefWindowProcA(w, m, wp, lp); }

// A minimal class under the program's own module handle; a null instance given to UnregisterClassA
// or CreateWindowExA finds these classes too.
WNDCLASSA ClassNamed(const char* name, UINT style = 0) {
  WNDCLASSA wc{};
  wc.style = style;
  wc.lpfnWndProc = Plain;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.lpszClassName = name;
  return wc;
}

TEST(WindowClass, RegisteringAnExistingClassFailsWithClassAlreadyExists) {
  WNDCLASSA wc = ClassNamed("RegisterTwice");
  ASSERT_NE(RegisterClassA(&wc), 0);
  // Clears the last error so that the check that follows sees the code set by the failing
  // registration and not a leftover one.
  SetLastError(0);
  EXPECT_EQ(RegisterClassA(&wc), 0);
  EXPECT_EQ(GetLastError(), ERROR_CLASS_ALREADY_EXISTS);
  // Names compare without regard to letter case, as on Windows.
  WNDCLASSA upper = ClassNamed("REGISTERTWICE");
  // Collides with the class registered above, because the two names differ only in case.
  EXPECT_EQ(RegisterClassA(&upper), 0);
  EXPECT_TRUE(UnregisterClassA("RegisterTwice", GetModuleHandleA(nullptr)));
  // Once unregistered, the name is free to register again.
  EXPECT_NE(RegisterClassA(&wc), 0);
  EXPECT_TRUE(UnregisterClassA("RegisterTwice", nullptr));
}

TEST(WindowClass, TheEmptyNameIsAClassNameAndOnlyOneCanExist) {
  // An empty string is a class name in its own right, so a second registration of it fails like
  // any duplicate.
  WNDCLASSA wc = ClassNamed("", CS_DBLCLKS);
  ASSERT_NE(RegisterClassA(&wc), 0);
  EXPECT_EQ(RegisterClassA(&wc), 0);
  EXPECT_EQ(GetLastError(), ERROR_CLASS_ALREADY_EXISTS);
  HWND parent = CreateWindowExA(0, "", "", 0, 0, 0, 0, 0, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
  ASSERT_NE(parent, nullptr);
  HWND child = CreateWindowExA(0, "", "", WS_CHILD, 0, 0, 0, 0, parent, nullptr, GetModuleHandleA(nullptr), nullptr);
  EXPECT_NE(child, nullptr);
  // The buffer is prefilled so that a copied empty name can be told apart; a result of 0
  // characters with an empty buffer means the class name is "".
  char name[8] = "x";
  EXPECT_EQ(GetClassNameA(child, name, sizeof name), 0);
  EXPECT_STREQ(name, "");
  // Destroying the parent takes the child with it, so the class has no windows left and can be
  // unregistered.
  EXPECT_TRUE(DestroyWindow(parent));
  EXPECT_TRUE(UnregisterClassA("", nullptr));
}

TEST(WindowClass, AClassBelongsToItsInstance) {
  auto other = reinterpret_cast<HINSTANCE>(0x5000);
  WNDCLASSA wc = ClassNamed("PerInstance");
  ASSERT_NE(RegisterClassA(&wc), 0);
  wc.hInstance = other;
  // The second registration succeeds because the class is keyed by name and instance together.
  EXPECT_NE(RegisterClassA(&wc), 0) << "the same name under another instance is another class";
  EXPECT_EQ(CreateWindowExA(0, "PerInstance", "", 0, 0, 0, 0, 0, nullptr, nullptr,
                            reinterpret_cast<HINSTANCE>(0x6000), nullptr),
            nullptr);
  // A third instance matches neither registration, so the lookup fails even though the name
  // exists.
  EXPECT_EQ(GetLastError(), ERROR_CANNOT_FIND_WND_CLASS);
  EXPECT_TRUE(UnregisterClassA("PerInstance", other));
  EXPECT_TRUE(UnregisterClassA("PerInstance", nullptr));
  // Both registrations are gone now, so a third unregister finds nothing.
  EXPECT_FALSE(UnregisterClassA("PerInstance", nullptr));
  EXPECT_EQ(GetLastError(), ERROR_CLASS_DOES_NOT_EXIST);
}

TEST(WindowClass, UnregisteringAClassWithWindowsFails) {
  WNDCLASSA wc = ClassNamed("InUse");
  ASSERT_NE(RegisterClassA(&wc), 0);
  HWND w = CreateWindowExA(0, "InUse", "", 0, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(w, nullptr);
  // A class cannot be unregistered while a window of it exists.
  EXPECT_FALSE(UnregisterClassA("InUse", nullptr));
  EXPECT_EQ(GetLastError(), ERROR_CLASS_HAS_WINDOWS);
  DestroyWindow(w);
  EXPECT_TRUE(UnregisterClassA("InUse", nullptr));
}

TEST(WindowClass, CreatingAWindowOfAnUnknownClassFails) {
  SetLastError(0);
  EXPECT_EQ(CreateWindowExA(0, "NoSuchClass", "", 0, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_CANNOT_FIND_WND_CLASS);
  // The wide entry point reports the same error as the narrow one.
  EXPECT_EQ(CreateWindowExW(0, u"NoSuchClass", u"", 0, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_CANNOT_FIND_WND_CLASS);
}

TEST(WindowClass, BadRegistrationsFailCleanly) {
  // A null description, a null name and a null procedure are each refused; only the last is
  // checked for its error code.
  EXPECT_EQ(RegisterClassA(nullptr), 0);
  WNDCLASSA noName = ClassNamed(nullptr);
  EXPECT_EQ(RegisterClassA(&noName), 0);
  WNDCLASSA noProcedure = ClassNamed("NoProcedure");
  noProcedure.lpfnWndProc = nullptr;
  EXPECT_EQ(RegisterClassA(&noProcedure), 0);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  WNDCLASSEXA wrongSize{};
  // A size of 12 is not sizeof(WNDCLASSEXA), so the registration is refused even though the name
  // and procedure are set.
  wrongSize.cbSize = 12;
  wrongSize.lpfnWndProc = Plain;
  wrongSize.lpszClassName = "WrongSize";
  EXPECT_EQ(RegisterClassExA(&wrongSize), 0);
}

TEST(WindowClass, AWideClassCanBeFoundByItsGbkName) {
  WNDCLASSW wc{};
  wc.lpfnWndProc = Plain;
  wc.lpszClassName = u"QV游戏大厅_7";
  ASSERT_NE(RegisterClassW(&wc), 0);
  HWND w = CreateWindowExW(WS_EX_APPWINDOW, u"QV游戏大厅_7", u"QV游戏大厅_7", WS_POPUP | WS_SYSMENU, 0, 0, 1024,
                           768, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(w, nullptr);
  // The class is registered in wide form and found here through its narrow form, both by class and
  // by title.
  EXPECT_EQ(FindWindowA("QV游戏大厅_7", nullptr), w);
  EXPECT_EQ(FindWindowA(nullptr, "qv游戏大厅_7"), w);
  char name[32];
  // The count is in bytes of the narrow form, so each double-byte character counts twice.
  EXPECT_EQ(GetClassNameA(w, name, sizeof name), static_cast<int>(strlen("QV游戏大厅_7")));
  EXPECT_STREQ(name, "QV游戏大厅_7");
  DestroyWindow(w);
  EXPECT_TRUE(UnregisterClassW(u"QV游戏大厅_7", nullptr));
}

}  // namespace

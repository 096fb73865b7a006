/*
 * Tests window lifetime and window attributes through WindowRecorder, which registers a class for
 * each test whose procedure logs every message and can answer through a lambda. The tests cover
 * the creation sequence and its failure paths, the order of destruction across a tree, handles
 * that stay invalid, window longs, replacing the procedure, FindWindow searches, titles in narrow
 * and wide form, and ownership by thread. The recorder's destructor destroys the windows it made
 * on the current thread and unregisters its class, so most tests leave their windows in place.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <thread>

#include "platform/win32/user/window_table.h"
#include "platform/windows.h"
#include "tests/platform/win32/window_recorder.h"

namespace {

using qvtest::Received;
using qvtest::WindowRecorder;

TEST(Window, CreationSendsNcCreateThenCreateWithTheCreationData) {
  WindowRecorder recorder;
  int data = 0;
  CREATESTRUCTA seen{};
  std::string name, className;
  // The names are copied into strings while WM_CREATE is handled, so the checks after creation
  // never read through the structure's pointers.
  recorder.answer = [&](HWND w, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
    if (m == WM_CREATE) {
      seen = *reinterpret_cast<CREATESTRUCTA*>(lp);
      name = seen.lpszName;
      className = seen.lpszClass;
    }
    return DefWindowProcA(w, m, wp, lp);
  };
  HWND w = recorder.Create("CQVWnd", 0, nullptr, &data);
  ASSERT_NE(w, nullptr);
  // Messages(false) keeps the creation and destruction messages, which the default call drops.
  ASSERT_EQ(recorder.Messages(false), (std::vector<UINT>{WM_NCCREATE, WM_CREATE}));
  EXPECT_EQ(seen.lpCreateParams, &data);
  EXPECT_EQ(name, "CQVWnd");
  EXPECT_EQ(className, recorder.className());
  EXPECT_EQ(seen.hInstance, GetModuleHandleA(nullptr));
  EXPECT_TRUE(IsWindow(w));
}

TEST(Window, CreateReturningMinusOneDestroysTheWindowAndFails) {
  WindowRecorder recorder;
  recorder.answer = [](HWND w, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
    // Answering -1 to WM_CREATE makes creation fail, yet the half-made window is still torn down
    // with WM_DESTROY and WM_NCDESTROY.
    return m == WM_CREATE ? -1 : DefWindowProcA(w, m, wp, lp);
  };
  EXPECT_EQ(recorder.Create(), nullptr);
  EXPECT_EQ(recorder.Messages(false), (std::vector<UINT>{WM_NCCREATE, WM_CREATE, WM_DESTROY, WM_NCDESTROY}));
}

TEST(Window, NcCreateReturningFalseFails) {
  WindowRecorder recorder;
  recorder.answer = [](HWND w, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
    return m == WM_NCCREATE ? FALSE : DefWindowProcA(w, m, wp, lp);
  };
  EXPECT_EQ(recorder.Create(), nullptr);
  // A FALSE answer to WM_NCCREATE stops creation before WM_CREATE, so only WM_NCDESTROY follows
  // and WM_DESTROY never comes.
  EXPECT_EQ(recorder.Messages(false), (std::vector<UINT>{WM_NCCREATE, WM_NCDESTROY}));
}

TEST(Window, AChildWindowNeedsAValidParent) {
  WindowRecorder recorder;
  SetLastError(0);
  EXPECT_EQ(recorder.Create("", WS_CHILD, nullptr), nullptr);
  // A WS_CHILD window with no parent is refused with its own error code.
  EXPECT_EQ(GetLastError(), ERROR_TLW_WITH_WSCHILD);
  HWND gone = recorder.Create();
  DestroyWindow(gone);
  // A handle that has already been destroyed is no valid parent.
  EXPECT_EQ(recorder.Create("", WS_CHILD, gone), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
}

TEST(Window, DestroyingAParentSendsDestroyDownTheTreeAndNcDestroyBackUp) {
  WindowRecorder recorder;
  HWND parent = recorder.Create();
  HWND child = recorder.Create("", WS_CHILD, parent);
  HWND grandchild = recorder.Create("", WS_CHILD, child);
  ASSERT_TRUE(parent && child && grandchild);
  EXPECT_EQ(GetParent(child), parent);
  EXPECT_TRUE(IsChild(parent, grandchild));
  // Dropping the creation messages leaves only the destruction traffic in the log.
  recorder.Clear();
  EXPECT_TRUE(DestroyWindow(parent));
  // WM_DESTROY goes down the tree from the parent, and WM_NCDESTROY comes back up from the
  // grandchild.
  const std::vector<Received> expected{{parent, WM_DESTROY, 0, 0},     {child, WM_DESTROY, 0, 0},
                                       {grandchild, WM_DESTROY, 0, 0}, {grandchild, WM_NCDESTROY, 0, 0},
                                       {child, WM_NCDESTROY, 0, 0},    {parent, WM_NCDESTROY, 0, 0}};
  EXPECT_EQ(recorder.Log(), expected);
  for (HWND w : {parent, child, grandchild}) EXPECT_FALSE(IsWindow(w));
}

TEST(Window, DestroyWindowDropsQueuedMessagesAndTheHandleStaysInvalid) {
  WindowRecorder recorder;
  HWND w = recorder.Create();
  HWND other = recorder.Create();
  ASSERT_TRUE(PostMessageA(w, WM_USER + 1, 1, 2));
  ASSERT_TRUE(PostMessageA(other, WM_USER + 2, 3, 4));
  ASSERT_TRUE(DestroyWindow(w));
  // Only the message for the surviving window remains, because destroying w removed the message
  // posted to it.
  EXPECT_EQ(qvtest::DrainQueue(), (std::vector<UINT>{WM_USER + 2}));
  SetLastError(0);
  EXPECT_FALSE(PostMessageA(w, WM_USER + 1, 0, 0));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
  EXPECT_FALSE(DestroyWindow(w));
  EXPECT_FALSE(IsWindow(w));
  // A later window never takes the old handle's value.
  for (int i = 0; i < 200; ++i) {
    // Two hundred create and destroy cycles, none of which may hand back w's value.
    HWND again = recorder.Create();
    EXPECT_NE(again, w);
    DestroyWindow(again);
  }
}

TEST(Window, WindowLongsRoundTripPointerWideUserData) {
  WindowRecorder recorder;
  HWND w = recorder.Create("", WS_POPUP | WS_SYSMENU);
  // The value is wider than 32 bits, so getting it back unchanged shows that GWLP_USERDATA holds
  // the full pointer width.
  const auto pointer = static_cast<LONG_PTR>(0x7f0012345678);
  EXPECT_EQ(SetWindowLongPtrA(w, GWLP_USERDATA, pointer), 0);
  // A previous value of 0 looks like a failure, so the last error must read ERROR_SUCCESS for a
  // caller to tell the two apart.
  EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
  EXPECT_EQ(GetWindowLongPtrA(w, GWLP_USERDATA), pointer);
  EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(w, GWL_STYLE)), WS_POPUP | WS_SYSMENU);
  EXPECT_EQ(SetWindowLongA(w, GWL_EXSTYLE, WS_EX_APPWINDOW), 0);
  EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(w, GWL_EXSTYLE)), WS_EX_APPWINDOW);
  EXPECT_EQ(GetWindowLongA(w, GWL_WNDPROC), 0) << "a pointer does not fit a LONG";
  EXPECT_EQ(GetLastError(), ERROR_INVALID_INDEX);
  // The recorder's class reserves no extra bytes, since cbWndExtra stays 0, so index 40 is out of
  // range.
  EXPECT_EQ(GetWindowLongPtrA(w, 40), 0);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_INDEX);
  EXPECT_EQ(GetWindowLongPtrA(nullptr, GWLP_USERDATA), 0);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
}

LRESULT CALLBACK Subclass(HWND w, UINT m, WPARAM wp, LPARAM lp) {
  return m == WM_USER ? 77 : DefWindowProcA(w, m, wp, lp);
}

TEST(Window, ReplacingTheProcedureTakesEffectForTheNextMessage) {
  WindowRecorder recorder;
  HWND w = recorder.Create();
  // Returns the recorder's procedure; putting it back below lets the recorder log again, including
  // the destruction in its destructor.
  const LONG_PTR old = SetWindowLongPtrA(w, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Subclass));
  EXPECT_NE(old, 0);
  EXPECT_EQ(SendMessageA(w, WM_USER, 0, 0), 77);
  SetWindowLongPtrA(w, GWLP_WNDPROC, old);
}

TEST(Window, FindWindowMatchesTopLevelTitlesWithoutRegardToCase) {
  WindowRecorder recorder;
  HWND lobby = recorder.Create("QV游戏大厅_42 Lobby");
  HWND pipe = recorder.Create("PIPEINFO", WS_CHILD, lobby);
  HWND pipe2 = recorder.Create("PIPEINFO", WS_CHILD, lobby);
  // The title matches even though its Latin letters differ in case.
  EXPECT_EQ(FindWindowA(nullptr, "qv游戏大厅_42 LOBBY"), lobby);
  EXPECT_EQ(FindWindowA(recorder.className(), nullptr), lobby);
  EXPECT_EQ(FindWindowA(nullptr, "PIPEINFO"), nullptr) << "children are not top-level";
  EXPECT_EQ(FindWindowA(nullptr, "nobody"), nullptr);
  // With no child to start after, the search begins at the top of the z-order, where the
  // later-created pipe2 sits; passing pipe2 then continues to pipe.
  EXPECT_EQ(FindWindowExA(lobby, nullptr, recorder.className(), "pipeinfo"), pipe2) << "top of the z-order first";
  EXPECT_EQ(FindWindowExA(lobby, pipe2, recorder.className(), "PIPEINFO"), pipe);
  // A null class and a null title match any child, but nothing lies after pipe.
  EXPECT_EQ(FindWindowExA(lobby, pipe, nullptr, nullptr), nullptr);
  DestroyWindow(lobby);
  EXPECT_EQ(FindWindowA(nullptr, "QV游戏大厅_42 Lobby"), nullptr);
}

TEST(Window, MessageOnlyWindowsAreNotTopLevel) {
  WindowRecorder recorder;
  // An HWND_MESSAGE parent makes a message-only window, which FindWindowA skips and FindWindowExA
  // finds under HWND_MESSAGE.
  HWND w = recorder.Create("sink", 0, HWND_MESSAGE);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(FindWindowA(nullptr, "sink"), nullptr);
  EXPECT_EQ(FindWindowExA(HWND_MESSAGE, nullptr, nullptr, "sink"), w);
}

TEST(Window, TitlesRoundTripInGbkAndUtf16) {
  WindowRecorder recorder;
  HWND w = recorder.Create("窗口");
  char narrow[16];
  // Two double-byte characters give 4 bytes in the narrow form.
  EXPECT_EQ(GetWindowTextA(w, narrow, sizeof narrow), 4);
  EXPECT_STREQ(narrow, "窗口");
  EXPECT_TRUE(SetWindowTextW(w, u"QV Game"));
  EXPECT_EQ(GetWindowTextLengthA(w), 7);
  EXPECT_TRUE(SetWindowTextA(w, "大厅"));
  WCHAR wide[8];
  EXPECT_EQ(GetWindowTextW(w, wide, 8), 2);
  EXPECT_EQ(std::u16string(wide), u"大厅");
  // A short buffer never splits a double-byte character.
  char small[4];
  // The buffer holds 3 bytes plus the terminator, so the first character (2 bytes) fits and the
  // second, which needs 2 more bytes, is left out.
  EXPECT_EQ(GetWindowTextA(w, small, sizeof small), 2);
  EXPECT_EQ(std::strlen(small), 2u);
}

TEST(Window, ThreadAndProcessOfAWindow) {
  WindowRecorder recorder;
  HWND w = recorder.Create();
  DWORD pid = 0;
  // The function returns the creating thread's id and writes the process id through its pointer.
  EXPECT_EQ(GetWindowThreadProcessId(w, &pid), GetCurrentThreadId());
  EXPECT_EQ(pid, GetCurrentProcessId());
  EXPECT_EQ(qvwin::detail::WindowProcessId(w), GetCurrentProcessId());
  EXPECT_EQ(GetWindowThreadProcessId(nullptr, &pid), 0u);
}

TEST(Window, DefWindowProcDestroysOnCloseAndAnswersZero) {
  WindowRecorder recorder;
  HWND w = recorder.Create();
  // An unknown message is answered with 0, and WM_NCHITTEST with HTCLIENT.
  EXPECT_EQ(DefWindowProcA(w, WM_USER + 5, 1, 2), 0);
  EXPECT_EQ(DefWindowProcW(w, WM_NCHITTEST, 0, 0), HTCLIENT);
  ASSERT_TRUE(PostMessageA(w, WM_CLOSE, 0, 0));
  // Dispatching WM_CLOSE reaches the recorder's procedure, which forwards it to DefWindowProcA,
  // and that destroys the window.
  qvtest::DrainQueue();
  EXPECT_FALSE(IsWindow(w));
}

TEST(Window, DestroyingFromAnotherThreadIsRefused) {
  WindowRecorder recorder;
  HWND w = recorder.Create();
  // It starts as TRUE so that a FALSE can only come from the call itself.
  BOOL destroyed = TRUE;
  DWORD error = 0;
  std::thread other([&] {
    destroyed = DestroyWindow(w);
    error = GetLastError();
  });
  other.join();
  EXPECT_FALSE(destroyed);
  EXPECT_EQ(error, ERROR_ACCESS_DENIED);
  EXPECT_TRUE(IsWindow(w));
}

TEST(Window, AThreadsWindowsEndWithTheThread) {
  WindowRecorder recorder;
  HWND made = nullptr;
  std::thread worker([&] { made = recorder.Create(); });
  worker.join();
  ASSERT_NE(made, nullptr);
  // The window ended with the thread that made it, so the recorder's destructor later skips it.
  EXPECT_FALSE(IsWindow(made));
  EXPECT_FALSE(PostMessageA(made, WM_USER, 0, 0));
}

}  // namespace

// Windows across processes: lookups, posts and the end of a process, with this test program
// run again as the other process.
#include <dirent.h>
#include <signal.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>

#include "platform/windows.h"
#include "tests/platform/win32/child_process.h"
#include "tests/platform/win32/ipc/cross_process_messages.h"
#include "tests/platform/win32/window_recorder.h"

namespace {

using qvtest::kSafetyMs;
using qvtest::kSafetyTimer;
using qvtest::WaitFor;

// Both processes run this program, so they agree on these numbers. kHello carries the child's top
// window and pid, kOrder carries 7 and -8, kDone answers the order, and kLeave lets the child
// exit.
constexpr UINT kHello = WM_USER + 1;
constexpr UINT kOrder = WM_USER + 2;
constexpr UINT kDone = WM_USER + 3;
constexpr UINT kLeave = WM_USER + 4;

// The cast to unsigned char keeps bytes above 0x7F valid for toupper. The child gets the parent's
// title in this other case.
std::string Upper(std::string text) {
  for (char& c : text) c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
  return text;
}

// Needs QV_RUNTIME_DIR to be set. It matches entry names beginning with "<pid>-", so pid 4321
// matches "4321-..." but not "43210-...". A folder that cannot be opened counts as no entries.
bool DirectoryHasProcess(pid_t pid) {
  const std::string folder = std::string(getenv("QV_RUNTIME_DIR")) + "/windows";
  const std::string prefix = std::to_string(pid) + "-";
  bool found = false;
  if (DIR* dir = opendir(folder.c_str())) {
    while (dirent* entry = readdir(dir)) found = found || std::string(entry->d_name).rfind(prefix, 0) == 0;
    closedir(dir);
  }
  return found;
}

// The other process: finds our window by a title in other letter case, tells us its own
// windows, and does what it is told.
TEST(CrossProcessWindowsChild, PlaysTheOtherProcess) {
  // In a normal run the role is unset, and this test is skipped.
  const std::string role = qvtest::ChildRole("QV_IPC_ROLE");
  if (role.empty()) GTEST_SKIP() << "runs only as the second process of CrossProcessWindows tests";
  HWND parent = FindWindowA(nullptr, qvtest::ChildRole("QV_IPC_PARENT_TITLE").c_str());
  ASSERT_NE(parent, nullptr);
  EXPECT_TRUE(IsWindow(parent));
  DWORD processId = 0;
  // The parent spawned this process, so both the returned thread id and the process id are
  // expected to equal getppid().
  EXPECT_EQ(GetWindowThreadProcessId(parent, &processId), static_cast<DWORD>(getppid()));
  EXPECT_EQ(processId, static_cast<DWORD>(getppid()));

  qvtest::WindowRecorder recorder;
  // Created under one title and then retitled, so the parent can check that only the new title is
  // found.
  HWND top = recorder.Create("ipc child first");
  ASSERT_TRUE(SetWindowTextA(top, "IPC child"));
  HWND pipe = recorder.Create("PIPEINFO", WS_CHILD, top);
  ASSERT_NE(pipe, nullptr);
  // Top at (100,50), 300×200, gives a screen rect of 100,50,400,250. The child window at (10,20),
  // 40×30 inside it, gives 110,70,150,100.
  ASSERT_TRUE(MoveWindow(top, 100, 50, 300, 200, FALSE));
  ASSERT_TRUE(MoveWindow(pipe, 10, 20, 40, 30, FALSE));
  // Bounds the wait for kOrder, so a silent parent cannot leave this process hanging.
  SetTimer(top, kSafetyTimer, kSafetyMs, nullptr);
  ASSERT_TRUE(PostMessageA(parent, kHello, reinterpret_cast<WPARAM>(top), getpid()));

  MSG order = WaitFor(kOrder);
  ASSERT_EQ(order.message, kOrder);
  EXPECT_EQ(order.hwnd, top);
  EXPECT_EQ(order.wParam, 7u);
  EXPECT_EQ(order.lParam, -8);
  // The crash role stops right after reporting. It leaves its windows and entries as they are.
  if (role == "crash") {
    ASSERT_TRUE(PostMessageA(parent, kDone, 0, 0));
    // Ends without destroying anything or running exit handlers, as a crash would.
    _exit(HasFailure() ? 1 : qvtest::kChildPassed);
  }
  // These changes must all be made before kDone, since the parent checks each one as soon as kDone
  // arrives.
  ASSERT_TRUE(DestroyWindow(pipe));
  ASSERT_TRUE(MoveWindow(top, 120, 70, 300, 200, FALSE));
  ASSERT_TRUE(SetCursorPos(321, 123));
  ShowWindow(top, SW_SHOWMINNOACTIVE);
  ASSERT_TRUE(PostMessageA(parent, kDone, 0, 0));
  // Staying until kLeave keeps the windows alive while the parent inspects them. exit then ends
  // the process normally, which clears its entries.
  ASSERT_EQ(WaitFor(kLeave).message, kLeave);
  exit(HasFailure() ? 1 : qvtest::kChildPassed);
}

// What Start learned. top and pipe stay null, and child stays -1, when that step failed.
struct Exchange {
  pid_t child = -1;
  HWND top = nullptr;
  HWND pipe = nullptr;
};

class CrossProcessWindows : public ::testing::Test {
 protected:
  // Starts the child and takes its hello; checks what this side sees of its windows.
  Exchange Start(const char* role) {
    Exchange exchange;
    // The pid in the title keeps parallel runs from finding each other's windows.
    const std::string title = "Ipc parent " + std::to_string(getpid());
    parent_ = recorder_.Create(title.c_str());
    SetTimer(parent_, kSafetyTimer, kSafetyMs, nullptr);
    exchange.child = qvtest::StartChildTest("CrossProcessWindowsChild.PlaysTheOtherProcess",
                                            {std::string("QV_IPC_ROLE=") + role, "QV_IPC_PARENT_TITLE=" + Upper(title)});
    child_ = exchange.child;
    EXPECT_GT(exchange.child, 0);
    MSG hello = WaitFor(kHello);
    EXPECT_EQ(hello.message, kHello) << "no word from the child";
    // Returning with a null top lets the caller's ASSERT_NE stop the test.
    if (hello.message != kHello) return exchange;
    EXPECT_EQ(hello.hwnd, parent_);
    // The pid in lParam shows the hello came from the spawned child.
    EXPECT_EQ(hello.lParam, exchange.child);
    exchange.top = reinterpret_cast<HWND>(hello.wParam);
    // The lower-case title "pipeinfo" finds the window created as "PIPEINFO", so child lookups
    // ignore case too.
    exchange.pipe = FindWindowExA(exchange.top, nullptr, "CrossProcessWindowsChild.PlaysTheOtherProcess", "pipeinfo");
    return exchange;
  }

  // SIGKILL ends a child still waiting for a message, and WaitChildTest reaps it.
  void TearDown() override {
    // A child left waiting after a failed check is ended here.
    if (child_ > 0) {
      kill(child_, SIGKILL);
      qvtest::WaitChildTest(child_);
    }
  }

  qvtest::WindowRecorder recorder_;
  HWND parent_ = nullptr;
  pid_t child_ = -1;
};

TEST_F(CrossProcessWindows, AnotherProcessesWindowsAreFoundByTitleClassAndParent) {
  Exchange exchange = Start("clean");
  ASSERT_NE(exchange.top, nullptr);
  EXPECT_EQ(FindWindowA(nullptr, "ipc CHILD"), exchange.top);
  // The class name is given in lower case and still matches.
  EXPECT_EQ(FindWindowA("crossprocesswindowschild.playstheotherprocess", nullptr), exchange.top);
  EXPECT_EQ(FindWindowA(nullptr, "ipc child first"), nullptr) << "the title was changed";
  EXPECT_EQ(FindWindowA(nullptr, "PIPEINFO"), nullptr) << "children are not top-level";
  ASSERT_NE(exchange.pipe, nullptr);
  // Searching after the pipe window finds nothing, so it is the top window's only child.
  EXPECT_EQ(FindWindowExA(exchange.top, exchange.pipe, nullptr, nullptr), nullptr);
  EXPECT_EQ(FindWindowExA(exchange.top, nullptr, "other class", "PIPEINFO"), nullptr);
  EXPECT_TRUE(IsWindow(exchange.top));
  EXPECT_TRUE(IsWindow(exchange.pipe));
  DWORD processId = 0;
  EXPECT_EQ(GetWindowThreadProcessId(exchange.pipe, &processId), static_cast<DWORD>(exchange.child));
  EXPECT_EQ(processId, static_cast<DWORD>(exchange.child));

  EXPECT_FALSE(IsWindowVisible(exchange.top));
  EXPECT_FALSE(IsIconic(exchange.top));
  // Where the other process placed its windows: the child inside its parent's client area.
  RECT rect{};
  ASSERT_TRUE(GetWindowRect(exchange.top, &rect));
  EXPECT_EQ(rect.left, 100);
  EXPECT_EQ(rect.top, 50);
  EXPECT_EQ(rect.right, 400);
  EXPECT_EQ(rect.bottom, 250);
  ASSERT_TRUE(GetWindowRect(exchange.pipe, &rect));
  EXPECT_EQ(rect.left, 110);
  EXPECT_EQ(rect.top, 70);
  EXPECT_EQ(rect.right, 150);
  EXPECT_EQ(rect.bottom, 100);
  // 115 − 110 = 5 and 75 − 70 = 5 in the pipe window's client area.
  POINT inside{115, 75};
  ASSERT_TRUE(ScreenToClient(exchange.pipe, &inside));
  EXPECT_EQ(inside.x, 5);
  EXPECT_EQ(inside.y, 5);

  ASSERT_TRUE(PostMessageA(exchange.top, kOrder, 7, -8));
  ASSERT_EQ(WaitFor(kDone).message, kDone);
  // The child moved its window and the desktop's one pointer before answering.
  ASSERT_TRUE(GetWindowRect(exchange.top, &rect));
  EXPECT_EQ(rect.left, 120);
  EXPECT_EQ(rect.top, 70);
  POINT pointer{};
  ASSERT_TRUE(GetCursorPos(&pointer));
  EXPECT_EQ(pointer.x, 321);
  EXPECT_EQ(pointer.y, 123);
  // The child showed its window minimised and destroyed its child window before answering.
  EXPECT_TRUE(IsWindowVisible(exchange.top));
  EXPECT_TRUE(IsIconic(exchange.top));
  EXPECT_FALSE(IsWindow(exchange.pipe));
  // The destroyed child no longer appears among the top window's children.
  EXPECT_EQ(FindWindowExA(exchange.top, nullptr, nullptr, nullptr), nullptr);
  EXPECT_FALSE(PostMessageA(exchange.pipe, kOrder, 0, 0));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
  EXPECT_TRUE(IsWindow(exchange.top));

  ASSERT_TRUE(PostMessageA(exchange.top, kLeave, 0, 0));
  EXPECT_EQ(qvtest::WaitChildTest(exchange.child), qvtest::kChildPassed);
  // Reset so TearDown does not kill a pid that has already been reaped.
  child_ = -1;
  EXPECT_FALSE(IsWindow(exchange.top));
  EXPECT_EQ(FindWindowA(nullptr, "ipc child"), nullptr);
  EXPECT_FALSE(DirectoryHasProcess(exchange.child)) << "a process that exits clears its entries";
}

TEST_F(CrossProcessWindows, AProcessThatDiesTakesItsWindowsWithIt) {
  Exchange exchange = Start("crash");
  ASSERT_NE(exchange.top, nullptr);
  ASSERT_NE(exchange.pipe, nullptr);
  ASSERT_TRUE(PostMessageA(exchange.top, kOrder, 7, -8));
  ASSERT_EQ(WaitFor(kDone).message, kDone);
  EXPECT_EQ(qvtest::WaitChildTest(exchange.child), qvtest::kChildPassed);
  child_ = -1;
  // Checked right after reaping, because a later window lookup may clear the dead process's
  // entries.
  EXPECT_TRUE(DirectoryHasProcess(exchange.child)) << "a crash leaves its entries behind";

  // The child never destroyed its windows, yet they count as gone once its process has ended.
  EXPECT_FALSE(IsWindow(exchange.top));
  EXPECT_FALSE(IsWindow(exchange.pipe));
  EXPECT_EQ(GetWindowThreadProcessId(exchange.top, nullptr), 0u);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
  EXPECT_FALSE(PostMessageA(exchange.top, kOrder, 0, 0));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
  EXPECT_EQ(FindWindowExA(exchange.top, nullptr, nullptr, nullptr), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
  EXPECT_EQ(FindWindowA(nullptr, "ipc child"), nullptr);
  EXPECT_FALSE(DirectoryHasProcess(exchange.child)) << "the next lookup clears what the dead left";
}

TEST(CrossProcessWindowsLocal, ConstantHandlesAndUnknownProcessesAreNoWindows) {
  // The three constant handles and an arbitrary large value that belongs to no window.
  for (HWND handle : {HWND_MESSAGE, HWND_BROADCAST, HWND_TOPMOST, reinterpret_cast<HWND>(uintptr_t{0x7FFFFF} << 24 | 5)}) {
    EXPECT_FALSE(IsWindow(handle)) << handle;
    EXPECT_EQ(GetWindowThreadProcessId(handle, nullptr), 0u) << handle;
  }
  EXPECT_FALSE(PostMessageA(reinterpret_cast<HWND>(uintptr_t{0x7FFFFF} << 24 | 5), WM_USER, 0, 0));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
}

}  // namespace

// MessageBoxA/W: test handler, headless log line, or the backend's box with a nested loop.
#include "platform/win32/user/dialogs/msgbox.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <map>
#include <optional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/backend/backend.h"
#include "platform/test/msgbox_hook.h"
#include "platform/win32/kernel/codepage.h"
#include "platform/win32/kernel/repeated_lines.h"
#include "platform/win32/kernel/threads.h"
#include "platform/win32/user/message_loop.h"
#include "platform/win32/user/message_queue.h"
#include "platform/win32/user/messages.h"

namespace {

struct Button {
  int id;
  const char* logName;
  const char* label;  // UTF-8, as a Chinese system labels it
};

std::vector<Button> ButtonsOf(UINT type) {
  const Button ok{IDOK, "OK", u8"确定"};
  const Button cancel{IDCANCEL, "Cancel", u8"取消"};
  const Button abort{IDABORT, "Abort", u8"中止"};
  const Button retry{IDRETRY, "Retry", u8"重试"};
  const Button ignore{IDIGNORE, "Ignore", u8"忽略"};
  const Button yes{IDYES, "Yes", u8"是"};
  const Button no{IDNO, "No", u8"否"};
  const Button tryAgain{IDTRYAGAIN, "Try Again", u8"重试"};
  const Button next{IDCONTINUE, "Continue", u8"继续"};
  switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL:
      return {ok, cancel};
    case MB_ABORTRETRYIGNORE:
      return {abort, retry, ignore};
    case MB_YESNOCANCEL:
      return {yes, no, cancel};
    case MB_YESNO:
      return {yes, no};
    case MB_RETRYCANCEL:
      return {retry, cancel};
    case MB_CANCELTRYCONTINUE:
      return {cancel, tryAgain, next};
    default:
      return {ok};
  }
}

int DefaultButton(UINT type, const std::vector<Button>& buttons) {
  const size_t index = (type & MB_DEFMASK) >> 8;
  return buttons[index < buttons.size() ? index : 0].id;
}

// Escape and the close box answer Cancel where there is one, OK for a lone OK, and nothing
// otherwise (a Yes/No question must be answered).
int EscapeButton(const std::vector<Button>& buttons) {
  for (const Button& b : buttons) {
    if (b.id == IDCANCEL) return IDCANCEL;
  }
  return buttons.size() == 1 ? buttons[0].id : 0;
}

qvwin::backend::MessageBoxIcon IconOf(UINT type) {
  switch (type & MB_ICONMASK) {
    case MB_ICONHAND:
      return qvwin::backend::MessageBoxIcon::kError;
    case MB_ICONEXCLAMATION:
      return qvwin::backend::MessageBoxIcon::kWarning;
    case MB_ICONASTERISK:
    case MB_ICONQUESTION:
      return qvwin::backend::MessageBoxIcon::kInformation;
    default:
      return qvwin::backend::MessageBoxIcon::kNone;
  }
}

std::string OneLine(const std::string& text) {
  std::string line;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r') {
      if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
      line += "\\n";
    } else if (text[i] == '\n') {
      line += "\\n";
    } else {
      line += text[i];
    }
  }
  return line;
}

void WriteLogLine(const std::string& caption, const std::string& text, const std::vector<Button>& buttons,
                  const std::string& note = {}) {
  std::string line = OneLine(qvwin::detail::GbkToUtf8Lossy(caption)) + " | " +
                     OneLine(qvwin::detail::GbkToUtf8Lossy(text)) + " | ";
  for (size_t i = 0; i < buttons.size(); ++i) {
    if (i) line += '/';
    line += buttons[i].logName;
  }
  line += note;
  line += '\n';
  // One write per line, appended, so boxes from several threads or processes never interleave.
  static std::mutex* mutex = new std::mutex;
  std::lock_guard<std::mutex> lock(*mutex);
  const char* path = std::getenv("QV_MSGBOX_LOG");
  int fd = STDERR_FILENO;
  if (path && *path) fd = open(path, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) fd = STDERR_FILENO;
  [[maybe_unused]] ssize_t written = write(fd, line.data(), line.size());
  if (fd != STDERR_FILENO) close(fd);
}

// Shows the box on a helper thread while this thread keeps its loop running; see msgbox.h.
std::optional<int> ShowWithNestedLoop(const qvwin::backend::MessageBoxRequest& request) {
  using qvwin::detail::ThreadQueue;
  auto queue = ThreadQueue::Current(false);
  if (!queue) return qvwin::backend::ShowMessageBox(request);
  std::atomic<bool> done{false};
  std::optional<int> result;
  const DWORD self = GetCurrentThreadId();
  std::thread helper([&] {
    result = qvwin::backend::ShowMessageBox(request);
    done.store(true, std::memory_order_release);
    qvwin::detail::WakeThreadLoop(self);
  });
  bool quit = false;
  int quitCode = 0;
  const qvwin::detail::MessageFilter all{};
  queue->PumpNow();
  while (!done.load(std::memory_order_acquire)) {
    MSG msg;
    if (!queue->Peek(&msg, all, true)) {
      queue->Wait(all);
      continue;
    }
    if (msg.message == WM_QUIT) {
      quit = true;
      quitCode = static_cast<int>(msg.wParam);
    } else if (msg.message == WM_TIMER && !msg.hwnd) {
      // The engine's tick: taken and dropped, so frames and game timers stop while the box is up.
    } else {
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
  }
  helper.join();
  if (quit) PostQuitMessage(quitCode);
  return result;
}

// The boxes up now, by caption, text and buttons, with how often each was asked for again
// meanwhile. A storm of the same error (a handler failing on every message of a flood) then shows
// one box, not a stack of them, each with a thread of its own.
class OpenBoxes {
 public:
  // False when the same box is already up: the repeat is counted instead.
  bool Open(const std::string& key) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto [it, fresh] = open_.try_emplace(key, 0);
    if (!fresh) ++it->second;
    return fresh;
  }
  // The repeats the box swallowed while it was up.
  uint64_t Close(const std::string& key) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = open_.find(key);
    if (it == open_.end()) return 0;
    const uint64_t repeats = it->second;
    open_.erase(it);
    return repeats;
  }

 private:
  std::mutex mutex_;
  std::map<std::string, uint64_t> open_;
};

OpenBoxes& Boxes() {
  static OpenBoxes* boxes = new OpenBoxes;
  return *boxes;
}

// The same box: the same caption, text and buttons.
std::string BoxKey(const std::string& caption, const std::string& text, UINT type) {
  return caption + '\x1f' + text + '\x1f' + std::to_string(type);
}

void WriteRepeatsLine(const std::string& caption, const std::string& text, UINT type, uint64_t repeats) {
  WriteLogLine(caption, text, ButtonsOf(type), " | " + std::to_string(repeats) + " more while shown");
}

// Shows one box through `show` unless the same one is up; the repeats go to the log in one line
// once it closes.
template <typename Show>
int ShowOnce(const std::string& caption, const std::string& text, UINT type, int defaultId, Show show) {
  const std::string key = BoxKey(caption, text, type);
  if (!Boxes().Open(key)) return defaultId;
  struct Closer {
    const std::string& key;
    const std::string& caption;
    const std::string& text;
    UINT type;
    ~Closer() {
      if (const uint64_t repeats = Boxes().Close(key)) WriteRepeatsLine(caption, text, type, repeats);
    }
  } closer{key, caption, text, type};
  return show();
}

// Headless a box is answered at once, but counts as shown for as long as a player takes at the
// least to read and close one: the same box asked for meanwhile is counted, as on a display, and
// its repeats go to the log in one line once that time is over. A storm of one error (a handler
// failing on every message of a flood) then writes a line every two seconds, not one a message.
void ShowHeadless(const std::string& caption, const std::string& text, UINT type) {
  static auto* shown = new qvwin::detail::RepeatedLines(std::chrono::seconds(2));
  if (shown->First(BoxKey(caption, text, type),
                   [=](uint64_t repeats) { WriteRepeatsLine(caption, text, type, repeats); })) {
    WriteLogLine(caption, text, ButtonsOf(type));
  }
}

}  // namespace

int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
  const std::string textBytes = text ? text : "";
  const std::string captionBytes = caption ? caption : "错误";
  const std::vector<Button> buttons = ButtonsOf(type);
  const int defaultId = DefaultButton(type, buttons);
  if (auto handler = qvwin::detail::CurrentMessageBoxHandler()) {
    return ShowOnce(captionBytes, textBytes, type, defaultId,
                    [&] { return (*handler)(owner, textBytes.c_str(), captionBytes.c_str(), type); });
  }
  if (!qvwin::backend::IsHeadless()) {
    qvwin::backend::MessageBoxRequest request;
    request.title = qvwin::detail::GbkToUtf8Lossy(captionBytes);
    request.text = qvwin::detail::GbkToUtf8Lossy(textBytes);
    request.icon = IconOf(type);
    for (const Button& b : buttons) request.buttons.push_back({b.id, b.label});
    request.defaultId = defaultId;
    request.escapeId = EscapeButton(buttons);
    bool repeat = true;
    std::optional<int> chosen;
    const int result = ShowOnce(captionBytes, textBytes, type, defaultId, [&] {
      repeat = false;
      chosen = ShowWithNestedLoop(request);
      return chosen.value_or(defaultId);
    });
    // A box that could not be shown at all is logged below, as headless.
    if (repeat || chosen) return result;
  }
  ShowHeadless(captionBytes, textBytes, type);
  return defaultId;
}

int MessageBoxW(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type) {
  auto toAnsi = [](LPCWSTR wide) -> std::string {
    if (!wide) return {};
    const int needed = WideCharToMultiByte(CP_ACP, 0, wide, -1, nullptr, 0, nullptr, nullptr);
    if (needed <= 1) return {};
    std::string narrow(static_cast<size_t>(needed), '\0');
    WideCharToMultiByte(CP_ACP, 0, wide, -1, narrow.data(), needed, nullptr, nullptr);
    narrow.resize(static_cast<size_t>(needed) - 1);
    return narrow;
  };
  const std::string textBytes = toAnsi(text);
  const std::string captionBytes = toAnsi(caption);
  return MessageBoxA(owner, textBytes.c_str(), caption ? captionBytes.c_str() : nullptr, type);
}

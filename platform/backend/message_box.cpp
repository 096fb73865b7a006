// Modal message boxes as windows of our own: the picture (message_box_picture.h) shown in a
// borderless SDL window, answered by its buttons, Enter, Space, Escape and the arrow keys. SDL's
// own box draws with the display's core fonts, which have no Chinese characters on most desktops.
#include <SDL.h>
#include <poll.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <optional>

#include "platform/backend/backend.h"
#include "platform/backend/message_box_events.h"
#include "platform/backend/message_box_picture.h"

namespace qvwin::backend {

namespace {

constexpr int kVkTab = 0x09, kVkReturn = 0x0D, kVkEscape = 0x1B, kVkSpace = 0x20;
constexpr int kVkLeft = 0x25, kVkUp = 0x26, kVkRight = 0x27, kVkDown = 0x28;
// How long a box that takes its own events waits on the display before it looks again: events the
// toolkit read ahead while drawing do not wake the wait.
constexpr int kSelfPumpWaitMs = 100;

struct BoxRoutes {
  std::mutex mutex;
  std::map<void*, std::function<void(const DisplayEvent&)>> handlers;
};

BoxRoutes& Routes() {
  static BoxRoutes* routes = new BoxRoutes;  // used until the process ends
  return *routes;
}

class BoxWindow {
 public:
  explicit BoxWindow(const MessageBoxRequest& request) : request_(request), picture_(request) {
    for (size_t i = 0; i < request.buttons.size(); ++i)
      if (request.buttons[i].id == request.defaultId) focused_ = static_cast<int>(i);
  }

  std::optional<int> Run() {
    if (!picture_.Ready() || !Open()) return std::nullopt;
    AttachMessageBoxEvents(window_, [this](const DisplayEvent& event) {
      std::lock_guard<std::mutex> lock(mutex_);
      events_.push_back(event);
      arrived_.notify_one();
    });
    {
      std::lock_guard<std::mutex> lock(ToolkitEventLock());
      SDL_ShowWindow(window_);
      SDL_RaiseWindow(window_);
      // The keyboard goes to the box, as to Windows' box, even where no window manager gives it.
      SDL_SetWindowInputFocus(window_);
    }
    // A box nobody can see must not wait for an answer: the caller logs it instead.
    if (Present()) WaitForAnswer();
    DetachMessageBoxEvents(window_);
    Close();
    return answer_;
  }

 private:
  // Until a button is chosen: the box's events come from the display loop's thread while it is
  // taking events, else from this thread's own look at the display.
  void WaitForAnswer() {
    const int fd = DisplayConnectionFd(window_);
    while (!answer_) {
      const bool selfPumping = !DisplayLoopPumps();
      if (selfPumping) PumpEventsForMessageBoxes();
      std::deque<DisplayEvent> events;
      {
        std::unique_lock<std::mutex> lock(mutex_);
        if (events_.empty() && !selfPumping) {
          // The display loop's thread hands the events over; the timeout notices that loop
          // stalling.
          arrived_.wait_for(lock, std::chrono::milliseconds(kSelfPumpWaitMs));
        }
        events.swap(events_);
      }
      for (const DisplayEvent& event : events) Handle(event);
      if (selfPumping && events.empty()) {
        pollfd wait{fd, POLLIN, 0};
        if (fd < 0 || poll(&wait, 1, kSelfPumpWaitMs) < 0) SDL_Delay(kDisplayPollMs);
      }
    }
  }

  bool Open() {
    if (!StartVideo()) return false;
    std::lock_guard<std::mutex> lock(ToolkitEventLock());
    // The box's picture goes to the display as it stands (shared memory on X11), not through a
    // GL context made for one still picture.
    PreferNativeWindowSurfaces();
    window_ = SDL_CreateWindow(request_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               picture_.Width(), picture_.Height(),
                               SDL_WINDOW_HIDDEN | SDL_WINDOW_BORDERLESS | SDL_WINDOW_ALWAYS_ON_TOP);
    if (!window_) return false;
    SDL_SetWindowHitTest(window_, CaptionHit, this);
    return true;
  }

  void Close() {
    std::lock_guard<std::mutex> lock(ToolkitEventLock());
    SDL_DestroyWindow(window_);
    window_ = nullptr;
  }

  // The caption bar moves the box, as a title bar would.
  static SDL_HitTestResult CaptionHit(SDL_Window*, const SDL_Point* area, void* data) {
    const RenderRect bar = static_cast<BoxWindow*>(data)->picture_.CaptionBar();
    const bool inBar = area->x >= bar.x && area->y >= bar.y && area->x < bar.x + bar.w && area->y < bar.y + bar.h;
    return inBar ? SDL_HITTEST_DRAGGABLE : SDL_HITTEST_NORMAL;
  }

  bool Present() {
    Image picture;
    picture_.Draw(focused_, pressed_, &picture);
    std::lock_guard<std::mutex> lock(ToolkitEventLock());
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (!surface || surface->w < picture.width || surface->h < picture.height) return false;
    SDL_LockSurface(surface);
    SDL_ConvertPixels(picture.width, picture.height, SDL_PIXELFORMAT_ARGB8888, picture.pixels.data(),
                      picture.width * 4, surface->format->format, surface->pixels, surface->pitch);
    SDL_UnlockSurface(surface);
    return SDL_UpdateWindowSurface(window_) == 0;
  }

  void Choose(int index) {
    if (index >= 0 && index < static_cast<int>(request_.buttons.size())) answer_ = request_.buttons[index].id;
  }

  void MoveFocus(int step) {
    const int count = static_cast<int>(request_.buttons.size());
    focused_ = ((focused_ + step) % count + count) % count;
    Present();
  }

  void Handle(const DisplayEvent& event) {
    using Kind = DisplayEvent::Kind;
    switch (event.kind) {
      case Kind::kExposed:
      case Kind::kShown:
      case Kind::kRestored:
        Present();
        break;
      case Kind::kKey:
        if (!event.down) break;
        if (event.vk == kVkReturn || event.vk == kVkSpace) Choose(focused_);
        if (event.vk == kVkEscape && request_.escapeId) answer_ = request_.escapeId;
        if (event.vk == kVkTab || event.vk == kVkRight || event.vk == kVkDown) MoveFocus(1);
        if (event.vk == kVkLeft || event.vk == kVkUp) MoveFocus(-1);
        break;
      case Kind::kButton:
        if (event.button != 1) break;
        if (event.down) {
          pressed_ = picture_.ButtonAt(event.x, event.y);
          if (pressed_ >= 0) focused_ = pressed_;
        } else {
          // A press released over the button it started on chooses it, as a push button does.
          if (pressed_ >= 0 && picture_.ButtonAt(event.x, event.y) == pressed_) Choose(pressed_);
          pressed_ = -1;
        }
        Present();
        break;
      case Kind::kClose:
        if (request_.escapeId) answer_ = request_.escapeId;
        break;
      default:
        break;
    }
  }

  const MessageBoxRequest& request_;
  MessageBoxPicture picture_;
  SDL_Window* window_ = nullptr;
  int focused_ = 0;
  int pressed_ = -1;
  std::optional<int> answer_;
  std::mutex mutex_;  // guards events_
  std::condition_variable arrived_;
  std::deque<DisplayEvent> events_;
};

}  // namespace

void AttachMessageBoxEvents(void* window, std::function<void(const DisplayEvent&)> handler) {
  std::lock_guard<std::mutex> lock(Routes().mutex);
  Routes().handlers[window] = std::move(handler);
}

void DetachMessageBoxEvents(void* window) {
  std::lock_guard<std::mutex> lock(Routes().mutex);
  Routes().handlers.erase(window);
}

bool IsMessageBoxWindow(void* window) {
  std::lock_guard<std::mutex> lock(Routes().mutex);
  return Routes().handlers.count(window) != 0;
}

bool RouteToMessageBox(const DisplayEvent& event) {
  std::lock_guard<std::mutex> lock(Routes().mutex);
  auto it = Routes().handlers.find(event.window);
  if (it == Routes().handlers.end()) return false;
  it->second(event);
  return true;
}

std::optional<int> ShowMessageBox(const MessageBoxRequest& request) {
  if (IsHeadless() || request.buttons.empty()) return std::nullopt;
  const std::optional<int> answer = BoxWindow(request).Run();
  // Boxes run on threads of their own that end with them; SDL frees a thread's error text only
  // on threads it started itself.
  SDL_TLSCleanup();
  return answer;
}

}  // namespace qvwin::backend

#include "platform/d3d9/frame_switches.h"

#include <cstdio>
#include <cstdlib>

#include <unistd.h>

#include "platform/d3d9/device.h"
#include "platform/win32/kernel/time.h"
#include "platform/win32/user/display/window_display.h"
#include "platform/win32/user/timers.h"

namespace qvwin::d3d9 {
namespace {

// The window timer that saves the picture waiting; its procedure is called, not the window's.
const UINT_PTR kPictureTimerId = 0x51A7E;

std::string FromEnvironment(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

}  // namespace

FrameSwitches::FrameSwitches(Device* device, HWND window) : device_(device), window_(window) {}

FrameSwitches::~FrameSwitches() { StopWaiting(); }

void FrameSwitches::OnPresented(const backend::RenderRect& area) {
  // Read at each frame: a test may turn a switch on or off while the device lives.
  const std::string log = FromEnvironment("QV_PRESENTED_FRAMES");
  if (!log.empty()) {
    // One line per frame shown: the clock's milliseconds and the band drawn (x y width height).
    if (FILE* file = std::fopen(log.c_str(), "a")) {
      std::fprintf(file, "%lu %d %d %d %d\n", static_cast<unsigned long>(timeGetTime()), area.x, area.y, area.w,
                   area.h);
      std::fclose(file);
    }
  }
  // A minimised window's pictures are on no screen: a program it started and that inherited the
  // switch then fills the file alone.
  picture_ = FromEnvironment("QV_LAST_FRAME_PNG");
  if (picture_.empty() || IsIconic(window_)) return;
  const DWORD since = timeGetTime() - savedAt_;
  if (!saved_ || since >= kPictureIntervalMs) {
    // The timer of a frame that waited is due too, and often comes only after this frame (a
    // program draws before it takes its messages): it would save once more within a few
    // milliseconds. This frame is the latest, so its picture stands for the waiting one.
    StopWaiting();
    SavePicture();
    return;
  }
  if (waiting_) return;
  // The latest frame is saved once the interval is over, whether or not more frames come.
  WaitFor(kPictureIntervalMs - since);
}

void FrameSwitches::WaitFor(DWORD ms) {
  waiting_ = SetTimer(window_, kPictureTimerId, ms, &FrameSwitches::SaveWaitingPicture) != 0;
}

void FrameSwitches::StopWaiting() {
  if (waiting_) KillTimer(window_, kPictureTimerId);
  waiting_ = false;
}

void CALLBACK FrameSwitches::SaveWaitingPicture(HWND window, UINT, UINT_PTR, DWORD) {
  KillTimer(window, kPictureTimerId);
  Device* device = DeviceForWindow(window);
  if (!device || !device->Switches()) return;
  FrameSwitches& switches = *device->Switches();
  switches.waiting_ = false;
  if (switches.picture_.empty() || IsIconic(window)) return;
  // Whatever saved a picture since the timer was set, the interval holds from that picture.
  const DWORD since = timeGetTime() - switches.savedAt_;
  if (since < kPictureIntervalMs) {
    switches.WaitFor(kPictureIntervalMs - since);
    return;
  }
  switches.SavePicture();
}

void FrameSwitches::SavePicture() {
  // Written beside the file and renamed over it, so another process reading the file always
  // finds one whole frame.
  const std::string written = picture_ + ".part";
  if (device_->SaveScreenshot(written) && std::rename(written.c_str(), picture_.c_str()) == 0) KeepInHistory();
  saved_ = true;
  savedAt_ = timeGetTime();
}

// Test switch QV_FRAME_HISTORY=<folder>: each saved picture is also kept there, as
// "<process>-<device>-<picture number>.png" (a second name of the saved file, so nothing more is
// written), the last kPicturesKept of a device, so a test finds a picture that showed only
// briefly however late it looks.
void FrameSwitches::KeepInHistory() {
  const std::string history = FromEnvironment("QV_FRAME_HISTORY");
  if (history.empty()) return;
  constexpr uint64_t kPicturesKept = 200;
  const uint64_t number = ++picturesSaved_;
  auto name = [&](uint64_t picture) {
    char text[96];
    std::snprintf(text, sizeof text, "/%d-%p-%llu.png", static_cast<int>(getpid()), static_cast<void*>(device_),
                  static_cast<unsigned long long>(picture));
    return history + text;
  };
  link(picture_.c_str(), name(number).c_str());
  if (number > kPicturesKept) unlink(name(number - kPicturesKept).c_str());
}

}  // namespace qvwin::d3d9

// The device's test switches that let another process watch the frames a window presents:
// QV_LAST_FRAME_PNG saves the picture shown (and QV_FRAME_HISTORY keeps the last ones saved),
// QV_PRESENTED_FRAMES counts the frames shown. Internal to the platform layer.
#pragma once

#include <cstdint>
#include <string>

#include "platform/backend/renderer.h"
#include "platform/win32/kernel/types.h"

namespace qvwin::d3d9 {

class Device;

class FrameSwitches {
 public:
  // Saving a picture of a whole window costs tens of milliseconds: while frames come faster, the
  // latest waits, and is saved when this much passed since the last picture.
  static constexpr DWORD kPictureIntervalMs = 250;

  FrameSwitches(Device* device, HWND window);
  ~FrameSwitches();
  FrameSwitches(const FrameSwitches&) = delete;
  FrameSwitches& operator=(const FrameSwitches&) = delete;

  // A frame reached the window; `area` is the band of the back buffer it drew and showed.
  void OnPresented(const backend::RenderRect& area);

 private:
  static void CALLBACK SaveWaitingPicture(HWND window, UINT message, UINT_PTR id, DWORD time);
  void WaitFor(DWORD ms);
  void StopWaiting();
  void SavePicture();
  void KeepInHistory();

  Device* device_;
  HWND window_;
  std::string picture_;  // QV_LAST_FRAME_PNG as the last frame found it
  bool waiting_ = false;
  bool saved_ = false;
  DWORD savedAt_ = 0;
  uint64_t picturesSaved_ = 0;
};

}  // namespace qvwin::d3d9

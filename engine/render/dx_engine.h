// The application object of every program built on the engine: it owns the render system and
// the main window, runs the message loop (a 10 ms tick for timers, a frame whenever more than
// the frame interval has passed and something may have changed) and turns the main window's raw
// input into listener calls. While no timer is due and nothing changed, the loop sleeps through
// the ticks in between: timers still fire on the same ticks, with the same times.
#pragma once

#include "engine/base/base_string.h"
#include "engine/base/safe_ptr_array.h"
#include "engine/base/singleton.h"
#include "engine/events/input_dispatchers.h"
#include "engine/events/input_events.h"
#include "engine/events/listeners.h"
#include "engine/resources/resource_types.h"
#include "platform/win32/kernel/types.h"

namespace NEngine {

class CDxRenderSystem;
class CMusic;
class CDxRootContainer;
class CRenderWndW;

// Whether the loop draws a frame on a tick at `now`: more than the interval has passed since the
// last frame, or the millisecond clock wrapped.
inline bool IsFrameDue(DWORD now, DWORD lastFrame, LONG interval) {
  return now - lastFrame > static_cast<DWORD>(interval) || now < lastFrame;
}

class CDxEngine : public CSingleton<CDxEngine> {
 public:
  CDxEngine();
  virtual ~CDxEngine();
  CDxEngine(const CDxEngine&) = delete;
  CDxEngine& operator=(const CDxEngine&) = delete;

  virtual void OnMouseEvent(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  virtual void OnKeyBoardEvent(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  virtual bool TimerRate(DWORD now);
  virtual bool InitEngine(CDxRootContainer* root);
  virtual bool StartupEnginePtr();
  virtual bool ShutdownEnginePtr();
  virtual bool AddTimerListener(CTimerListener* listener);
  virtual bool AddMouseListener(CMouseListener* listener);
  virtual bool AddKeyboardListener(CKeyboardListener* listener);
  virtual bool RemoveTimerListener(CTimerListener* listener);
  virtual bool RemoveMouseListener(CMouseListener* listener);
  virtual bool RemoveKeyboardListener(CKeyboardListener* listener);
  virtual bool LoadResource(const char* name, EmResType type, bool flag);
  virtual bool OmitResource(const char* name, EmResType type);
  virtual bool IsKeyDown(UINT virtualKey);
  virtual bool IsMouseDown(EMouseButtonID button);
  virtual void OnCloseWindow() = 0;
  virtual void OnAboutBox() = 0;

  // Something shown changed: the loop builds a frame on its next frame time. Every message the
  // loop takes and every timer that comes due asks for one too, since their handlers may change
  // what is shown.
  void RequestFrame() { m_bFrameWanted = true; }
  bool IsFrameWanted() const { return m_bFrameWanted; }

  void SetMusicVolume(SoundType kind, LONG volume);
  LONG GetMusicVolume(SoundType kind) const;
  // The registered sound pack/sound, or null.
  CMusic* GetMusic(const char* name);

  CDxRootContainer* GetRoot() const { return m_pRoot; }
  CRenderWndW* GetRenderWnd() const;
  HWND GetWindowsHdwd() const;
  CDxRenderSystem* GetRenderSystem() const { return m_pRenderSystem; }

  int GetRenderRect(RECT* rect);
  BOOL ShowWindow(int command);
  BOOL ScreenToClient(POINT* point);
  BOOL SetForegroundWindow();
  bool PermuteWndMode(unsigned char mode);
  bool RegisterHotKey(unsigned short code);
  HCURSOR SetWindowCusor(HCURSOR cursor);
  bool AddNotifyIcon();
  bool OmitKeyEnable(bool enable);

 protected:
  // 16 after construction. Also the loop's run flag: the loop runs while it is not 0.
  LONG m_nFrameInterval;
  UINT_PTR m_uTimerID;
  CDxRenderSystem* m_pRenderSystem;
  CDxMouse* m_pMouse;
  CDxKeyboard* m_pKeyboard;
  CSafePtrArray<CTimerListener> m_TimerListeners;
  BaseString m_strTitle;
  WORD m_wWidth;
  WORD m_wHeight;

 private:
  // After a tick with no frame wanted: lets the tick timer sleep until the earliest listener's
  // due time. True when it did.
  bool DeferTicks(DWORD now);

  CDxRootContainer* m_pRoot;
  bool m_bFrameWanted = true;
};

}  // namespace NEngine

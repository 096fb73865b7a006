/*
 * Runs the game's main loop on the thread's message queue: a 10 ms thread timer drives the timer
 * listeners and frame rendering, every other message marks a frame as wanted, and the render
 * window's keyboard and mouse messages go to listeners after dispatch. When a tick leaves nothing
 * to draw, the timer is postponed to the nearest listener's due time and the next other message
 * restores it. Without InitEngine the loop only dispatches. ShutdownEnginePtr or the destructor
 * end the loop by zeroing the frame interval; the other methods forward to the render system,
 * mouse and keyboard objects.
 */
#include "engine/render/dx_engine.h"

#include <algorithm>

#include "engine/elements/root_container.h"
#include "engine/render/render_system.h"
#include "platform/win32/kernel/time.h"
#include "platform/win32/user/display/window_display.h"
#include "platform/win32/user/input/input.h"
#include "platform/win32/user/messages.h"
#include "platform/win32/user/timers.h"
#include "platform/win32/user/window.h"

namespace NEngine {
namespace {

// SetTimer with no window ignores this id and returns a new one, so ticks are recognised by
// m_uTimerID, not by this value.
const UINT_PTR kTickTimerRequest = 11112;
// Also the least gap after which the loop runs a tick itself between messages.
const UINT kTickMilliseconds = 10;
const LONG kIdleWaitMilliseconds = 24 * 60 * 60 * 1000;

// Covers every message OnKeyBoardEvent switches on; the rest of the range is dropped there.
bool IsKeyMessage(UINT message) { return message >= 0x100 && message <= 0x109; }

// The mouse range plus WM_MOUSELEAVE, which lies outside it; messages OnMouseEvent has no call for
// are dropped there.
bool IsMouseMessage(UINT message) { return (message >= 0x200 && message <= 0x20E) || message == 0x2A3; }

}  // namespace

// A 16 ms frame interval and a 1024 by 768 window by default; the render system waits for
// InitEngine.
CDxEngine::CDxEngine()
    : m_nFrameInterval(16),
      m_uTimerID(0),
      m_pRenderSystem(nullptr),
      m_pMouse(new CDxMouse),
      m_pKeyboard(new CDxKeyboard),
      m_strTitle("QV Game"),
      m_wWidth(1024),
      m_wHeight(768),
      m_pRoot(nullptr) {}

CDxEngine::~CDxEngine() {
  if (CRenderWndW* window = GetRenderWnd()) window->ShowWindow(SW_HIDE);
  m_nFrameInterval = 0;
  // Non-zero only while StartupEnginePtr's loop runs, since the loop kills and zeroes it when it
  // ends.
  if (m_uTimerID != 0) KillTimer(nullptr, m_uTimerID);
  m_uTimerID = 0;
  delete m_pMouse;
  m_pMouse = nullptr;
  delete m_pKeyboard;
  m_pKeyboard = nullptr;
  if (m_pRenderSystem != nullptr) {
    // The loader threads stop before the window, the resources and the device go.
    m_pRenderSystem->StopLoader();
    delete m_pRenderSystem;
    m_pRenderSystem = nullptr;
  }
}

bool CDxEngine::InitEngine(CDxRootContainer* root) {
  // Created once and kept across calls; the window takes m_wWidth, m_wHeight and m_strTitle as
  // they are at this point.
  if (m_pRenderSystem == nullptr) m_pRenderSystem = new CDxRenderSystem;
  m_pRenderSystem->InitRender(m_wWidth, m_wHeight, m_strTitle.c_str());
  RECT client = {};
  m_pRenderSystem->GetRenderRect(&client);
  m_pRoot = root;
  m_pRenderSystem->InitManager(root);
  // The root receives input through both listener lists; a null root is skipped by the mouse list.
  AddMouseListener(root);
  AddKeyboardListener(root);
  if (root != nullptr) {
    // The root covers the client area: left 0, right 1024, top 0, bottom 768 gives a size of 1024
    // by 768.
    root->_SetSize(SSize(static_cast<float>(client.right - client.left), static_cast<float>(client.bottom - client.top)));
  }
  return true;
}

bool CDxEngine::StartupEnginePtr() {
  // With no window, this timer's WM_TIMER arrives as a thread message with a null hwnd, which is
  // how the loop tells a tick from other timers.
  m_uTimerID = SetTimer(nullptr, kTickTimerRequest, kTickMilliseconds, nullptr);
  DWORD lastFrame = 0;
  DWORD lastTick = timeGetTime();
  // True while DeferTicks has pushed the timer past its normal period; any non-tick message puts
  // it back.
  bool ticksDeferred = false;
  MSG msg;
  // The tick's work: due timers, and a frame when one is wanted and due.
  auto runTick = [&](DWORD now) {
    lastTick = now;
    TimerRate(now);
    if (m_nFrameInterval != 0 && m_bFrameWanted && IsFrameDue(now, lastFrame, m_nFrameInterval)) {
      m_pRenderSystem->RenderFrame(nullptr);
      // Changes made while the frame was built (layout) are in it.
      m_bFrameWanted = false;
      lastFrame = now;
    }
  };
  // Ends after the current message once the frame interval is zeroed, or when GetMessageA returns
  // 0 on WM_QUIT or -1 on failure.
  while (m_nFrameInterval != 0) {
    if (GetMessageA(&msg, nullptr, 0, 0) <= 0) break;
    // Only the engine's own thread timer counts; window timers and other thread timers are
    // dispatched like any message.
    const bool tick = msg.message == WM_TIMER && msg.hwnd == nullptr && msg.wParam == m_uTimerID;
    if (!tick) {
      // Whatever arrived may set timers or change what is shown: the ticks resume on their grid.
      if (ticksDeferred) qvwin::ResumeTimer(nullptr, m_uTimerID);
      ticksDeferred = false;
      m_bFrameWanted = true;
    }
    TranslateMessage(&msg);
    // Input reaches the window procedure first, then the listeners below.
    DispatchMessageA(&msg);
    // Until InitEngine creates the render system, neither ticks nor input routing happen.
    if (m_pRenderSystem == nullptr) continue;
    if (tick) {
      const DWORD now = timeGetTime();
      // The postponed timer has fired, so the deferral is over.
      ticksDeferred = false;
      runTick(now);
      // Nothing left to draw: the timer may sleep until the nearest listener is due, and the
      // result tells the next message whether to restore it.
      if (m_nFrameInterval != 0 && !m_bFrameWanted) ticksDeferred = DeferTicks(now);
      continue;
    }
    // Input of other windows is only dispatched, never passed to the listeners.
    if (msg.hwnd != nullptr && msg.hwnd == GetWindowsHdwd()) {
      if (IsKeyMessage(msg.message)) {
        OnKeyBoardEvent(msg.hwnd, msg.message, msg.wParam, msg.lParam);
      } else if (IsMouseMessage(msg.message)) {
        OnMouseEvent(msg.hwnd, msg.message, msg.wParam, msg.lParam);
      }
    }
    // Posted messages come before the tick's WM_TIMER: a stream of them (a socket's reads that
    // give way and resume) would hold the tick back, so a tick due meanwhile runs here.
    const DWORD now = timeGetTime();
    // Unsigned subtraction stays right across timeGetTime's wrap: lastTick 0xFFFFFFF8 and now
    // 0x00000004 give 12, so a tick runs.
    if (m_nFrameInterval != 0 && now - lastTick >= kTickMilliseconds) runTick(now);
  }
  KillTimer(nullptr, m_uTimerID);
  m_uTimerID = 0;
  return true;
}

// True only when the timer was postponed. With now 1000 and listeners due at 1500 and 1200 the
// wait is 200 and the timer moves to 1200; a listener due at 1005, or already past and so
// negative, keeps the 10 ms ticks.
bool CDxEngine::DeferTicks(DWORD now) {
  // Nothing due at all: sleep until something arrives (a day stands for "without end").
  LONG wait = kIdleWaitMilliseconds;
  for (int i = 0; i < m_TimerListeners.GetSize(); ++i) {
    DWORD due = 0;
    // The signed cast turns a due time already passed into a negative wait rather than a huge one.
    if (m_TimerListeners[i]->NextTimerDue(now, &due)) wait = std::min(wait, static_cast<LONG>(due - now));
  }
  if (wait <= static_cast<LONG>(kTickMilliseconds)) return false;
  return qvwin::DeferTimer(nullptr, m_uTimerID, now + static_cast<DWORD>(wait)) != FALSE;
}

bool CDxEngine::ShutdownEnginePtr() {
  if (CRenderWndW* window = GetRenderWnd()) window->ShowWindow(SW_HIDE);
  // The loop sees this once the current message returns and ends; ticks test it as well, so
  // nothing renders meanwhile.
  m_nFrameInterval = 0;
  return true;
}

bool CDxEngine::TimerRate(DWORD now) {
  m_TimerListeners.Walk([this, now](CTimerListener* listener) {
    // A listener with work at this tick may change what is shown.
    DWORD due = 0;
    // Tested before OnTimerRate runs, which may move the listener's next due time; the signed
    // difference keeps the test right across the clock's wrap.
    if (listener->NextTimerDue(now, &due) && static_cast<LONG>(due - now) <= 0) m_bFrameWanted = true;
    listener->OnTimerRate(now);
  });
  return true;
}

void CDxEngine::OnMouseEvent(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  SMouseEvent event;
  event.m_uMessage = message;
  // The low word holds the button and modifier state; the high word is the wheel delta, signed so
  // 0xFF88 gives -120.
  event.m_uKeyState = LOWORD(wParam);
  event.m_nWheel = static_cast<SHORT>(HIWORD(wParam));
  // These macros keep each coordinate's sign, which LOWORD would lose for positions left of or
  // above the window.
  POINT point = {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
  // A wheel message carries its position in screen coordinates.
  if (message == WM_MOUSEWHEEL) ::ScreenToClient(window, &point);
  event.m_fX = static_cast<float>(point.x);
  event.m_fY = static_cast<float>(point.y);

  // One member pointer picks the listener method, so an unhandled message leaves before the walk
  // and every listener gets the same call.
  bool (CMouseListener::*call)(const SMouseEvent&) = nullptr;
  switch (message) {
    case WM_MOUSEMOVE: call = &CMouseListener::MouseMoved; break;
    case WM_MOUSELEAVE: call = &CMouseListener::MouseLeaved; break;
    case WM_MOUSEWHEEL: call = &CMouseListener::MouseWheeled; break;
    case WM_LBUTTONDOWN: call = &CMouseListener::LButtonDown; break;
    case WM_LBUTTONUP: call = &CMouseListener::LButtonUp; break;
    case WM_LBUTTONDBLCLK: call = &CMouseListener::LButtonDblclk; break;
    case WM_RBUTTONDOWN: call = &CMouseListener::RButtonDown; break;
    case WM_RBUTTONUP: call = &CMouseListener::RButtonUp; break;
    case WM_MBUTTONDOWN: call = &CMouseListener::MButtonDown; break;
    case WM_MBUTTONUP: call = &CMouseListener::MButtonUp; break;
    default: return;  // right and middle double clicks, extra buttons, horizontal wheel
  }
  if (m_pMouse == nullptr) return;
  // Each listener is called whatever the others return; the results are ignored.
  m_pMouse->m_Listeners.Walk([&](CMouseListener* listener) { (listener->*call)(event); });
}

void CDxEngine::OnKeyBoardEvent(HWND, UINT message, WPARAM wParam, LPARAM lParam) {
  if (m_pKeyboard == nullptr) return;
  SKeyboardEvent event;
  // The repeat count is lParam's low word, while m_dwKeyData keeps the whole lParam with its scan
  // code and flags.
  event.m_dwKey = static_cast<DWORD>(wParam);
  event.m_uRepeat = LOWORD(lParam);
  event.m_dwKeyData = static_cast<DWORD>(lParam);
  event.m_wKeyCode = LOWORD(wParam);
  switch (message) {
    case WM_KEYDOWN:
    // The system forms, sent with Alt held or for F10, go to the same handlers as the plain ones.
    case WM_SYSKEYDOWN: m_pKeyboard->KeyPressed(event); break;
    case WM_KEYUP:
    case WM_SYSKEYUP: m_pKeyboard->KeyReleased(event); break;
    case WM_CHAR:
    case WM_SYSCHAR: m_pKeyboard->KeyChar(event); break;
    default: break;
  }
}

bool CDxEngine::AddTimerListener(CTimerListener* listener) {
  // Added as given, with no null or duplicate test; always true.
  m_TimerListeners.Add(listener);
  return true;
}

bool CDxEngine::RemoveTimerListener(CTimerListener* listener) {
  return listener != nullptr && m_TimerListeners.Remove(listener) != nullptr;
}

bool CDxEngine::AddMouseListener(CMouseListener* listener) {
  if (m_pMouse == nullptr) return false;
  // A null or already listed listener is skipped and the call still reports true; only a missing
  // mouse object gives false.
  if (listener != nullptr && m_pMouse->m_Listeners.Find(listener) < 0) m_pMouse->m_Listeners.Add(listener);
  return true;
}

bool CDxEngine::RemoveMouseListener(CMouseListener* listener) {
  return m_pMouse != nullptr && listener != nullptr && m_pMouse->m_Listeners.Remove(listener) != nullptr;
}

bool CDxEngine::AddKeyboardListener(CKeyboardListener* listener) {
  if (m_pKeyboard == nullptr) return false;
  m_pKeyboard->AddListener(listener);
  return true;
}

bool CDxEngine::RemoveKeyboardListener(CKeyboardListener* listener) {
  return m_pKeyboard != nullptr && m_pKeyboard->RemoveListener(listener);
}

bool CDxEngine::LoadResource(const char* name, EmResType type, bool flag) {
  if (m_pRenderSystem == nullptr) return false;
  // Packs are named; an image pack also needs the device (checked by the manager).
  if ((type == RES_IMAGE_PACK || type == RES_SOUND_PACK) && (name == nullptr || *name == '\0')) return false;
  return m_pRenderSystem->LoadResource(name, type, flag);
}

bool CDxEngine::OmitResource(const char*, EmResType) { return true; }

bool CDxEngine::IsKeyDown(UINT virtualKey) { return m_pKeyboard != nullptr && m_pKeyboard->IsKeyDown(virtualKey); }

bool CDxEngine::IsMouseDown(EMouseButtonID button) {
  int virtualKey;
  switch (button) {
    case MOUSE_LEFT: virtualKey = VK_LBUTTON; break;
    case MOUSE_RIGHT: virtualKey = VK_RBUTTON; break;
    case MOUSE_MIDDLE: virtualKey = VK_MBUTTON; break;
    default: return false;
  }
  // The high bit marks a pressed button as of the messages this thread has read, not the live
  // hardware; the cast keeps the test on the unsigned bit.
  return (static_cast<USHORT>(GetKeyState(virtualKey)) & 0x8000) != 0;
}

void CDxEngine::SetMusicVolume(SoundType kind, LONG volume) {
  // Kinds outside 0 to kSoundTypeCount - 1 are ignored, as is any call before InitEngine.
  if (m_pRenderSystem == nullptr || kind < 0 || kind >= kSoundTypeCount) return;
  m_pRenderSystem->SetVolume(kind, volume);
  // Playing sounds change at once; the others take the table's value when they start.
  SoundResMap& packs = m_pRenderSystem->GetSoundMap();
  // Every pack's name map is walked by index, so sounds of that kind in any pack are reached.
  for (int p = 0; p < packs.GetSize(); ++p) {
    SoundNameMap& sounds = packs.GetAt(p)->m_Value;
    for (int s = 0; s < sounds.GetSize(); ++s) {
      CMusic& music = sounds.GetAt(s)->m_Value;
      if (music.GetType() == kind) music.SetVolume(volume);
    }
  }
}

CMusic* CDxEngine::GetMusic(const char* name) {
  return m_pRenderSystem != nullptr ? m_pRenderSystem->FindMusic(name) : nullptr;
}

LONG CDxEngine::GetMusicVolume(SoundType kind) const {
  return m_pRenderSystem != nullptr ? m_pRenderSystem->GetVolume(kind) : 0;
}

// The render system is itself the render window, so this is null before InitEngine, which the
// destructor and ShutdownEnginePtr allow for.
CRenderWndW* CDxEngine::GetRenderWnd() const { return m_pRenderSystem; }

// Compared against each message's hwnd to pick the input passed to the listeners.
HWND CDxEngine::GetWindowsHdwd() const { return m_pRenderSystem != nullptr ? m_pRenderSystem->GetWindowHandle() : nullptr; }

int CDxEngine::GetRenderRect(RECT* rect) { return m_pRenderSystem != nullptr ? m_pRenderSystem->GetRenderRect(rect) : 0; }

BOOL CDxEngine::ShowWindow(int command) { return m_pRenderSystem != nullptr && m_pRenderSystem->ShowWindow(command); }

BOOL CDxEngine::ScreenToClient(POINT* point) {
  return m_pRenderSystem != nullptr && m_pRenderSystem->ScreenToClient(point);
}

BOOL CDxEngine::SetForegroundWindow() { return m_pRenderSystem != nullptr && m_pRenderSystem->SetForegroundWindow(); }

bool CDxEngine::PermuteWndMode(unsigned char mode) {
  return m_pRenderSystem != nullptr && m_pRenderSystem->PermuteWndMode(mode);
}

bool CDxEngine::RegisterHotKey(unsigned short code) {
  return m_pRenderSystem != nullptr && m_pRenderSystem->RegisterHotKey(code);
}

HCURSOR CDxEngine::SetWindowCusor(HCURSOR cursor) {
  return m_pRenderSystem != nullptr ? m_pRenderSystem->SetWindowCusor(cursor) : nullptr;
}

bool CDxEngine::AddNotifyIcon() { return m_pRenderSystem != nullptr && m_pRenderSystem->AddNotifyIcon(); }

bool CDxEngine::OmitKeyEnable(bool enable) { return m_pRenderSystem != nullptr && m_pRenderSystem->OmitKeyEnable(enable); }

}  // namespace NEngine

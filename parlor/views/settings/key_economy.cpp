/*
 * Turns the lobby window's key events into two records, a held-key state and a named capture, and
 * passes them to the dialog's sink. Each press or release is classified first, which updates the
 * records even without a sink. While capturing, KeyPressed forwards captures; otherwise it
 * forwards hot keys, and a classified release clears both records. BuildKeyName turns a capture
 * into its text.
 */
#include "parlor/views/settings/key_economy.h"

#include <cstdio>
#include <cstring>

#include "engine/events/input_events.h"

namespace {

// The window's key messages carry the generic codes of the modifiers (16 Shift, 17 Ctrl,
// 18 Alt); the left and right ones (160 to 165) are taken as well.
enum class Modifier { kNone, kShift, kCtrl, kAlt };

// Generic and side-specific codes map to the same modifier, so a press and a release are treated
// alike whichever code the window sends.
Modifier ModifierOf(uint32_t vk) {
  if (vk == 16 || vk == 160 || vk == 161) return Modifier::kShift;
  if (vk == 17 || vk == 162 || vk == 163) return Modifier::kCtrl;
  if (vk == 18 || vk == 164 || vk == 165) return Modifier::kAlt;
  return Modifier::kNone;
}

template <size_t N>
void SetName(char (&field)[N], const char* text) {
  std::snprintf(field, N, "%s", text);
}

template <size_t N>
void ClearName(char (&field)[N]) {
  std::memset(field, 0, N);
}

// Appends text to name (27 characters at most) and says whether anything was appended.
bool Append(char (&name)[28], const char* text) {
  const size_t used = std::strlen(name);
  // Nothing is added for an empty text or once name holds 27 characters, but in that second case a
  // non-empty text still returns true.
  if (!text[0] || used >= sizeof name - 1) return text[0] != '\0';
  std::snprintf(name + used, sizeof name - used, "%s", text);
  return true;
}

}  // namespace

// Boss mode starts on, and every state is set to KEY_STATE_UP after the zero fill, so the records
// start released whatever value that constant has.
CKeyEconomy::CKeyEconomy() : m_cbCapturing(0), m_cbBossMode(1), m_pSink(nullptr) {
  std::memset(&m_KeyState, 0, sizeof m_KeyState);
  std::memset(&m_Capture, 0, sizeof m_Capture);
  m_Capture.ctrlState = m_Capture.shiftState = m_Capture.altState = m_Capture.keyState = KEY_STATE_UP;
}

uint8_t CKeyEconomy::ClassifyPress(uint32_t vk) {
  // Codes 112 to 123 become F1 to F12 as vk - 111, e.g. 113 gives "F2"; like the numeric pad
  // below, they set only the capture's key state, never m_KeyState.
  if (vk >= 112 && vk <= 123) {
    m_Capture.lastKind = 3;
    m_Capture.keyState = KEY_STATE_DOWN;
    std::snprintf(m_Capture.keyName, sizeof m_Capture.keyName, "F%u", vk - 111);
    return KIND_FUNCTION;
  }
  // Named by vk - 96, so 101 gives "5".
  if (vk >= 96 && vk <= 105) {
    m_Capture.lastKind = 3;
    m_Capture.keyState = KEY_STATE_DOWN;
    std::snprintf(m_Capture.keyName, sizeof m_Capture.keyName, "%u", vk - 96);
    return KIND_DIGIT;
  }
  switch (ModifierOf(vk)) {
    case Modifier::kShift:
      // Each modifier sets its own bit (Shift 1, Ctrl 2, Alt 4) and its own lastKind (Ctrl 0,
      // Shift 1, Alt 2; other keys 3).
      m_KeyState.shiftState = m_Capture.shiftState = KEY_STATE_DOWN;
      m_KeyState.shiftBit = 1;
      m_Capture.lastKind = 1;
      SetName(m_Capture.shiftName, "Shift");
      return KIND_MODIFIER;
    case Modifier::kCtrl:
      m_KeyState.ctrlState = m_Capture.ctrlState = KEY_STATE_DOWN;
      m_KeyState.ctrlBit = 2;
      m_Capture.lastKind = 0;
      SetName(m_Capture.ctrlName, "Ctrl");
      return KIND_MODIFIER;
    case Modifier::kAlt:
      m_KeyState.altState = m_Capture.altState = KEY_STATE_DOWN;
      m_KeyState.altBit = 4;
      m_Capture.lastKind = 2;
      SetName(m_Capture.altName, "Alt");
      return KIND_MODIFIER;
    case Modifier::kNone:
      break;
  }
  // Only letters set m_KeyState.keyCode; the name is the character itself, so 88 gives "X".
  if (vk >= 'A' && vk <= 'Z') {
    m_KeyState.keyState = m_Capture.keyState = KEY_STATE_DOWN;
    m_KeyState.keyCode = static_cast<uint8_t>(vk);
    m_Capture.lastKind = 3;
    std::snprintf(m_Capture.keyName, sizeof m_Capture.keyName, "%c", static_cast<char>(vk));
    return KIND_LETTER;
  }
  if (vk == 8) {
    m_Capture.keyState = KEY_STATE_DOWN;
    SetName(m_Capture.keyName, "Back");
    return KIND_BACK;
  }
  if (vk == 27) {
    m_Capture.keyState = KEY_STATE_DOWN;
    SetName(m_Capture.keyName, "Esc");
    return KIND_ESCAPE;
  }
  return KIND_NONE;
}

uint8_t CKeyEconomy::ClassifyRelease(uint32_t vk) {
  // Function-key releases clear only the capture's key name and state.
  if (vk >= 112 && vk <= 123) {
    m_Capture.keyState = KEY_STATE_UP;
    ClearName(m_Capture.keyName);
    m_Capture.lastKind = 3;
    return KIND_FUNCTION;
  }
  switch (ModifierOf(vk)) {
    case Modifier::kShift:
      m_KeyState.shiftState = m_Capture.shiftState = KEY_STATE_UP;
      m_KeyState.shiftBit = 0;
      m_Capture.lastKind = 1;
      ClearName(m_Capture.shiftName);
      return KIND_MODIFIER;
    case Modifier::kCtrl:
      m_KeyState.ctrlState = m_Capture.ctrlState = KEY_STATE_UP;
      m_KeyState.ctrlBit = 0;
      m_Capture.lastKind = 0;
      ClearName(m_Capture.ctrlName);
      return KIND_MODIFIER;
    case Modifier::kAlt:
      m_KeyState.altState = m_Capture.altState = KEY_STATE_UP;
      m_KeyState.altBit = 0;
      m_Capture.lastKind = 2;
      ClearName(m_Capture.altName);
      return KIND_MODIFIER;
    case Modifier::kNone:
      break;
  }
  if (vk >= 'A' && vk <= 'Z') {
    m_KeyState.keyState = m_Capture.keyState = KEY_STATE_UP;
    m_KeyState.keyCode = 0;
    m_Capture.lastKind = 3;
    ClearName(m_Capture.keyName);
    return KIND_LETTER;
  }
  return KIND_NONE;  // numeric pad, Back and Esc are named on the press only
}

bool CKeyEconomy::KeyPressed(const NEngine::SKeyboardEvent& event) {
  const uint8_t kind = ClassifyPress(event.m_dwKey);
  if (kind == KIND_NONE || !m_pSink) return true;
  if (m_cbCapturing) {
    // Boss mode takes kinds 1 to 4 (letter, modifier, Back, Esc), reporting the key state before
    // the capture; otherwise only function keys are captured, and digits never are.
    if (m_cbBossMode && kind >= KIND_LETTER && kind <= KIND_ESCAPE) {
      m_pSink->OnKeyState(m_KeyState);
      m_pSink->OnKeyCaptured(m_Capture, KEY_STATE_DOWN);
    } else if (!m_cbBossMode && kind == KIND_FUNCTION) {
      m_pSink->OnKeyCaptured(m_Capture, KEY_STATE_DOWN);
    }
    return true;
  }
  if (kind == KIND_FUNCTION) {
    m_pSink->OnHotKey(m_Capture);
    return true;
  }
  // A combination is told once its own key is down (the modifiers alone never are one).
  if (m_Capture.keyState != KEY_STATE_UP) m_pSink->OnHotKey(m_Capture);
  return true;
}

bool CKeyEconomy::KeyReleased(const NEngine::SKeyboardEvent& event) {
  const uint8_t kind = ClassifyRelease(event.m_dwKey);
  if (kind == KIND_NONE) return true;
  if (m_cbCapturing) {
    if (!m_pSink) return true;
    if ((m_cbBossMode && kind >= KIND_LETTER && kind <= KIND_ESCAPE) || (!m_cbBossMode && kind == KIND_FUNCTION)) {
      m_pSink->OnKeyCaptured(m_Capture, KEY_STATE_UP);
    }
    return true;
  }
  // Any classified release clears every held modifier and key, so releasing Ctrl while A is still
  // held drops A too until it is pressed again.
  Reset();
  return true;
}

bool CKeyEconomy::KeyChar(const NEngine::SKeyboardEvent&) { return true; }

void CKeyEconomy::Reset() {
  std::memset(&m_KeyState, 0, sizeof m_KeyState);
  m_Capture.ctrlState = m_Capture.shiftState = m_Capture.altState = m_Capture.keyState = KEY_STATE_UP;
  ClearName(m_Capture.ctrlName);
  ClearName(m_Capture.shiftName);
  ClearName(m_Capture.altName);
  ClearName(m_Capture.keyName);
}

bool CKeyEconomy::BuildKeyName(const tagKeyCapture& capture, bool withModifiers, char (&name)[28]) {
  std::memset(name, 0, sizeof name);
  bool found = false;
  if (withModifiers) {
    // Modifiers are written in the fixed order Ctrl, Shift, Alt, so Alt and Ctrl held with X give
    // "Ctrl+Alt+X" whatever order they were pressed in.
    const struct {
      uint8_t state;
      const char* text;
    } modifiers[] = {{capture.ctrlState, capture.ctrlName}, {capture.shiftState, capture.shiftName},
                     {capture.altState, capture.altName}};
    for (const auto& modifier : modifiers) {
      if (modifier.state != KEY_STATE_DOWN) continue;
      // The record's names need not be terminated: at most their 6 bytes.
      char text[8];
      std::snprintf(text, sizeof text, "%.6s+", modifier.text);
      found = Append(name, text) || found;
    }
  }
  // With withModifiers false, a capture holding only modifiers names nothing and returns false.
  if (capture.keyState == KEY_STATE_DOWN) {
    char text[8];
    std::snprintf(text, sizeof text, "%.6s", capture.keyName);
    found = Append(name, text) || found;
  }
  return found;
}

// What the settings dialog hears from its key listener and its hot-key list, and the two key
// records they share.
#pragma once

#include <cstdint>

// Key states: held down, let go, or cleared (nothing seen since the last reset).
enum : uint8_t { KEY_STATE_CLEARED = 0, KEY_STATE_DOWN = 2, KEY_STATE_UP = 4 };

#pragma pack(push, 1)
// The keys held for the boss combination (8 bytes).
struct tagKeyState {
  uint8_t ctrlState;
  uint8_t shiftState;
  uint8_t altState;
  uint8_t keyState;
  uint8_t ctrlBit;   // 2 while Ctrl is down
  uint8_t shiftBit;  // 1 while Shift is down
  uint8_t altBit;    // 4 while Alt is down
  uint8_t keyCode;   // the letter's virtual-key code
};

// The combination being captured or pressed (29 bytes).
struct tagKeyCapture {
  uint8_t lastKind;  // 0 Ctrl, 1 Shift, 2 Alt, 3 a key
  uint8_t ctrlState;
  uint8_t shiftState;
  uint8_t altState;
  uint8_t keyState;
  char ctrlName[6];
  char shiftName[6];
  char altName[6];
  char keyName[6];
};
#pragma pack(pop)

static_assert(sizeof(tagKeyState) == 8, "the key-state record is 8 bytes");
static_assert(sizeof(tagKeyCapture) == 29, "the captured record is 29 bytes");

class IEconomySink {
 public:
  // Null: false; else the key field shows the text.
  virtual bool SetKeyText(const char* text) = 0;
  // The keys held while the boss combination is captured.
  virtual bool OnKeyState(const tagKeyState& state) = 0;
  // A key pressed while nothing is captured: the hot key it makes, if any, runs.
  virtual bool OnHotKey(const tagKeyCapture& capture) = 0;
  // A key pressed (phase 2) or let go (phase 4) while the key field is edited.
  virtual bool OnKeyCaptured(const tagKeyCapture& capture, uint8_t phase) = 0;

 protected:
  ~IEconomySink() = default;
};

// Key state (per thread as of the input retrieved last, and as the display reports it now) and
// Windows' key names.
#include <algorithm>
#include <array>
#include <atomic>
#include <cstring>

#include "platform/win32/user/display/display_state.h"
#include "platform/win32/user/input/imm_state.h"
#include "platform/win32/user/input/input.h"
#include "platform/win32/user/messages.h"

namespace {

// Bits of a tKeys entry, mapped by GetKeyState to 0x8000 and 1.
constexpr uint8_t kDown = 0x80;
constexpr uint8_t kToggled = 0x01;

// Per thread, as Windows keeps key state per input queue: what the messages retrieved so far say.
thread_local std::array<uint8_t, 256> tKeys{};

// What the display reported last, for GetAsyncKeyState and for the input translation.
std::array<std::atomic<bool>, 256>& AsyncKeys() {
  // Never destroyed; atomic because the display side writes entries while other threads read them.
  static auto* keys = new std::array<std::atomic<bool>, 256>();
  return *keys;
}

// Toggles only on an up-to-down change. Example for Caps Lock: 0x00, press 0x81, release 0x01,
// press 0x80.
void SetThreadKey(int vk, bool down) {
  uint8_t& key = tKeys[static_cast<size_t>(vk & 0xFF)];
  if (down && !(key & kDown)) key ^= kToggled;
  key = static_cast<uint8_t>(down ? (key | kDown) : (key & ~kDown));
}

// The key a message's generic VK_SHIFT/VK_CONTROL/VK_MENU stands for, from its scan code.
int SidedKey(int vk, LPARAM lParam) {
  // Shift's sides differ by scan code (0x36 is the right one); Ctrl's and Alt's by the extended
  // bit.
  const int scan = static_cast<int>((lParam >> 16) & 0xFF);
  const bool extended = (lParam >> 24) & 1;
  switch (vk) {
    case VK_SHIFT: return scan == 0x36 ? VK_RSHIFT : VK_LSHIFT;
    case VK_CONTROL: return extended ? VK_RCONTROL : VK_LCONTROL;
    case VK_MENU: return extended ? VK_RMENU : VK_LMENU;
    default: return 0;
  }
}

// For a generic modifier the sided entry is set first, then the generic one is down while either
// side is, so releasing left Shift with right Shift held keeps VK_SHIFT down.
void NoteKeyMessage(const MSG& msg, bool down) {
  const int vk = static_cast<int>(msg.wParam & 0xFF);
  if (const int sided = SidedKey(vk, msg.lParam)) {
    SetThreadKey(sided, down);
    // Sided codes come in left/right pairs at an even and the next odd code, 0xA0/0xA1 and so on.
    const int left = sided & ~1;
    const bool either = (tKeys[static_cast<size_t>(left)] & kDown) || (tKeys[static_cast<size_t>(left + 1)] & kDown);
    SetThreadKey(vk, either);
  } else {
    SetThreadKey(vk, down);
  }
}

struct KeyName {
  uint8_t scan;
  const char* name;
  const char* extendedName;
};

// Searched linearly by scan code. A null name gives no plain name (the Windows and Application
// keys); a null extended name makes an extended key fall back to the plain name.
constexpr KeyName kNames[] = {
    {0x01, "Esc", nullptr},      {0x02, "1", nullptr},          {0x03, "2", nullptr},
    {0x04, "3", nullptr},        {0x05, "4", nullptr},          {0x06, "5", nullptr},
    {0x07, "6", nullptr},        {0x08, "7", nullptr},          {0x09, "8", nullptr},
    {0x0A, "9", nullptr},        {0x0B, "0", nullptr},          {0x0C, "-", nullptr},
    {0x0D, "=", nullptr},        {0x0E, "Backspace", nullptr},  {0x0F, "Tab", nullptr},
    {0x10, "Q", nullptr},        {0x11, "W", nullptr},          {0x12, "E", nullptr},
    {0x13, "R", nullptr},        {0x14, "T", nullptr},          {0x15, "Y", nullptr},
    {0x16, "U", nullptr},        {0x17, "I", nullptr},          {0x18, "O", nullptr},
    {0x19, "P", nullptr},        {0x1A, "[", nullptr},          {0x1B, "]", nullptr},
    {0x1C, "Enter", "Num Enter"}, {0x1D, "Ctrl", "Right Ctrl"}, {0x1E, "A", nullptr},
    {0x1F, "S", nullptr},        {0x20, "D", nullptr},          {0x21, "F", nullptr},
    {0x22, "G", nullptr},        {0x23, "H", nullptr},          {0x24, "J", nullptr},
    {0x25, "K", nullptr},        {0x26, "L", nullptr},          {0x27, ";", nullptr},
    {0x28, "'", nullptr},        {0x29, "`", nullptr},          {0x2A, "Shift", nullptr},
    {0x2B, "\\", nullptr},       {0x2C, "Z", nullptr},          {0x2D, "X", nullptr},
    {0x2E, "C", nullptr},        {0x2F, "V", nullptr},          {0x30, "B", nullptr},
    {0x31, "N", nullptr},        {0x32, "M", nullptr},          {0x33, ",", nullptr},
    {0x34, ".", nullptr},        {0x35, "/", "Num /"},          {0x36, "Right Shift", nullptr},
    {0x37, "Num *", "Prnt Scrn"}, {0x38, "Alt", "Right Alt"},   {0x39, "Space", nullptr},
    {0x3A, "Caps Lock", nullptr}, {0x3B, "F1", nullptr},        {0x3C, "F2", nullptr},
    {0x3D, "F3", nullptr},       {0x3E, "F4", nullptr},         {0x3F, "F5", nullptr},
    {0x40, "F6", nullptr},       {0x41, "F7", nullptr},         {0x42, "F8", nullptr},
    {0x43, "F9", nullptr},       {0x44, "F10", nullptr},        {0x45, "Pause", "Num Lock"},
    {0x46, "Scroll Lock", nullptr}, {0x47, "Num 7", "Home"},    {0x48, "Num 8", "Up"},
    {0x49, "Num 9", "Page Up"},  {0x4A, "Num -", nullptr},      {0x4B, "Num 4", "Left"},
    {0x4C, "Num 5", nullptr},    {0x4D, "Num 6", "Right"},      {0x4E, "Num +", nullptr},
    {0x4F, "Num 1", "End"},      {0x50, "Num 2", "Down"},       {0x51, "Num 3", "Page Down"},
    {0x52, "Num 0", "Insert"},   {0x53, "Num Del", "Delete"},   {0x56, "\\", nullptr},
    {0x57, "F11", nullptr},      {0x58, "F12", nullptr},        {0x5B, nullptr, "Left Windows"},
    {0x5C, nullptr, "Right Windows"}, {0x5D, nullptr, "Application"},
};

}  // namespace

namespace qvwin::detail {

// The generic code follows from the pair. Example: VK_RCONTROL 0xA3 has left 0xA2, (0xA2 - 0xA0) /
// 2 = 1, so VK_SHIFT + 1 = VK_CONTROL.
void SetAsyncKey(int vk, bool down) {
  auto& keys = AsyncKeys();
  keys[static_cast<size_t>(vk & 0xFF)].store(down);
  // The generic modifier follows its two sides.
  if (vk >= VK_LSHIFT && vk <= VK_RMENU) {
    const int left = vk & ~1;
    const int generic = VK_SHIFT + (left - VK_LSHIFT) / 2;
    keys[static_cast<size_t>(generic)].store(keys[static_cast<size_t>(left)].load() ||
                                             keys[static_cast<size_t>(left + 1)].load());
  }
}

bool AsyncKeyDown(int vk) { return AsyncKeys()[static_cast<size_t>(vk & 0xFF)].load(); }

// Updates the retrieving thread's key state from one retrieved message; mouse messages carry the
// button state in the MK_* flags of wParam's low word.
void NoteRetrievedMessage(const MSG& msg) {
  switch (msg.message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
      NoteKeyMessage(msg, true);
      NoteRetrievedPress(msg.hwnd);
      return;
    case WM_KEYUP:
    case WM_SYSKEYUP:
      NoteKeyMessage(msg, false);
      return;
    case WM_IME_STARTCOMPOSITION:
    case WM_IME_COMPOSITION:
    case WM_IME_ENDCOMPOSITION:
      NoteRetrievedCompositionMessage(msg);
      return;
    default:
      break;
  }
  // WM_MOUSEWHEEL lies outside that range but holds MK_* flags in the same low word.
  if (msg.message < WM_MOUSEFIRST || msg.message > WM_MBUTTONDBLCLK) {
    if (msg.message != WM_MOUSEWHEEL) return;
  }
  const WPARAM keys = msg.wParam & 0xFFFF;
  SetThreadKey(VK_LBUTTON, keys & MK_LBUTTON);
  SetThreadKey(VK_RBUTTON, keys & MK_RBUTTON);
  SetThreadKey(VK_MBUTTON, keys & MK_MBUTTON);
}

}  // namespace qvwin::detail

// The key is masked to its low byte, so 0x141 reads as 0x41; GetAsyncKeyState returns 0 for such
// values instead.
SHORT GetKeyState(int virtualKey) {
  const uint8_t key = tKeys[static_cast<size_t>(virtualKey & 0xFF)];
  return static_cast<SHORT>(((key & kDown) ? 0x8000 : 0) | ((key & kToggled) ? 1 : 0));
}

SHORT GetAsyncKeyState(int virtualKey) {
  if (virtualKey < 0 || virtualKey > 0xFF) return 0;
  return static_cast<SHORT>(qvwin::detail::AsyncKeyDown(virtualKey) ? 0x8000 : 0);
}

// Returns the characters copied, cut to size - 1: "Caps Lock" with size 5 gives "Caps" and 4. An
// unknown scan code or a missing name leaves an empty string and returns 0.
int GetKeyNameTextA(LONG lParam, LPSTR buffer, int size) {
  if (!buffer || size <= 0) return 0;
  buffer[0] = '\0';
  const int scan = (lParam >> 16) & 0xFF;
  const bool extended = (lParam >> 24) & 1;
  for (const KeyName& entry : kNames) {
    if (entry.scan != scan) continue;
    const char* name = extended && entry.extendedName ? entry.extendedName : entry.name;
    if (!name) return 0;
    const int length = std::min(static_cast<int>(std::strlen(name)), size - 1);
    std::memcpy(buffer, name, static_cast<size_t>(length));
    buffer[length] = '\0';
    return length;
  }
  return 0;
}

// No caret is kept, so both succeed without effect.
BOOL DestroyCaret() { return TRUE; }

BOOL HideCaret(HWND) { return TRUE; }

/*
 * Runs the script's steps on game timer 1, one step per firing. Start arms the timer for as many
 * firings as there are steps, and each firing runs the next step, passing over empty ones. The
 * input helpers send mouse, key and input-method messages to the window given at construction, so
 * steps normally call them.
 */
#include "demo/input_script.h"

#include "platform/test/input.h"
#include "platform/windows.h"

namespace demo {

// Kills timer 1 so it stops firing into this object once it is gone.
InputScript::~InputScript() { KillGameTimer(kTimer); }

void InputScript::Start(DWORD stepMs) {
  // With no steps no timer is set, and Finished is already true.
  if (!steps_.empty()) SetGameTimer(kTimer, stepMs, static_cast<DWORD>(steps_.size()));
}

bool InputScript::OnGameTimer(WORD, DWORD, DWORD, DWORD) {
  // The guard keeps any firing past the last step from reading beyond the list.
  if (next_ < steps_.size()) {
    const std::function<void()>& step = steps_[next_++];
    if (step) step();
  }
  return true;
}

void InputScript::Move(int x, int y) const { qvwin::test::InjectMouse(window_, WM_MOUSEMOVE, x, y); }

void InputScript::Click(int x, int y) const {
  // The move comes first so the press and release land on the point just reached.
  Move(x, y);
  qvwin::test::InjectMouse(window_, WM_LBUTTONDOWN, x, y);
  qvwin::test::InjectMouse(window_, WM_LBUTTONUP, x, y);
}

void InputScript::Key(int virtualKey) const {
  qvwin::test::InjectKey(window_, virtualKey, true);
  qvwin::test::InjectKey(window_, virtualKey, false);
}

void InputScript::Typed(int virtualKey, const char* utf8Character) const {
  qvwin::test::InjectKey(window_, virtualKey, true);
  // The character arrives between key down and key up, as a key typed through the input method
  // would.
  qvwin::test::InjectText(window_, utf8Character);
  qvwin::test::InjectKey(window_, virtualKey, false);
}

void InputScript::Compose(const char* utf8) const { qvwin::test::InjectComposition(window_, utf8); }

void InputScript::Commit(const char* utf8) const { qvwin::test::InjectText(window_, utf8); }

}  // namespace demo

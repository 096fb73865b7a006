// Input handed to the engine's main window step by step while the engine loop runs: one step per
// firing of a game timer, so that each step's messages are taken by the loop before the next.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/events/game_timer.h"
#include "platform/win32/kernel/types.h"

namespace demo {

// A scene of the demo driven by a script; the engine loop runs the scenes one after another.
class ScriptedScene {
 public:
  virtual ~ScriptedScene() = default;
  // True once the script has run to its end.
  virtual bool Finished() const = 0;
};

class InputScript : public NEngine::CGameTimer {
 public:
  explicit InputScript(HWND window) : window_(window) {}
  ~InputScript() override;

  // Steps run in the order added, all added before Start; an empty step only lets time pass.
  void Add(std::function<void()> step) { steps_.push_back(std::move(step)); }
  void Wait(int steps) {
    for (int i = 0; i < steps; ++i) Add(nullptr);
  }
  void Start(DWORD stepMs);
  bool Finished() const { return next_ >= steps_.size(); }

  // Messages as the display reports them, at client coordinates.
  void Move(int x, int y) const;
  void Click(int x, int y) const;
  void Key(int virtualKey) const;
  // A key whose character the open input method passes straight through.
  void Typed(int virtualKey, const char* utf8Character) const;
  // The input method's composition so far (UTF-8), or its committed text.
  void Compose(const char* utf8) const;
  void Commit(const char* utf8) const;

  bool OnGameTimer(WORD id, DWORD elapsed, DWORD fires, DWORD remaining) override;

 private:
  static constexpr WORD kTimer = 1;
  HWND window_;
  std::vector<std::function<void()>> steps_;
  size_t next_ = 0;
};

}  // namespace demo

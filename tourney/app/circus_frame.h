// The match hall's main frame: the engine object of the process, with the scene root and the
// stage.
#pragma once

#include <cstdint>

#include "engine/events/game_timer.h"
#include "engine/render/dx_engine.h"

namespace NEngine {
class CUIRoot;
}
class CCircusStage;

class CCircusFrame : public NEngine::CDxEngine, public NEngine::CGameTimer {
 public:
  static constexpr unsigned short kWidth = 1024;
  static constexpr unsigned short kHeight = 738;

  // The caption (the command line's, or "比赛大厅" when it gave none) and the client size; the
  // scene root and the engine's window.
  explicit CCircusFrame(const char* caption);
  // The stage, then the scene root, then the engine part.
  ~CCircusFrame() override;
  CCircusFrame(const CCircusFrame&) = delete;
  CCircusFrame& operator=(const CCircusFrame&) = delete;

  // The window's close command goes to the stage's close request.
  void OnCloseWindow() override;
  // The tray menu's about command: the match hall has no about box.
  void OnAboutBox() override;
  // The stage, the global views, the stage's screen and the lobby link's connect; the window shows
  // once that connect has started. On a failure (a lobby link that cannot start among them) the
  // engine is shut down and false returned.
  bool InitFrame();

  // What the command line gave the frame.
  void SetLinkValues(const char* faceSpec, uint16_t kindValue, uint16_t linkPort, uint32_t linkAddr);

  NEngine::CUIRoot* GetUIRoot() const { return m_pUIRoot; }
  CCircusStage* GetStage() const { return m_pCircusStage; }

 private:
  bool RunStartup();

  char m_szFaceSpec[260];
  uint16_t m_wKindValue;
  uint16_t m_wLinkPort;
  uint32_t m_dwLinkAddr;
  NEngine::CUIRoot* m_pUIRoot;
  CCircusStage* m_pCircusStage;
};

// The lobby's main frame: the engine object of the process, with the UI root and the hall view.
#pragma once

#include "engine/render/dx_engine.h"

namespace NEngine {
class CUIRoot;
}
class CHallViewItem;

class CGameFrame : public NEngine::CDxEngine {
 public:
  static constexpr unsigned short kWidth = 1024;
  static constexpr unsigned short kHeight = 738;
  static constexpr unsigned short kSmallHeight = 546;

  // Keeps the login caption (63 bytes and a zero), the window caption "QV游戏大厅_<n>" and the
  // client size: 1024 x 738, or 1024 x 546 on a screen narrower than 1024 or lower than 738.
  CGameFrame(int number, const char* loginCaption);
  // The hall view, then the UI root, then the engine part.
  ~CGameFrame() override;

  // When the dispatcher exists, its ConfirmExit decides; otherwise nothing happens.
  void OnCloseWindow() override;
  // Loads the module versions into the title bar's about box, centres it and shows it.
  void OnAboutBox() override;
  // Releases the global views, writes the played-games log and deletes the frame; exceptions are
  // swallowed.
  virtual void ShutdownFrame();
  // The start-up chain; false (after its message box and ShutdownEnginePtr) on any failure.
  virtual bool InitFrame();

  const char* GetLoginCaption() const { return m_szLoginCaption; }
  const BaseString& GetWindowCaption() const { return m_strTitle; }
  unsigned short GetClientWidth() const { return m_wWidth; }
  unsigned short GetClientHeight() const { return m_wHeight; }
  NEngine::CUIRoot* GetUIRoot() const { return m_pUIRoot; }
  CHallViewItem* GetHallView() const { return m_pHallView; }

 private:
  bool RunStartupChain();

  NEngine::CUIRoot* m_pUIRoot;
  CHallViewItem* m_pHallView;
  char m_szLoginCaption[64];
};

// The window caption of lobby number n: "%s_%d" of "QV游戏大厅" and n.
BaseString LobbyWindowCaption(int number);

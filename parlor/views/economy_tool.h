// The settings dialog: the window-mode check box and the account's options.
#pragma once

#include <cstdint>

#include "engine/core/container.h"
#include "engine/core/image.h"
#include "parlor/views/mission_sink.h"

class CEconomyTool : public NEngine::CDxContainer {
 public:
  CEconomyTool() = default;
  // Builds the hidden dialog; the mission sink is given before.
  void InitEconomyTool();
  // The window-mode check box (ticked in the small mode 2) and the dialog's position.
  void ApplyScreenMode(uint8_t mode);
  // The account's option file (volumes, check boxes, boss key, window mode) belongs to the hall's
  // option handling; nothing is read here yet, false.
  bool ApplyOption(const char* account, int flags);
  // 2 hides the dialog, any other value shows it (1 also centres it).
  void ShowEconomyTool(unsigned char type);
  // Stores the account's options in its option file; true.
  bool StoreOption(const char* account);
  bool IsWindowModeChecked() const { return m_bWindowMode; }

  // The title bar's sink, set before InitEconomyTool.
  IMissionSink* m_pMissionSink = nullptr;

 private:
  bool m_bWindowMode = false;
  NEngine::CDxImage m_imgBack;
  NEngine::CDxImage m_imgCheck;
};

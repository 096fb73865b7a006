// The player card.
#pragma once

#include "engine/core/container.h"
#include "engine/core/image.h"
#include "platform/win32/kernel/types.h"

class CUserPanel : public NEngine::CDxContainer {
 public:
  CUserPanel() = default;
  // Builds the card in the rectangle, hidden until the hall shows it.
  void InitUserPanel(const RECT& rect);

 private:
  NEngine::CDxImage m_imgBack;
};

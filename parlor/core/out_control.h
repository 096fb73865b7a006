// The leave-game dialog (first version: built hidden, shown and hidden on request).
#pragma once

#include <cstdint>

#include "engine/core/container.h"
#include "engine/core/image.h"

class COutControl : public NEngine::CDxContainer {
 public:
  COutControl() = default;
  void InitOutControl();
  // 1 shows the dialog, 2 hides it.
  void ShowOutControl(uint8_t mode);

 private:
  NEngine::CDxImage m_imgBack;
};

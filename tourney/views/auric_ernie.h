// The golden-egg draw's panel: shown when the awards come with a draw. Only the panel itself:
// the eggs, the hammer and the drawn prize are not built yet.
#pragma once

#include "engine/core/container.h"
#include "engine/core/image.h"
#include "engine/core/text.h"

class CAuricErnie : public NEngine::CDxContainer {
 public:
  CAuricErnie();
  ~CAuricErnie() override;
  CAuricErnie(const CAuricErnie&) = delete;
  CAuricErnie& operator=(const CAuricErnie&) = delete;

  void InitAuricErnie();
  void ShowAuricErnie(bool show);

 private:
  NEngine::CDxImage m_imgResult;
  NEngine::CDxText m_txtPrize;
};

// One player's line of the result log: the name and, at x 110, the score, both in the line's
// colour and in the log's font.
#pragma once

#include <cstdint>

#include "engine/elements/container.h"
#include "engine/visuals/text.h"
#include "platform/d3d9/d3dx9.h"

class CBalanceItem : public NEngine::CDxContainer {
 public:
  static constexpr float kScoreX = 110;

  CBalanceItem(const D3DXFONT_DESCA& font, const char* name, int32_t score, DWORD colour);
  ~CBalanceItem() override;
  CBalanceItem(const CBalanceItem&) = delete;
  CBalanceItem& operator=(const CBalanceItem&) = delete;

  NEngine::CDxText& GetNameText() { return m_txtName; }
  NEngine::CDxText& GetScoreText() { return m_txtScore; }

 private:
  NEngine::CDxText m_txtName;
  NEngine::CDxText m_txtScore;
};

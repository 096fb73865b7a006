// One visible line of the contestant list: rank, name and score (or "出局") over a background of
// three stacked cells, one each for the player's own line, a table mate's and anyone else's.
#pragma once

#include <cstdint>

#include "engine/elements/container.h"
#include "engine/visuals/image.h"
#include "engine/visuals/text.h"

class CItemConvene : public NEngine::CDxContainer {
 public:
  static constexpr DWORD kTextColour = 0xFF141414;
  static constexpr float kRankX = 18, kRankWidth = 24, kNameWidth = 90, kScoreWidth = 48;

  CItemConvene();
  ~CItemConvene() override;
  CItemConvene(const CItemConvene&) = delete;
  CItemConvene& operator=(const CItemConvene&) = delete;

  void InitItemConvene();
  // Shows cell state (0 own, 1 table mate, 2 other) of the background.
  void SetItemState(int32_t state);
  void SetItem(int32_t rank, const char* name, int32_t score, int32_t category, bool out);
  void ClearItem();

  int32_t GetIndex() const { return m_nIndex; }
  int32_t GetItemState() const { return m_nState; }
  NEngine::CDxText& GetRankText() { return m_txtRank; }
  NEngine::CDxText& GetNameText() { return m_txtName; }
  NEngine::CDxText& GetScoreText() { return m_txtScore; }
  NEngine::CDxImage& GetBackground() { return m_imgBackground; }

 private:
  void ShowTexts();

  int32_t m_nIndex;
  NEngine::CDxImage m_imgBackground;
  int32_t m_nState;
  NEngine::CDxText m_txtRank;
  NEngine::CDxText m_txtName;
  NEngine::CDxText m_txtScore;
};

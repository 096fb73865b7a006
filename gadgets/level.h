// A level badge: levels 1 to 80 as up to five stars, whole or half, in one of eight colour tiers
// (one tier per ten levels), centred in 95 pixels, with a tooltip "等级：%d" that follows the mouse.
#pragma once

#include "engine/elements/container.h"
#include "engine/visuals/text.h"
#include "engine/widgets/index_image.h"
#include "engine/widgets/nine_cut_image.h"

class CLevel : public NEngine::CDxContainer {
 public:
  static constexpr int kStarSlots = 5;
  static constexpr int kTiers = 8;
  static constexpr int kMaxLevel = 80;
  static constexpr float kSlotWidth = 19;

  CLevel();
  ~CLevel() override;
  // Member by member, the level included; a copy of a set-up badge has its own children.
  CLevel(const CLevel& other);
  CLevel& operator=(const CLevel& other);

  // Place and show, or hide, the tooltip; both true.
  bool OnMouseMoved(const NEngine::SMouseEvent& e) override;
  bool OnMouseLeave(const NEngine::SMouseEvent& e) override;

  // Adds the stars and the tooltip and loads the skin: the match hall's for true, the lobby's
  // for false.
  void Init(bool circus);
  // Shows a level; below 1 the badge stays hidden and the stored level unchanged, above 80 it
  // shows as 80 (the tooltip keeps the level given).
  void SetLevel(int level);

  int GetLevel() const { return m_nLevel; }
  NEngine::CIndexImage& GetHalfStar(int slot) { return m_HalfStars[slot]; }
  NEngine::CIndexImage& GetFullStar(int slot) { return m_FullStars[slot]; }
  NEngine::CDxContainer& GetTooltip() { return m_Tooltip; }
  NEngine::CDxText& GetTooltipText() { return m_TooltipText; }
  NEngine::CNineCutImage& GetTooltipBack() { return m_TooltipBack; }

 protected:
  // Full stars from slot 0 and, when odd is not 0, a half star in the next slot, all at the
  // tier's cell.
  void SetNum(int odd, int fullStars, int tier);

 private:
  void AddParts();

  int m_nLevel;
  NEngine::CIndexImage m_HalfStars[kStarSlots];
  NEngine::CIndexImage m_FullStars[kStarSlots];
  NEngine::CDxContainer m_Tooltip;
  NEngine::CDxText m_TooltipText;
  NEngine::CNineCutImage m_TooltipBack;
};

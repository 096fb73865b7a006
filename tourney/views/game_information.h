// The tip bubble under a match-hall panel: a random tip from tips.ini (the general tips, then
// those of the running game) in a bubble of three pictures stretched to the tip, changed every
// few seconds while its panel shows. tips.ini is read from the current folder when the bubble is
// made; the match hall never writes it.
#pragma once

#include <cstdint>

#include "engine/elements/container.h"
#include "engine/events/game_timer.h"
#include "engine/visuals/image.h"
#include "engine/visuals/text.h"

class CGameInformation : public NEngine::CDxContainer, public NEngine::CGameTimer {
 public:
  static constexpr WORD kTimerTip = 100;
  // Each tip's buffer: a tip keeps at most 259 bytes, cut on a character boundary.
  static constexpr size_t kTipSize = 260;
  // A file may promise any count: the tips read from each section stop here.
  static constexpr int32_t kMaxSectionTips = 500;
  // The seconds between tips when the file gives none, or a count no timer can run at.
  static constexpr int32_t kDefaultInterval = 5;
  static constexpr int32_t kMaxInterval = 3600;
  // Shown when the file is missing or holds no tips.
  static const char kNoTipsText[];

  // Reads tips.ini of the current folder.
  CGameInformation();
  ~CGameInformation() override;
  CGameInformation(const CGameInformation&) = delete;
  CGameInformation& operator=(const CGameInformation&) = delete;

  // The size of the panel the bubble stands under; adds the bubble's pictures and text.
  void InitGameInformation(int ownerWidth, int ownerHeight);
  // True shows a tip (keeping the one shown, if any) and changes it every interval; false
  // empties the text and stops the changes.
  void ShowGameInformation(bool show);
  // Timer 100: another random tip.
  bool OnGameTimer(WORD id, DWORD elapsed, DWORD fires, DWORD remaining) override;

  // Reads the tips again from that file (a missing one gives none).
  void LoadTips(const char* iniPath);
  // The bubble's width for a tip: 6 pixels a single-byte character, 12 a double-byte one.
  static int MeasureTip(const char* tip);

  int32_t GetTipCount() const { return m_nTipCount; }
  const char* GetTip(int32_t index) const;
  int32_t GetInterval() const { return m_nInterval; }
  NEngine::CDxText& GetText() { return m_txtTip; }
  NEngine::CDxImage& GetLeftCap() { return m_imgLeft; }
  NEngine::CDxImage& GetMiddle() { return m_imgMiddle; }
  NEngine::CDxImage& GetRightCap() { return m_imgRight; }

 private:
  void FreeTips();
  // Picks a tip, sizes the bubble to it and shows it.
  void ShowTip();

  char** m_ppTips;
  int32_t m_nTipCount;
  int32_t m_nOwnerWidth;
  int32_t m_nOwnerHeight;
  NEngine::CDxImage m_imgLeft;
  NEngine::CDxImage m_imgMiddle;
  NEngine::CDxImage m_imgRight;
  NEngine::CDxText m_txtTip;
  int32_t m_nInterval;
};

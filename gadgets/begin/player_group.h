// The panels of one player count in the match-start animation, and their own 4.5-second animation
// at 100 ms a frame: each panel slides in over 3 frames from 500 pixels to its side, rests 3.8 s
// and slides back out the way it came. Each panel sits at the layout item of its group and index.
//
// The group classes of each count (player_groups.h) hold the panels; this base lays them out and
// fills them, and refuses a player list of any other length than its own.
#pragma once

#include "engine/base/array_template.h"
#include "engine/visuals/cartoon.h"
#include "gadgets/begin/begin_anim_info.h"
#include "gadgets/begin/information.h"

typedef NEngine::CArrayTemplate<BeginAnimInfo, const BeginAnimInfo&, NEngine::CObjectAlloc> BeginAnimInfoArray;

class CPlayerGroup : public NEngine::CCartoonEx {
 public:
  // The side a panel comes in from and goes out to.
  enum Side { kLeft, kRight };
  struct PanelPlace {
    const char* id;
    Side side;
  };

  static constexpr int kMinPlayers = 2;
  static constexpr int kMaxPlayers = 8;
  static constexpr float kSlideDistance = 500;
  static constexpr int kFrameTime = 100;
  static constexpr int kSlideFrames = 3;
  static constexpr int kRestFrames = 38;
  // In, rest, out and one empty frame.
  static constexpr int kFrameCount = 2 * kSlideFrames + kRestFrames + 1;

  ~CPlayerGroup() override;

  // Adds each panel at its item's place, lays it out, and builds the group's animation.
  void LayoutGroup();
  // Fills panel k from player k. False, with nothing changed, unless the list has as many players
  // as the group has panels.
  bool FillGroup(const BeginAnimInfoArray& players);

  int GetPanelCount() const { return m_nCount; }
  CInformation& GetPanel(int index) { return m_pPanels[index]; }
  const PanelPlace& GetPlace(int index) const { return m_pPlaces[index]; }
  // The place off screen the panel slides from and to.
  SPoint OffPlace(int index, const SPoint& place) const;

 protected:
  // The panels and their places are the derived group's; both arrays hold count elements.
  CPlayerGroup(CInformation* panels, const PanelPlace* places, int count);

 private:
  CInformation* m_pPanels;
  const PanelPlace* m_pPlaces;
  int m_nCount;
};

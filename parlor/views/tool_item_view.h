// The tool strip: five tool buttons with their animations (CCartoonItem), the experience bar with
// "经验：%ld/%ld" and the unread-mail count on the mail button. Opening the award fires
// "SelectOPenAward".
#pragma once

#include <cstdint>

#include "engine/core/container.h"
#include "engine/core/event_args.h"
#include "engine/core/image.h"
#include "engine/core/text.h"
#include "gadgets/economy_cahe.h"
#include "parlor/views/tool_strip_places.h"

class EventOPenAward : public NEngine::CEventArgs {
 public:
  explicit EventOPenAward(int32_t pageKind = 0) : m_nPageKind(pageKind) { m_strTypeName = "EventOPenAward"; }
  int32_t m_nPageKind;  // 0 awards, 1 exchange, 2 face
};

// The strip's five tool buttons and which of them animates.
class CCartoonItem : public NEngine::CDxContainer {
 public:
  static constexpr int kButtons = 5;

  CCartoonItem();
  void InitCartoonItem();
  // Plays the animation of one button (0 to 4) and stops the others; nothing for another value.
  void ShowOnlyCartoon(int button);
  // Starts (flag not 0) or stops one button's animation.
  void SetCartoon(int button, bool play);
  bool IsPlaying(int button) const { return button >= 0 && button < kButtons && m_bPlaying[button]; }

 private:
  bool m_bPlaying[kButtons];
  NEngine::CDxImage m_imgButtons[kButtons];
};

class CToolItemView : public NEngine::CDxContainer {
 public:
  CToolItemView() = default;
  void InitToolItemView();
  void SetCartoonState(int button, uint8_t flag);
  // The experience bar's share and the text "经验：%ld/%ld" of the two values.
  void SetExperience(int32_t into, int32_t span);
  // 1 to 9 as one digit, 10 to 99 two digits, above 99 "..."; 0 or less shows nothing. A count
  // plays the mail button's animation.
  void SetEmailCount(int32_t count, uint8_t mode);
  // The user opens the level award.
  void OpenAward();

  const BaseString& GetExperienceText() const { return m_txtExperience.GetText(); }
  const BaseString& GetEmailCountText() const { return m_txtEmailCount.GetText(); }
  float GetExperienceShare() const { return m_fExperienceShare; }
  CCartoonItem& GetCartoonItem() { return m_CartoonItem; }
  // The economy ticker, where the hall plays the servers' notices.
  CEconomyCahe& GetTicker() { return m_Ticker; }

  static constexpr int kMailButton = tool_strip::kMailButton;

 private:
  CCartoonItem m_CartoonItem;
  NEngine::CDxImage m_imgBack;
  NEngine::CDxImage m_imgExperience;
  NEngine::CDxText m_txtExperience;
  NEngine::CDxText m_txtEmailCount;
  CEconomyCahe m_Ticker;
  float m_fExperienceShare = 0;
};

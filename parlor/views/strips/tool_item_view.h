// The tool strip along the bottom of the lobby window: the experience bar with "经验：%ld/%ld",
// the economy ticker, and three buttons drawn as cartoons: the bag, the mail box (with the
// number of unread mails) and the award. The cartoons tell the state of each window (hover,
// closed, open, new mail); clicks open and close the bag and the mail window, and the award
// button fires "SelectOPenAward".
#pragma once

#include <cstdint>
#include <memory>

#include "engine/elements/container.h"
#include "engine/events/event_args.h"
#include "engine/visuals/image.h"
#include "engine/visuals/text.h"
#include "engine/widgets/process_bar.h"
#include "gadgets/cartoon_manger.h"
#include "gadgets/economy_cahe.h"
#include "parlor/views/strips/cartoon_item.h"
#include "parlor/views/strips/take_award.h"
#include "parlor/views/strips/tool_strip_places.h"

class EventOPenAward : public NEngine::CEventArgs {
 public:
  explicit EventOPenAward(int32_t pageKind = 0) : m_nPageKind(pageKind) { m_strTypeName = "EventOPenAward"; }
  int32_t m_nPageKind;  // 0 awards, 1 exchange, 2 face
};

class CToolItemView : public NEngine::CDxContainer {
 public:
  enum Group { GROUP_BAG = 0, GROUP_MAIL = 1, GROUP_AWARD = 2, kGroups = 3 };
  // The cartoon ids: the bag's 110 to 113, the mail box's 114 to 118, the award's 120 and 121.
  enum : uint8_t { kBagBase = 110, kMailBase = 114, kAwardBase = 120 };
  // The mail group's resting slots.
  enum : int32_t { kMailRestNone = 0, kMailRestUnread = 3 };

  CToolItemView() = default;
  ~CToolItemView() override;
  CToolItemView(const CToolItemView&) = delete;
  CToolItemView& operator=(const CToolItemView&) = delete;

  void InitToolItemView();
  // Button 0 (bag) or 1 (mail): its window opened (flag not 0) or closed.
  void SetCartoonState(int button, uint8_t flag);
  // The bar's share and the text "经验：%ld/%ld" of the experience into the level and its span.
  void SetExperience(int32_t into, int32_t span);
  // The unread count on the mail button: kind 1 a mail arrived or was opened, 2 the mail list
  // arrived (the "newemail" animation), 0 (or a count of 0) none left unread.
  void SetEmailCount(uint32_t count, uint8_t kind);

  NEngine::TResult OnCartoonMouse(const NEngine::CEventArgs& args);
  NEngine::TResult OnCartoonClick(const NEngine::CEventArgs& args);

  CCartoonItem& GetGroup(Group group) { return *m_Groups[group]; }
  CCartoonManger& GetCartoons() { return m_Cartoons; }
  int32_t GetMailIndex() const { return m_nMailIndex; }
  const BaseString& GetExperienceText() const { return m_txtExperience.GetText(); }
  // The unread count the mail button shows; empty when it shows none.
  BaseString GetEmailCountText() const { return m_txtEmailCount._GetVisiable() ? m_txtEmailCount.GetText() : BaseString(); }
  NEngine::CDxText& GetEmailCount() { return m_txtEmailCount; }
  NEngine::CProcessBar& GetExperienceBar() { return m_ExperienceBar; }
  CTakeAward& GetAwardTip() { return m_AwardTip; }
  // The economy ticker, where the hall plays the servers' notices.
  CEconomyCahe& GetTicker() { return m_Ticker; }

 private:
  void ToggleBag();
  void ToggleMail();
  bool IsBagShown() const;
  bool IsMailShown() const;
  void Enable(uint8_t first, uint8_t last);

  int32_t m_nMailIndex = kMailRestNone;
  NEngine::CDxText m_txtExperience;
  NEngine::CDxImage m_imgStripBack;
  NEngine::CDxText m_txtEmailCount;
  NEngine::CProcessBar m_ExperienceBar;
  CEconomyCahe m_Ticker;
  std::unique_ptr<CCartoonItem> m_Groups[kGroups];
  CCartoonManger m_Cartoons;
  CTakeAward m_AwardTip;
};

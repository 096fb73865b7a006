/*
 * Builds the lobby's lower tool strip: a background, an experience bar with its text, a ticker,
 * the award tip, and three cartoon buttons (bag, mail, award) made from kButtonGroups in one
 * shared cartoon manager. Each cartoon's mouse-in, completion and mouse-leave go to
 * OnCartoonMouse, and its clicks go to OnCartoonClick. Both switch on the cartoon id, show a still
 * or play a slot, toggle the bag or mail window, and enable cartoon ids again. m_nMailIndex holds
 * the mail slot used for closed and open stills and is set by SetEmailCount. The windows'
 * visibility is read from the global unit each time, never stored.
 */
#include "parlor/views/strips/tool_item_view.h"

#include <cstdio>

#include "expand/email_dlg.h"
#include "expand/parcel_dlg.h"
#include "gadgets/cartoon_event.h"
#include "parlor/app/common/event_names.h"
#include "parlor/app/global_unit.h"
#include "parlor/views/view_support.h"
#include "platform/win32/kernel/crt.h"

namespace {

// One button of the strip: its cartoons' folder, slots and places.
struct ButtonGroup {
  const char* folder;
  const char* names[CCartoonItem::kSlots];
  uint8_t frames[CCartoonItem::kSlots];
  uint8_t baseId;
  SRect cartoon;  // x, y, width, height
  int total;
  SRect hit;  // x, y, width, height
};

// Each row gives a button's folder, its five slot names with frame counts (an empty name is no
// slot), its base cartoon id, the cartoon rectangle, the frame total and the hit rectangle.
const ButtonGroup kButtonGroups[CToolItemView::kGroups] = {
    {"QV\\system\\pack", {"hover", "estcue1", "estcue", "rescue", ""}, {4, 1, 2, 2, 0}, CToolItemView::kBagBase,
     SRect(654, 0, 68, 60), 8, SRect(666, 22, 39, 36)},
    {"QV\\system\\foot", {"hover", "cue2", "newemail", "hover2", "cue1"}, {3, 1, 4, 4, 1}, CToolItemView::kMailBase,
     SRect(715, 3, 62, 54), 4, SRect(734, 22, 39, 36)},
    {"QV\\system\\take", {"take1", "take2", "", "", ""}, {8, 1, 0, 0, 0}, CToolItemView::kAwardBase,
     SRect(590, 20, 62, 54), 8, SRect(590, 22, 39, 36)},
};

constexpr uint32_t kExperienceColour = 0xFF4C4C4C;
constexpr char kGuestOnly[] = "需注册后才能使用该功能！";
constexpr char kNoticeCaption[] = "提示";

}  // namespace

CToolItemView::~CToolItemView() { RemoveAllChild(); }

void CToolItemView::InitToolItemView() {
  AddChild(&m_imgStripBack);
  AddChild(&m_ExperienceBar);
  AddChild(&m_txtExperience);
  AddChild(&m_Ticker);
  AddChild(&m_AwardTip);
  LoadPictureInto(m_imgStripBack, "QV\\Common\\right_low.png");
  m_AwardTip.InitTakeAward();
  m_AwardTip._SetPos(SPoint(575, -35));
  m_AwardTip._SetVisiable(false);
  m_Ticker.InitEconomyCahe(false);
  for (const char* picture : {"QV\\Common\\sch_dw.png", "QV\\Common\\sch_md.png", "QV\\Common\\sch_up.png"}) {
    lobby_view::PreloadPicture(picture);
  }
  // The three bar pictures are preloaded just above and passed here by path; the bar is 798 wide
  // and fills horizontally.
  m_ExperienceBar.Create("QV\\Common\\sch_dw.png", "QV\\Common\\sch_md.png", SRect(0, 0, 798, 9), 798,
                         NEngine::PROCESS_HORIZONTAL, "QV\\Common\\sch_up.png");
  m_Cartoons.Init(this, SRect());
  // The groups are built before the manager's events are hooked, so the handlers always find all
  // three groups.
  for (int group = 0; group < kGroups; ++group) {
    const ButtonGroup& row = kButtonGroups[group];
    m_Groups[group] = std::make_unique<CCartoonItem>(&m_Cartoons, row.names, row.frames);
    m_Groups[group]->AddCartoons(row.folder, row.cartoon, row.baseId, row.total);
    m_Groups[group]->SetEvtRects(row.hit);
  }
  // One handler takes mouse-in, completion and mouse-leave and tells them apart by event name.
  const NEngine::TCallBack mouse(&CToolItemView::OnCartoonMouse, this);
  m_Cartoons.HookEvent(CCartoonEvent::EVENT_CARTOON_MOSIN, mouse);
  m_Cartoons.HookEvent(CCartoonEvent::EVEVT_CARTOON_COMPLETE, mouse);
  m_Cartoons.HookEvent(CCartoonEvent::EVENT_CARTOON_MOSLEAVE, mouse);
  m_Cartoons.HookEvent(CCartoonEvent::EVENT_CARTOON_LCLICK, NEngine::TCallBack(&CToolItemView::OnCartoonClick, this));
  for (auto& group : m_Groups) group->EnableSlots(0, CCartoonItem::kSlots - 1, true);
  // Starting looks: bag and mail show frame 3 of slot 0 and the award frame 1 of slot 0; the mail
  // counts as having nothing new until SetEmailCount says otherwise.
  GetGroup(GROUP_BAG).ShowStill(3, 0);
  GetGroup(GROUP_MAIL).ShowStill(3, 0);
  GetGroup(GROUP_AWARD).ShowStill(1, 0);
  m_nMailIndex = kMailRestNone;
  m_Ticker._SetPos(SPoint(3, 19));
  m_imgStripBack._SetPos(SPoint(0, 17));
  m_ExperienceBar.SetImgPos(SPoint(1, 4));
  m_ExperienceBar.SetBakPos(SPoint(0, 0));
  m_ExperienceBar.SetFrontPos(SPoint(0, 1));
  AddChild(&m_txtEmailCount);
  lobby_view::UseSongFont(m_txtEmailCount, tool_strip::kMailCountHeight, tool_strip::kMailCountColour);
  m_txtEmailCount._SetPos(SPoint(tool_strip::kMailCountLeft - 1, tool_strip::kMailCountTop));
  m_txtEmailCount._SetVisiable(false);
  lobby_view::UseSongFont(m_txtExperience, 12, kExperienceColour);
  m_txtExperience._SetPos(SPoint(0, 3));
  m_txtExperience._SetSize(SSize(300, 14));
  m_txtExperience._SetVisiable(true);
  _SetVisiable(true);
  _SetEnableMouse(true);
  _SetSize(SSize(tool_strip::kStripWidth, tool_strip::kStripHeight));
  const CLobbyConfig& config = g_GlobalUnit.m_Config;
  // The strip's height on screen comes from the configuration: one value for screen mode 2 and
  // another for the rest.
  _SetPos(SPoint(tool_strip::kStripLeft, g_GlobalUnit.m_cbScreenMode == 2 ? config.pstls_y : config.pstlb_y));
}

bool CToolItemView::IsBagShown() const {
  // Without the bag window the bag counts as hidden, and ToggleBag does nothing.
  return g_GlobalUnit.m_pParcelDlg && g_GlobalUnit.m_pParcelDlg->_GetVisiable();
}

bool CToolItemView::IsMailShown() const { return g_GlobalUnit.m_pEmailDlg && g_GlobalUnit.m_pEmailDlg->_GetVisiable(); }

void CToolItemView::ToggleBag() {
  // The toggle passes the current screen mode to the window.
  if (g_GlobalUnit.m_pParcelDlg) g_GlobalUnit.m_pParcelDlg->ShowParcelDlg(!IsBagShown(), g_GlobalUnit.m_cbScreenMode);
}

void CToolItemView::ToggleMail() {
  if (g_GlobalUnit.m_pEmailDlg) g_GlobalUnit.m_pEmailDlg->ShowEmailDlg(!IsMailShown(), g_GlobalUnit.m_cbScreenMode);
}

void CToolItemView::Enable(uint8_t first, uint8_t last) {
  // Takes cartoon ids, not slots, both ends inclusive; the counter is wider than uint8_t, so a
  // last of 255 still ends the loop.
  for (unsigned id = first; id <= last; ++id) m_Cartoons.SetEnable(static_cast<unsigned short>(id), true);
}

// A nonzero flag shows the open look: frame 1 of slot 2 for the bag, or frame 2 of the current
// mail slot. Zero restores the closed look and enables the button's ids again; other buttons are
// ignored.
void CToolItemView::SetCartoonState(int button, uint8_t flag) {
  if (button == GROUP_BAG) {
    if (flag) {
      GetGroup(GROUP_BAG).ShowStill(1, 2);
    } else {
      Enable(110, 113);
      GetGroup(GROUP_BAG).ShowStill(3, 0);
    }
  } else if (button == GROUP_MAIL) {
    if (flag) {
      GetGroup(GROUP_MAIL).ShowStill(2, m_nMailIndex);
    } else {
      Enable(114, 118);
      GetGroup(GROUP_MAIL).ShowStill(3, m_nMailIndex);
    }
  }
}

void CToolItemView::SetExperience(int32_t into, int32_t span) {
  m_ExperienceBar.ReSetIt();
  // Negative values are clamped to 0 for the bar only; the text prints them as given. Example:
  // into 30 and span 120 show 30/120.
  m_ExperienceBar.StepIt(static_cast<unsigned long>(span < 0 ? 0 : span), static_cast<unsigned long>(into < 0 ? 0 : into));
  char text[64];
  // "%ld" takes 32-bit values, as on the players' systems.
  _snprintf(text, sizeof text - 1, "经验：%ld/%ld", into, span);
  // _snprintf leaves no terminator when it truncates, so the last byte is set by hand.
  text[sizeof text - 1] = '\0';
  m_txtExperience.SetText(text);
  // Right-aligned: whatever its width, the text ends 30 pixels left of the strip's right edge.
  m_txtExperience._SetX(tool_strip::kStripWidth - m_txtExperience.GetWidth() - 30);
}

void CToolItemView::SetEmailCount(uint32_t count, uint8_t kind) {
  char text[16];
  if (count > 0) {
    // The number fits the button up to two digits; kind 2 writes it in full from 100 on too.
    const bool many = count >= 100;
    if (many && kind != 2) {
      std::snprintf(text, sizeof text, "...");
    } else {
      std::snprintf(text, sizeof text, "%u", count);
    }
    // Example: 7 stands at the one-digit place and 42 at the two-digit place; 150 stands at the
    // many place, as "..." for kinds other than 2 and in full for kind 2.
    const int left = many ? tool_strip::kMailCountManyLeft
                          : (count >= 10 ? tool_strip::kMailCountTwoDigitsLeft : tool_strip::kMailCountLeft);
    m_txtEmailCount.SetText(text);
    m_txtEmailCount._SetPos(SPoint(static_cast<float>(left), tool_strip::kMailCountTop));
  } else {
    // No mail forces kind 0 whatever was asked, which hides the number.
    kind = 0;
  }
  CCartoonItem& mail = GetGroup(GROUP_MAIL);
  // Kinds 0 and 1 pick a still by the mail window: frame 0 of slot 1 or 4 while it is open, frame
  // 3 of slot 0 or 3 while it is closed. Kind 2 plays slot 2. Each kind then enables its ids
  // again.
  switch (kind) {
    case 0:
      m_nMailIndex = kMailRestNone;
      m_txtEmailCount._SetVisiable(false);
      if (IsMailShown()) {
        mail.ShowStill(0, 1);
      } else {
        mail.ShowStill(3, 0);
      }
      Enable(114, 115);
      break;
    case 1:
      m_nMailIndex = kMailRestUnread;
      m_txtEmailCount._SetVisiable(true);
      if (IsMailShown()) {
        mail.ShowStill(0, 4);
      } else {
        mail.ShowStill(3, 3);
      }
      Enable(117, 118);
      break;
    case 2:
      m_nMailIndex = kMailRestUnread;
      m_txtEmailCount._SetVisiable(true);
      mail.ShowOnlyCartoon(2);
      Enable(114, 118);
      break;
    // Other kinds change neither the look nor m_nMailIndex; only the number's text and place were
    // updated above.
    default:
      break;
  }
}

NEngine::TResult CToolItemView::OnCartoonMouse(const NEngine::CEventArgs& args) {
  // Events that are not cartoon events are ignored but still reported as handled.
  const auto* event = dynamic_cast<const CCartoonEvent*>(&args);
  if (!event) return NEngine::TR_HANDLED;
  const BaseString& name = args.GetEventName();
  const bool in = name == CCartoonEvent::EVENT_CARTOON_MOSIN;
  const bool complete = name == CCartoonEvent::EVEVT_CARTOON_COMPLETE;
  const bool leave = name == CCartoonEvent::EVENT_CARTOON_MOSLEAVE;
  const bool bagShown = IsBagShown();
  const bool mailShown = IsMailShown();
  CCartoonItem& bag = GetGroup(GROUP_BAG);
  CCartoonItem& mail = GetGroup(GROUP_MAIL);
  CCartoonItem& award = GetGroup(GROUP_AWARD);
  switch (event->m_wCartoonID) {
    // While the bag is closed, 110 and 112 play the bag's slot 0 on mouse-in and go back to the
    // closed still when it ends.
    case 110:
    case 112:
      if (in && !bagShown) bag.ShowOnlyCartoon(0);
      if (complete && !bagShown) {
        bag.ShowStill(3, 0);
        Enable(110, 110);
      }
      break;
    // 113 acts only on completion: it restores the open or closed bag look and enables 110 to 113
    // again.
    case 113:
      if (!complete) break;
      if (bagShown) {
        bag.ShowStill(1, 2);
      } else {
        bag.ShowStill(3, 0);
      }
      Enable(110, 113);
      break;
    // While the mail window is closed, 114 and 117 play on mouse-in, hold frame 2 on completion
    // and show frame 3 on leaving, from slot 0 and slot 3 respectively.
    case 114:
      if (mailShown) break;
      if (in) mail.ShowOnlyCartoon(0);
      if (complete) mail.ShowStill(2, 0);
      if (leave) mail.ShowStill(3, 0);
      break;
    // The completion of 115 shows frame 0 of slot 1, toggles the mail window and enables 114 and
    // 115 again.
    case 115:
      if (!complete) break;
      mail.ShowStill(0, 1);
      ToggleMail();
      Enable(114, 115);
      break;
    case 116:
      if (!complete) break;
      if (!mailShown) {
        mail.ShowStill(3, 3);
      } else {
        // With the window open, the unread look is frame 0 of slot 4.
        mail.ShowStill(0, 4);
      }
      break;
    case 117:
      if (mailShown) break;
      if (in) mail.ShowOnlyCartoon(3);
      if (complete) mail.ShowStill(2, 3);
      if (leave) mail.ShowStill(3, 3);
      break;
    case 118:
      // The completion of 118 toggles the mail window whatever its state, after showing the unread
      // open still.
      if (in && !mailShown) mail.ShowOnlyCartoon(3);
      if (complete) {
        mail.ShowStill(0, 4);
        ToggleMail();
        Enable(117, 118);
      }
      break;
    // Mouse-in on 120 plays the award's slot 0; completion or leaving shows frame 0 of slot 0.
    case 120:
      if (in) {
        award.ShowOnlyCartoon(0);
      } else {
        award.ShowStill(0, 0);
      }
      Enable(120, 120);
      break;
    default:
      break;
  }
  return NEngine::TR_HANDLED;
}

NEngine::TResult CToolItemView::OnCartoonClick(const NEngine::CEventArgs& args) {
  const auto* event = dynamic_cast<const CCartoonEvent*>(&args);
  if (!event) return NEngine::TR_HANDLED;
  CCartoonItem& bag = GetGroup(GROUP_BAG);
  CCartoonItem& mail = GetGroup(GROUP_MAIL);
  const unsigned short id = event->m_wCartoonID;
  if (id >= 110 && id <= 113) {
    // Read before ToggleBag, which flips the window, so the branch below follows the state the
    // click started from.
    const bool wasShown = IsBagShown();
    ToggleBag();
    if (wasShown) {
      bag.ShowStill(3, 0);
      Enable(110, 110);
    } else {
      bag.ShowStill(0, 1);
      bag.ShowStill(1, 2);
      Enable(112, 112);
    }
  } else if (id == 114) {
    // Guests get a notice instead of the mail animation.
    if (g_GlobalUnit.m_UserData.cbGuest) {
      g_GlobalUnit.ShowMessageBox(kGuestOnly, kNoticeCaption, 2, -1);
    } else {
      mail.ShowOnlyCartoon(1);  // its completion opens the mail
    }
  } else if (id == 115) {
    // When 115 closes an open window, frame 2 of slot 0 is shown first; opening leaves the look as
    // it is.
    if (IsMailShown()) mail.ShowStill(2, 0);
    ToggleMail();
  } else if (id == 117) {
    mail.ShowOnlyCartoon(4);  // its completion opens the mail
  } else if (id == 118) {
    if (IsMailShown()) {
      mail.ShowStill(3, 3);
      Enable(117, 117);
    }
    ToggleMail();
  } else if (id == 120 || id == 121) {
    // Ids 120 and 121 show frame 0 of the award's slot 1, ask for the award window through
    // EventOPenAward(0) and hide the award tip.
    GetGroup(GROUP_AWARD).ShowStill(0, 1);
    Enable(120, 121);
    FireEvent(lobby_events::SelectOPenAward, EventOPenAward(0));
    m_AwardTip._SetVisiable(false);
  }
  return NEngine::TR_HANDLED;
}

/*
 * Builds the tool strip: a row of five button pictures with per-button animation flags, the
 * experience bar with its text, the unread-mail count and the economy ticker. InitToolItemView
 * must run once before any setter, because it loads the pictures whose sizes the setters read.
 */
#include "parlor/views/tool_item_view.h"

#include <cstdio>

#include "parlor/app/common/event_names.h"
#include "parlor/views/view_support.h"
#include "platform/win32/kernel/crt.h"

namespace {

constexpr float kButtonPitch = tool_strip::kButtonPitch;
constexpr float kExperienceWidth = 160;

}  // namespace

CCartoonItem::CCartoonItem() {
  for (bool& playing : m_bPlaying) playing = false;
}

void CCartoonItem::InitCartoonItem() {
  for (int i = 0; i < kButtons; ++i) {
    char picture[48];
    // The button pictures are numbered from 0, "tool0.png" to "tool4.png", and the buffer easily
    // holds each name.
    std::snprintf(picture, sizeof picture, "QV\\tool\\tool%d.png", i);
    LoadPictureInto(m_imgButtons[i], picture);
    // The buttons sit 48 pixels apart, so button 4 starts at x = 192.
    m_imgButtons[i]._SetPos(SPoint(kButtonPitch * static_cast<float>(i), 0));
    AddChild(&m_imgButtons[i]);
  }
}

void CCartoonItem::ShowOnlyCartoon(int button) {
  if (button < 0 || button >= kButtons) return;
  // Turns exactly one button on and every other button off.
  for (int i = 0; i < kButtons; ++i) SetCartoon(i, i == button);
}

void CCartoonItem::SetCartoon(int button, bool play) {
  if (button < 0 || button >= kButtons) return;
  m_bPlaying[button] = play;
  // A playing button blinks between full and half opacity on the strip's tick; the still look
  // is full opacity.
  m_imgButtons[button]._SetAlpha(play ? 0xC0 : 0xFF);
}

void CToolItemView::InitToolItemView() {
  LoadPictureInto(m_imgBack, "QV\\tool\\back.png");
  AddChild(&m_imgBack);
  m_CartoonItem.InitCartoonItem();
  m_CartoonItem._SetPos(SPoint(10, 4));
  AddChild(&m_CartoonItem);
  LoadPictureInto(m_imgExperience, "QV\\tool\\exper.png");
  m_imgExperience._SetPos(SPoint(260, 14));
  // The bar starts at zero width and keeps the picture's own height; SetExperience widens it.
  m_imgExperience._SetSize(SSize(0, m_imgExperience._GetHeight()));
  AddChild(&m_imgExperience);
  lobby_view::AddSongText(*this, m_txtExperience, SPoint(270, 14), 0xFFFFFFFF);
  AddChild(&m_Ticker);
  m_Ticker.InitEconomyCahe(false);
  m_Ticker._SetPos(SPoint(3, 19));
  lobby_view::UseSongFont(m_txtEmailCount, tool_strip::kMailCountHeight, tool_strip::kMailCountColour);
  m_txtEmailCount._SetPos(SPoint(tool_strip::kMailCountLeft, 0));
  AddChild(&m_txtEmailCount);
  // The strip takes the size of its back picture.
  _SetSize(m_imgBack._GetSize());
}

void CToolItemView::SetCartoonState(int button, uint8_t flag) { m_CartoonItem.SetCartoon(button, flag != 0); }

void CToolItemView::SetExperience(int32_t into, int32_t span) {
  char text[64];
  // "%ld" takes 32-bit values, as on the players' systems.
  _snprintf(text, sizeof text - 1, "经验：%ld/%ld", into, span);
  // _snprintf leaves no terminator when it truncates, so the last byte is forced to zero.
  text[sizeof text - 1] = '\0';
  m_txtExperience.SetText(text);
  // For example, 30 of 120 gives 0.25 and a 40-pixel bar. Any into at or above span fills the bar
  // to 160, and a span or into of zero or less empties it.
  m_fExperienceShare = span > 0 && into > 0 ? (into >= span ? 1.0f : static_cast<float>(into) / static_cast<float>(span)) : 0;
  m_imgExperience._SetSize(SSize(kExperienceWidth * m_fExperienceShare, m_imgExperience._GetHeight()));
}

void CToolItemView::SetEmailCount(int32_t count, uint8_t) {
  // Clearing the count leaves the mail button's animation as it was.
  if (count <= 0) {
    m_txtEmailCount.SetText("");
    return;
  }
  char text[8];
  // For example, 100 or more shows "..." and 42 shows "42"; the mode argument is ignored.
  if (count > 99) {
    std::snprintf(text, sizeof text, "...");
  } else {
    std::snprintf(text, sizeof text, "%d", count);
  }
  m_txtEmailCount.SetText(text);
  m_CartoonItem.SetCartoon(kMailButton, true);
}

// The event carries page kind 0.
void CToolItemView::OpenAward() { FireEvent(lobby_events::SelectOPenAward, EventOPenAward()); }

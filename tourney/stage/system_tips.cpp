/*
 * Builds the system notice strip once and then drives it. InitSystemTips lays it out hidden,
 * SetTipsText fills and shows it, and repeated SetTipsAlpha calls fade the text until a low alpha
 * hides the strip.
 */
#include "tourney/stage/system_tips.h"

#include <cstring>

void CSystemTips::InitSystemTips() {
  m_imgBack.LoadResource("circus\\TipsBack.png");
  m_imgBack._SetPos(SPoint(0, 0));
  AddChild(&m_imgBack);
  // Read-only: the strip takes no mouse and no focus, so nothing is ever typed into it.
  m_txtTips.EditCreate(true, true, false, -1, false);
  D3DXFONT_DESCA font = {};
  font.Height = 28;
  font.Weight = 700;
  std::strncpy(font.FaceName, "宋体", sizeof font.FaceName - 1);
  m_txtTips.SetFontBase(font);
  m_txtTips.SetLineSpace(12);
  m_txtTips._SetSize(SSize(520, 300));
  m_txtTips.SetColor(kTextColour);
  m_txtTips._SetEnableMouse(false);
  m_txtTips._SetPos(SPoint(100, 7));
  AddChild(&m_txtTips);
  _SetSize(m_imgBack._GetSize());
  _SetVisiable(false);
}

void CSystemTips::SetTipsText(const char* text) {
  m_txtTips.SetContent(text ? text : "");
  // The background is sized to the text's current width plus 7, so a 300-wide text gives a
  // 307-wide background.
  m_imgBack._SetWidth(m_txtTips.GetWidth() + 7);
  _SetVisiable(true);
}

void CSystemTips::SetTipsAlpha(unsigned alpha) {
  if (alpha > 20) {
    // The alpha goes into the top byte and the yellow's low 24 bits are kept, so alpha 128 gives
    // 0x80FCF900.
    m_txtTips.SetColor(static_cast<DWORD>(alpha) << 24 | (kTextColour & 0x00FFFFFF));
    return;
  }
  // At 20 or below the strip hides. The colour goes back to opaque yellow, so the next SetTipsText
  // starts fully visible.
  _SetVisiable(false);
  m_txtTips.SetColor(kTextColour);
}

/*
 * Shows a server notice in bold text over a background that grows to the text's height, and fades
 * it through FadeTips, which hides the strip once alpha drops to 20 or less.
 */
#include "parlor/views/panels/system_tips.h"

#include <cstring>

#include "expand/picture_loading.h"

void CSystemTips::InitSystemTips() {
  LoadPictureInto(m_imgBack, "QV\\system\\TipsBack.png");
  m_imgBack._SetPos(SPoint(0, 0));
  AddChild(&m_imgBack);
  m_editText.EditCreate(true, true, false, -1, false);
  D3DXFONT_DESCA font = {};
  font.Height = 28;
  font.Weight = 700;
  std::strncpy(font.FaceName, "宋体", sizeof font.FaceName - 1);
  m_editText.SetFontBase(font);
  m_editText.SetLineSpace(12);
  m_editText._SetSize(SSize(650, 300));
  m_editText.SetColor(kTextColour);
  m_editText._SetEnableMouse(false);
  m_editText._SetPos(SPoint(100, 7));
  AddChild(&m_editText);
  _SetSize(m_imgBack._GetSize());
  _SetVisiable(false);
}

void CSystemTips::ShowTips(const char* text) {
  m_editText.SetContent(text ? text : "");
  // The extra 7 matches the text's top offset of 7.
  m_imgBack._SetSize(SSize(m_imgBack._GetWidth(), m_editText.GetTextHeight() + 7));
  _SetVisiable(true);
}

void CSystemTips::FadeTips(uint8_t alpha) {
  if (alpha > 20) {
    // Example: alpha 128 keeps the colour's low 24 bits and gives 0x80FCF900.
    m_editText.SetColor(static_cast<DWORD>(alpha) << 24 | (kTextColour & 0x00FFFFFF));
    return;
  }
  _SetVisiable(false);
  m_editText.SetColor(kTextColour);
}

/*
 * Builds the notice strip hidden; ShowTips sets its text and shows it, and the hall's fade steps
 * call FadeTips until it hides.
 */
#include "parlor/core/system_tips.h"

#include "expand/picture_loading.h"

void CSystemTips::InitSystemTips() {
  LoadPictureInto(m_imgBack, "QV\\system\\TipsBack.png");
  m_imgBack._SetPos(SPoint(0, 0));
  AddChild(&m_imgBack);
  m_editText.EditCreate(true, true, false, -1, false);
  m_editText.SetFont(28, BaseString("宋体"));
  m_editText.SetColor(kTextColour);
  m_editText._SetPos(SPoint(100, 7));
  m_editText._SetSize(SSize(650, 300));
  m_editText._SetEnableMouse(false);
  AddChild(&m_editText);
  _SetSize(m_imgBack._GetSize());
  _SetVisiable(false);
}

void CSystemTips::ShowTips(const char* text) {
  m_editText.SetContent(text ? text : "");
  // A text 56 high makes the background 63 high; its width stays.
  m_imgBack._SetSize(SSize(m_imgBack._GetWidth(), m_editText._GetHeight() + 7));
  _SetVisiable(true);
}

void CSystemTips::FadeTips(int32_t alpha) {
  if (alpha > 20) {
    // Alpha 128 gives 0x80FCF900: only the top byte changes.
    m_editText.SetColor(static_cast<DWORD>(alpha & 0xFF) << 24 | (kTextColour & 0x00FFFFFF));
    return;
  }
  _SetVisiable(false);
  m_editText.SetColor(kTextColour);
}

/*
 * Places and sizes the card from a RECT, then lays a background picture over it.
 */
#include "parlor/views/user_panel.h"

#include "parlor/views/view_support.h"

void CUserPanel::InitUserPanel(const RECT& rect) {
  _SetPos(SPoint(static_cast<float>(rect.left), static_cast<float>(rect.top)));
  _SetSize(SSize(static_cast<float>(rect.right - rect.left), static_cast<float>(rect.bottom - rect.top)));
  LoadPictureInto(m_imgBack, "QV\\userinfo\\panel.png");
  // Runs after _SetSize, so the background takes the card's full size.
  m_imgBack._SetSize(_GetSize());
  AddChild(&m_imgBack);
  _SetVisiable(false);
}

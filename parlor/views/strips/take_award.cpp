/*
 * Sets up a tip picture with a close button at (66, 1) and sizes the container to the picture.
 * Closing only hides the tip, so it can be shown again without being rebuilt.
 */
#include "parlor/views/strips/take_award.h"

#include "parlor/app/common/event_names.h"
#include "parlor/views/view_support.h"

CTakeAward::~CTakeAward() { RemoveAllChild(); }

void CTakeAward::InitTakeAward() {
  LoadPictureInto(m_imgPicture, "QV\\system\\take\\takeTips.png");
  AddChild(&m_imgPicture);
  lobby_view::InitButton(m_btnClose, "QV\\system\\take\\takeClose.png", 3);
  m_btnClose._SetPos(SPoint(66, 1));
  m_btnClose.HookEvent(lobby_events::EVT_LCLICK, NEngine::TCallBack(&CTakeAward::OnClose, this));
  AddChild(&m_btnClose);
  _SetSize(m_imgPicture._GetSize());
}

NEngine::TResult CTakeAward::OnClose(const NEngine::CEventArgs&) {
  _SetVisiable(false);
  return NEngine::TR_HANDLED;
}

/*
 * Builds the exit window from a back picture and a leave button at a fixed spot, sized to the back
 * and hidden. Bit 1 decides whether it is shown centred or hidden, and a leave click hides it and
 * shuts the engine down.
 */
#include "parlor/views/exit_extend.h"

#include "engine/core/dx_engine.h"
#include "parlor/app/common/event_names.h"
#include "parlor/views/view_support.h"

void CExitExtend::InitExitExtend() {
  LoadPictureInto(m_imgBack, "QV\\exitwnd\\ground.png");
  AddChild(&m_imgBack);
  LoadPictureInto(m_imgLeave, "QV\\exitwnd\\insure.png");
  m_imgLeave._SetPos(SPoint(kLeaveX, kLeaveY));
  m_imgLeave._SetEnableMouse(true);
  m_imgLeave.HookEvent(lobby_events::EVT_LCLICK, NEngine::TCallBack(&CExitExtend::OnLeave, this));
  AddChild(&m_imgLeave);
  _SetSize(m_imgBack._GetSize());
  _SetEnableMouse(true);
  _SetVisiable(false);
}

void CExitExtend::ShowExitExtend(unsigned char flags) {
  if (!(flags & 1)) {
    _SetVisiable(false);
    return;
  }
  lobby_view::CenterInRender(*this, 110);
  _SetVisiable(true);
}

NEngine::TResult CExitExtend::OnLeave(const NEngine::CEventArgs&) {
  _SetVisiable(false);
  // With no engine instance, the window is still hidden and the click still counts as handled.
  if (NEngine::CDxEngine* engine = NEngine::CDxEngine::SingletonPtr()) engine->ShutdownEnginePtr();
  return NEngine::TR_HANDLED;
}

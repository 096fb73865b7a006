// Default bodies of the hall's operations that belong to other topics (the game tree, the login
// and connections, the hall messages, the channel and the local link). Each is weak: the topic's
// own file replaces it at link time. Until then the hall builds, hooks and runs with these: an
// event is left unhandled, a sink reports success, and the hall connection's close shows the
// disconnected notice.
#include "parlor/core/circus_event.h"
#include "parlor/core/hall_view_item.h"

#define QV_HALL_DEFAULT __attribute__((weak))

namespace {

NEngine::TResult Unhandled() { return NEngine::TR_UNHANDLED; }

}  // namespace

QV_HALL_DEFAULT bool CHallViewItem::InsertGameKind(const tagGameKind*) { return true; }
QV_HALL_DEFAULT bool CHallViewItem::InsertGameItem(const tagGameItem*) { return true; }
QV_HALL_DEFAULT bool CHallViewItem::InsertGameRoom(const tagGameRoom*) { return true; }
QV_HALL_DEFAULT bool CHallViewItem::SetGameOnline(const tagGameItem*) { return true; }
QV_HALL_DEFAULT bool CHallViewItem::SetRoomOnline(const tagGameRoom*) { return true; }
QV_HALL_DEFAULT bool CHallViewItem::InsertCircusKind(const tagCircusKind*) { return true; }
QV_HALL_DEFAULT bool CHallViewItem::OnPipeData(DWORD, const void*, int) { return true; }
QV_HALL_DEFAULT LONG CHallViewItem::OnLinkClose(NEngine::CExpandSocket*) { return 0; }
QV_HALL_DEFAULT bool CHallViewItem::OnLinkAccept(NEngine::CExpandSocket*) { return true; }

QV_HALL_DEFAULT bool CHallViewItem::ConnectLogin(const unsigned char*, bool) { return false; }
QV_HALL_DEFAULT NEngine::TResult CHallViewItem::OnHallClose(const NEngine::CEventArgs&) {
  m_imgNoticeGround._SetVisiable(true);
  m_txtNotice._SetVisiable(true);
  m_btnNotice._SetVisiable(true);
  return NEngine::TR_HANDLED;
}

#define QV_HALL_DEFAULT_HANDLER(name) \
  QV_HALL_DEFAULT NEngine::TResult CHallViewItem::name(const NEngine::CEventArgs&) { return Unhandled(); }
QV_HALL_DEFAULT_HANDLER(OnTreeItemClick)
QV_HALL_DEFAULT_HANDLER(OnPhraseClick)
QV_HALL_DEFAULT_HANDLER(OnPhraseButton)
QV_HALL_DEFAULT_HANDLER(OnKindSelect)
QV_HALL_DEFAULT_HANDLER(OnTopGameClick)
QV_HALL_DEFAULT_HANDLER(OnFaceClick)
QV_HALL_DEFAULT_HANDLER(SendChat)
QV_HALL_DEFAULT_HANDLER(OnTopGameHover)
QV_HALL_DEFAULT_HANDLER(OnTopGameLeave)
QV_HALL_DEFAULT_HANDLER(OnSignCircusCheck)
QV_HALL_DEFAULT_HANDLER(OnUseProp)
QV_HALL_DEFAULT_HANDLER(OnUserItem)
QV_HALL_DEFAULT_HANDLER(OnOpenEmail)
QV_HALL_DEFAULT_HANDLER(OnSendEmail)
QV_HALL_DEFAULT_HANDLER(OnGetEmailList)
QV_HALL_DEFAULT_HANDLER(OnBuyAndoversell)
QV_HALL_DEFAULT_HANDLER(OnListExit)
QV_HALL_DEFAULT_HANDLER(OnReloginButton)
QV_HALL_DEFAULT_HANDLER(OnUserRegedit)
QV_HALL_DEFAULT_HANDLER(OnRegisterButton)
QV_HALL_DEFAULT_HANDLER(OpenIndexPage)
QV_HALL_DEFAULT_HANDLER(OnOpenExchangePage)
QV_HALL_DEFAULT NEngine::TResult CHallViewItem::OnCloseCircus(const CircusEvent&) { return Unhandled(); }

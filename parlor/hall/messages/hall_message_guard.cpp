/*
 * Guards the hall replies: kHallMessages maps each reply name to its CHallViewItem handler and the
 * number of the error box it shows. BindHallMessages stores the hall socket and hooks every table
 * name with a CHallGuardSlot. When a reply arrives, Invoke passes the socket event to the handler
 * and turns any JSON type error or std::exception into a debug-log line and an error box,
 * returning TR_HANDLED so the lobby keeps running.
 */
#include "parlor/hall/messages/hall_message_guard.h"

#include <cstdio>
#include <exception>
#include <typeinfo>

#include <json/value.h>

#include "engine/net/json_text.h"
#include "parlor/hall/hall_view_item.h"
#include "platform/win32/kernel/crt.h"
#include "platform/win32/user/dialogs/msgbox.h"

namespace {

constexpr int32_t kRuntime = static_cast<int32_t>(HallGuard::kRuntime);

// The replies whose handlers carry no guard of their own are guarded here as well, with the
// runtime box of their neighbours: one wrongly typed value must not end the lobby.
const tagHallMessageEntry kHallMessages[] = {
    {"CircusKindList", &CHallViewItem::OnCircusKindList, 212},
    {"groupListResult", &CHallViewItem::OnGroupListResult, 200},
    {"groupListUpdate", &CHallViewItem::OnGroupListUpdate, 201},
    {"groupListFresh", &CHallViewItem::OnGroupListFresh, 203},
    {"resultMatchInfo", &CHallViewItem::OnResultMatchInfo, 229},
    {"GlobalDicResult", &CHallViewItem::OnGlobalDicResult, 202},
    {"signUpList", &CHallViewItem::OnSignUpList, 211},
    {"enterForInfo", &CHallViewItem::OnEnterForInfo, 207},
    {"startGame", &CHallViewItem::OnStartGame, 205},
    {"updataUserInfo", &CHallViewItem::OnUpdataUserInfo, 206},
    {"timeFresh", &CHallViewItem::OnTimeFresh, 209},
    {"sendMsg", &CHallViewItem::OnSendMsg, 208},
    {"usePropResult", &CHallViewItem::OnUsePropResult, 210},
    {"mailListResult", &CHallViewItem::OnMailListResult, kRuntime},
    {"openMailResult", &CHallViewItem::OnOpenMailResult, kRuntime},
    {"getPropMailOK", &CHallViewItem::OnGetPropMailOK, kRuntime},
    {"deleteMailOK", &CHallViewItem::OnDeleteMailOK, kRuntime},
    {"sendMailOK", &CHallViewItem::OnSendMailOK, kRuntime},
    {"buyPanlInfo", &CHallViewItem::OnBuyPanlInfo, kRuntime},
    {"sellPanlInfo", &CHallViewItem::OnSellPanlInfo, kRuntime},
    {"fastJoinResult", &CHallViewItem::OnFastJoinResult, kRuntime},
};

// The name is capped at 64 characters and the reason at 400, so the 37 fixed characters bring the
// line to at most 501 and it fits the 512-byte buffer.
void LogDropped(const char* name, const char* why) {
  char line[512];
  std::snprintf(line, sizeof line, "CHallViewItem: message \"%.64s\" dropped: %.400s\r\n", name, why);
  OutputDebugStringA(line);
}

}  // namespace

// The count is taken from the array size, so a new table entry is counted without further change;
// a null count pointer is skipped.
const tagHallMessageEntry* HallMessageTable(size_t* count) {
  if (count) *count = sizeof kHallMessages / sizeof kHallMessages[0];
  return kHallMessages;
}

// The runtime box shows the exception's own text; every other box shows the fixed network-data
// message with its box number.
void ShowHallGuardBox(int32_t box, const char* what) {
  if (box == kRuntime) {
    MessageBoxA(nullptr, what ? what : "", "错误", MB_OK);
    return;
  }
  char text[128];
  std::snprintf(text, sizeof text, "    网络数据错误，请重新登录错误编号（Error:#%d）", box);
  MessageBoxA(nullptr, text, "错误", MB_OK);
}

NEngine::TResult CHallGuardSlot::Invoke(const NEngine::CEventArgs& args) const {
  const char* name = m_Entry.pszName;
  try {
    const NEngine::SocketEvent* event = dynamic_cast<const NEngine::SocketEvent*>(&args);
    // Arguments that are not a socket event reach no handler and show no box.
    if (!event) return NEngine::TR_UNHANDLED;
    return (m_pHall->*m_Entry.pfnHandler)(*event);
  } catch (const Json::LogicError& error) {
    // The JSON library's own box comes first, as it does for every failed type check.
    NEngine::ShowJsonTypeError(name, error.what(), __FILE__, __LINE__);
    LogDropped(name, error.what());
    ShowHallGuardBox(m_Entry.nBox, error.what());
  } catch (const std::exception& error) {
    LogDropped(name, error.what());
    ShowHallGuardBox(m_Entry.nBox, error.what());
  }
  return NEngine::TR_HANDLED;
}

// Two slots are equal when they serve the same hall object with the same handler; the name and box
// number are not compared.
bool CHallGuardSlot::IsEqual(const NEngine::CSlotFunctorBase& other) const {
  if (typeid(other) != typeid(*this)) return false;
  const CHallGuardSlot& same = static_cast<const CHallGuardSlot&>(other);
  return same.m_pHall == m_pHall && same.m_Entry.pfnHandler == m_Entry.pfnHandler;
}

// A null socket is refused before anything is stored. The socket is stored before hooking, so
// handlers that call back to the server find it set.
bool CHallViewItem::BindHallMessages(NEngine::CExpandSocket* hallSocket) {
  if (!hallSocket) return false;
  m_MessageViews.pHallSocket = hallSocket;
  size_t count = 0;
  const tagHallMessageEntry* table = HallMessageTable(&count);
  for (size_t i = 0; i < count; ++i) {
    hallSocket->HookEvent(table[i].pszName, NEngine::CEventSet::TCallBack(new CHallGuardSlot(this, table[i])));
  }
  return true;
}

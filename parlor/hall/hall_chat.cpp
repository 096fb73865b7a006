// The hall's chat line, quick phrases and money display. A chat line goes to the open room as
// a 144-byte chat record; lines come at most one a second and quick phrases one every five
// seconds, on the engine's millisecond clock.
#include <cstring>

#include "parlor/rooms/attemper.h"
#include "parlor/app/global_unit.h"
#include "parlor/hall/hall_view_item.h"
#include "parlor/rooms/room_view_item.h"
#include "gadgets/user_status.h"
#include "platform/win32/kernel/time.h"

namespace {

// Gaps are compared with the elapsed milliseconds, so a line exactly 1000 ms after the last one
// still counts as too fast.
constexpr uint32_t kChatGapMs = 1000;
constexpr uint32_t kPhraseGapMs = 5000;
constexpr uint32_t kTooFastColor = 0xFFE60A05;
constexpr uint16_t kChatMainCode = 2;
constexpr uint16_t kChatSubCode = 200;

#pragma pack(push, 1)
// Packed to one byte so the layout is exactly the 144 bytes sent: 16 bytes of header and 128 of
// text.
struct tagChatRecord {
  uint16_t wTableID;    // 0xFFFF when not seated
  uint16_t wLength;     // of the text, in bytes
  uint32_t dwColor;
  int32_t lSenderID;
  int32_t lTargetID;    // -1: everybody
  char szText[128];
};
#pragma pack(pop)
static_assert(sizeof(tagChatRecord) == 144, "the chat record is 144 bytes");

}  // namespace

bool CHallViewItem::SendChatRecord(const char* text, uint32_t& lastTime, uint32_t minimumGap) {
  const uint32_t last = lastTime;
  const uint32_t now = timeGetTime();
  // The time is stored before the check, so a rejected attempt restarts the wait: with a 1000 ms
  // gap and a line sent at 0, tries at 800 and 1600 ms are both refused. The unsigned subtraction
  // still gives the right gap when the clock wraps.
  lastTime = now;
  if (now - last <= minimumGap) {
    m_UserInfoView.ClearChat(2);
    m_UserInfoView.InsertNotice("系统提示", "你说的太快啦!", kTooFastColor);
    return false;
  }
  // Callers have checked that a room is open and that the text is shorter than 128 bytes, so the
  // zeroed record keeps a terminating zero after the copy.
  CRoomViewItem* room = m_pAttemper->m_pRoomView;
  tagChatRecord record = {};
  const size_t length = std::strlen(text);
  record.wTableID = room->GetOwnTable();
  record.wLength = static_cast<uint16_t>(length);
  record.dwColor = 0xFF000000;
  record.lSenderID = g_GlobalUnit.m_UserData.nUid;
  record.lTargetID = -1;
  std::memcpy(record.szText, text, length);
  room->SendData(kChatMainCode, kChatSubCode, &record, sizeof record);
  return true;
}

NEngine::TResult CHallViewItem::SendChat(const NEngine::CEventArgs&) {
  const char* text = m_UserInfoView.GetChatInput().GetContext();
  // strnlen stops at 128, so a longer input reads as 128 and is dropped below.
  const size_t length = text ? strnlen(text, sizeof(tagChatRecord::szText)) : 0;
  if (length == 0 || length >= sizeof(tagChatRecord::szText) || !m_pAttemper->m_pRoomView ||
      g_GlobalUnit.m_UserData.nUid == 0) {
    return NEngine::TR_HANDLED;
  }
  // The input is cleared whether or not the line went out.
  SendChatRecord(text, m_UserInfoView.m_dwLastChat, kChatGapMs);
  m_UserInfoView.ClearChat(2);
  return NEngine::TR_HANDLED;
}

NEngine::TResult CHallViewItem::OnPhraseClick(const NEngine::CEventArgs& args) {
  // The list closes and the input clears before any check, so a rejected phrase still does both.
  m_PhraseList.Visiable(false);
  m_UserInfoView.ClearChat(2);
  const auto* event = dynamic_cast<const NEngine::ListEvent*>(&args);
  const char* text = event ? m_PhraseList.GetContent(event->m_wRow) : nullptr;
  if (!m_pAttemper->m_pRoomView || g_GlobalUnit.m_UserData.nUid == 0 || !text || !*text) return NEngine::TR_HANDLED;
  // Phrases are the lobby's own texts; one longer than a chat line is not sent.
  if (strnlen(text, sizeof(tagChatRecord::szText)) >= sizeof(tagChatRecord::szText)) return NEngine::TR_HANDLED;
  SendChatRecord(text, m_UserInfoView.m_dwLastPhrase, kPhraseGapMs);
  return NEngine::TR_HANDLED;
}

NEngine::TResult CHallViewItem::OnPhraseButton(const NEngine::CEventArgs&) {
  if (m_PhraseList._GetVisiable()) {
    m_PhraseList.Visiable(false);
  } else {
    m_PhraseList.Visiable(true);
    m_PhraseList.UpdateList(SPoint(18, m_btnPhrase._GetY() - 2), 126);
  }
  return NEngine::TR_HANDLED;
}

bool CHallViewItem::UpdateMoney(int32_t money, int32_t secondMoney, CHallViewItem*) {
  tagLoginUser& user = g_GlobalUnit.m_UserData;
  // A uid of -1 leaves every figure untouched.
  if (user.nUid == -1) return false;
  user.nMoney = money;
  if (IUnknownEx* list = m_UserInfoView.m_pUserList) {
    auto* sink = static_cast<IUserInfoSink*>(list->QueryInterface(IID_IUserInfoSink, kInterfaceVersion));
    if (sink) sink->ModifyItem(static_cast<uint32_t>(user.nUid), money);
  }
  m_numMoney.ShowNumber(money);
  // A negative second amount leaves the stored and shown second money as they are.
  if (secondMoney >= 0) {
    user.nQVGold = secondMoney;
    m_numQVGold.ShowNumber(secondMoney);
  }
  return true;
}

#include "parlor/views/user_info_view.h"

#include <string>

#include "parlor/app/hall_log.h"
#include "parlor/views/view_support.h"

namespace {

constexpr float kChatWidth = 260;
constexpr float kUserListWidth = 184, kUserListHeight = 136, kUserRowHeight = 20;
// The user list's own interface, {94C85E96-E0A6-4556-960C-358FC61A362A}.
constexpr GUID kUserInfoSinkId = {0x94C85E96, 0xE0A6, 0x4556, {0x96, 0x0C, 0x35, 0x8F, 0xC6, 0x1A, 0x36, 0x2A}};

}  // namespace

BaseString ComposeChatLine(const char* caption, const char* text, size_t limit) {
  std::string line = std::string("[") + caption + "]:" + text;
  if (line.size() <= limit) return BaseString(line.c_str());
  // Walk whole characters: a GBK lead byte (0x81-0xFE) takes the next byte with it.
  size_t end = 0;
  while (end < line.size()) {
    const size_t width = static_cast<unsigned char>(line[end]) >= 0x81 && end + 1 < line.size() ? 2 : 1;
    if (end + width > limit) break;
    end += width;
  }
  return BaseString(line.substr(0, end).c_str());
}

CUserInfoView::CUserInfoView(const char* programFolder)
    : m_Filter(programFolder ? programFolder : hall_log::ProgramFolder().c_str()) {}

void CUserInfoView::InitUserInfoView() {
  m_ChatOutput.CreateRich(SRect(0, 0, kChatWidth, 509), nullptr, 4, 2);
  m_ChatOutput.ModifyFont(12, 0, 400, 0, 0, 0, "宋体", 0xFF000000);
  AddChild(&m_ChatOutput);
  m_ChatInput.EditCreate(SRect(0, 515, kChatWidth, 22), nullptr, nullptr, 0, nullptr);
  AddChild(&m_ChatInput);
  // The room's users, above the chat; hidden in the hall.
  m_UserList.Initialize(SRect(0, 0, kUserListWidth, kUserListHeight), kUserRowHeight, nullptr);
  m_UserList._SetVisiable(false);
  AddChild(&m_UserList);
  m_pUserList = &m_UserList;
  _SetEnableMouse(true);
  m_Filter.LoadFilter();
}

void CUserInfoView::ApplyScreenMode(uint8_t screenMode) {
  if (screenMode & 1) m_ChatOutput._SetHeight(509);
  if (screenMode & 2) m_ChatOutput._SetHeight(362);
}

void* CUserInfoView::QueryInterface(const GUID& id, DWORD version) {
  if (SameInterfaceId(id, IID_IUserChatSink) && InterfaceVersionAccepted(version)) {
    return static_cast<IUserChatSink*>(this);
  }
  // Whatever else is asked, the user list is asked for its own interface.
  return m_pUserList ? m_pUserList->QueryInterface(kUserInfoSinkId, kInterfaceVersion) : nullptr;
}

bool CUserInfoView::ResetUserChat(uint8_t flags) {
  if (flags & 1) m_ChatOutput.RevertRich();
  if (flags & 2) m_ChatInput.OnClearText();
  return true;
}

bool CUserInfoView::AppendUserChat(const char* caption, const char* text, uint32_t colour) {
  if (!caption || !text || !*text) return false;
  // The line is data: it goes in as text, never as a format.
  m_ChatOutput.InsertText(ComposeChatLine(caption, m_Filter.FilterText(text), kChatLineLimit).c_str(), colour);
  m_ChatOutput.UpdateView(0);
  return true;
}

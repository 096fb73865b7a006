#include "parlor/views/panels/user_info_view.h"

#include <cstring>
#include <string>

#include "parlor/app/common/bounded_text.h"
#include "parlor/app/global_unit.h"
#include "parlor/app/hall_log.h"
#include "parlor/rooms/user_manager.h"
#include "parlor/views/panels/user_panel.h"
#include "parlor/views/view_support.h"

namespace {

constexpr uint32_t kChatColour = 0xFF141414;
const char kInputHighlight[] = "QV\\Common\\TISel.png";
const char kInputCaret[] = "QV\\Common\\CTBlack.png";
const char kWhiteGround[] = "QV\\Common\\BKWhite.png";
// The output's top; in the small screen mode it ends above the input.
constexpr float kOutputTop = 160, kOutputHeight = 320, kInputGap = 8;
constexpr float kInputY[2] = {509, 362};

// The user list's columns: the nickname and the money the hall keeps up to date (column 1).
tagColumnBlock UserColumns() {
  tagColumnBlock block = {};
  block.wCount = 2;
  block.entries[0].cbKind = kColumnText;
  block.entries[0].item.wWidth = 110;
  std::memcpy(block.entries[0].item.szName, "昵称", sizeof "昵称");
  block.entries[1].cbKind = kColumnText;
  block.entries[1].item.wWidth = 80;
  std::memcpy(block.entries[1].item.szName, "财富", sizeof "财富");
  return block;
}

}  // namespace

BaseString CutChatLine(const char* line, size_t limit) {
  const size_t length = std::strlen(line);
  return BaseString(std::string(line, parlor::CharacterBoundary(line, length, limit)).c_str());
}

CUserInfoView::CUserInfoView(const char* programFolder)
    : m_Filter(programFolder ? programFolder : hall_log::ProgramFolder().c_str()) {}

void CUserInfoView::InitUserInfoView() {
  AddChild(&m_UserList);
  AddChild(&m_ChatInput);
  AddChild(&m_ChatOutput);
  for (const char* picture : {kInputHighlight, kInputCaret, kWhiteGround}) lobby_view::PreloadPicture(picture);
  m_ChatOutput.CreateRich(SRect(16, kOutputTop, 188, kOutputHeight), kWhiteGround, 2.0f, 0.0f);
  m_ChatInput.EditCreate(SRect(0, 0, 126, 16), kInputHighlight, kInputCaret, kWhiteGround, 4, nullptr);
  m_ChatInput.RimInteval(1.0f);
  m_ChatInput.ContextHue(kChatColour, 60);
  m_ChatOutput.ModifyFont(12, 0, 400, 0, 0, 0, "宋体", kChatColour);
  m_UserList.SetExcursion(0, 1);
  m_UserList.Initialize(SRect(3, 0, 192, 400), 20, g_GlobalUnit.m_pTipControl);
  const tagColumnBlock columns = UserColumns();
  m_UserList.Initialize(&columns);
  m_pUserList = &m_UserList;
  m_Filter.LoadFilter();
  ApplyScreenMode(g_GlobalUnit.m_cbScreenMode);
  m_UserList.HookEvent(RichREvent::RichEvent, NEngine::TCallBack(&CUserInfoView::OnUserRow, this));
  _SetVisiable(false);
  // The user rows take clicks through the view: a view ignoring the mouse would stop them.
  _SetEnableMouse(true);
}

void CUserInfoView::ApplyScreenMode(uint8_t screenMode) {
  if (screenMode != 1 && screenMode != 2) return;
  m_UserList.UpdateVision(screenMode);
  const float inputY = kInputY[screenMode - 1];
  m_ChatInput._SetPos(SPoint(8, inputY));
  // The output keeps its height while it fits above the input, so no line runs under it.
  const float room = inputY - kInputGap - kOutputTop;
  m_ChatOutput._SetHeight(room < kOutputHeight ? room : kOutputHeight);
}

void* CUserInfoView::QueryInterface(const GUID& id, DWORD version) {
  if (SameInterfaceId(id, IID_IUserChatSink) && InterfaceVersionAccepted(version)) {
    return static_cast<IUserChatSink*>(this);
  }
  // Whatever else is asked, the user list is asked for its own interface.
  return m_pUserList ? m_pUserList->QueryInterface(IID_IUserInfoSink, kInterfaceVersion) : nullptr;
}

bool CUserInfoView::ClearChat(uint8_t flags) {
  if (flags & 1) m_ChatOutput.RevertRich();
  if (flags & 2) m_ChatInput.OnClearText();
  return true;
}

bool CUserInfoView::InsertNotice(const char* sender, const char* text, uint32_t colour) {
  if (!sender || !text || !*text) return false;
  // Sender and text are data: they go in as text, never as a format.
  ShowLine((std::string("[") + sender + "]:" + text).c_str(), colour);
  return true;
}

bool CUserInfoView::InsertChat(const char* sender, const char* receiver, const char* text) {
  if (!sender || !*sender) return false;
  std::string line = std::string("[") + sender + "]";
  if (receiver) line += std::string("对[") + receiver + "]";
  line += std::string("说:") + (text ? text : "");
  ShowLine(line.c_str(), m_ChatOutput.GetTextColor());
  return true;
}

void CUserInfoView::ShowLine(const char* line, uint32_t colour) {
  // The whole line is filtered before it is cut, so a listed word at the cut is masked too.
  const BaseString shown = CutChatLine(m_Filter.FilterText(line), kChatLineLimit);
  m_ChatOutput.InsertText(shown.c_str(), colour);
  m_ChatOutput.UpdateView(0);
}

NEngine::TResult CUserInfoView::OnUserRow(const NEngine::CEventArgs& args) {
  const auto* row = dynamic_cast<const RichREvent*>(&args);
  CUserPanel* card = m_pUserPanel ? m_pUserPanel : g_GlobalUnit.m_pUserPanel;
  if (!row || !m_pUserManager || !card) return NEngine::TR_UNHANDLED;
  IUserStatus* user = m_pUserManager->FindUserByID(static_cast<int32_t>(row->m_dwKey));
  if (!user) return NEngine::TR_UNHANDLED;
  card->ShowUserCard(user->GetUserData());
  return NEngine::TR_HANDLED;
}

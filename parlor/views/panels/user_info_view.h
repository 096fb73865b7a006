// The chat view of a room: the room's user list above the chat output and the chat input (whose
// "EDIT_ENTER" the hall hooks). Every line it shows goes through the chat word filter. It answers
// IID_IUserChatSink itself and hands every other interface request to its user list, asking it
// for the user list's own interface. A user row's "RichEvent" shows that user's player card.
#pragma once

#include <cstdint>

#include "engine/elements/container.h"
#include "engine/events/event_args.h"
#include "engine/widgets/edit.h"
#include "engine/widgets/rich_edit.h"
#include "gadgets/rich_box.h"
#include "parlor/hall/op_filter.h"
#include "parlor/views/panels/user_chat_sink.h"

class CUserPanel;
class IUserManager;

class CUserInfoView : public NEngine::CDxContainer, public IUserChatSink {
 public:
  // The longest line the output shows, in bytes.
  static constexpr size_t kChatLineLimit = 135;

  // programFolder: where the word filter reads data\subtle.enc; null: the running program's folder.
  explicit CUserInfoView(const char* programFolder = nullptr);
  // Builds the view, loads the word filter and hides the view.
  void InitUserInfoView();
  // Mode 1 (normal) puts the input at (8, 509), mode 2 (small) at (8, 362); the user list shows
  // the rows of the mode. Other values change nothing.
  void ApplyScreenMode(uint8_t screenMode);

  bool IsValid() override { return true; }
  bool Release() override { return true; }  // owned by the hall, never released through the sink
  void* QueryInterface(const GUID& id, DWORD version) override;
  bool ClearChat(uint8_t flags) override;
  bool InsertNotice(const char* sender, const char* text, uint32_t colour) override;
  bool InsertChat(const char* sender, const char* receiver, const char* text) override;

  // A user row's "RichEvent": the user's player card, when the room's users are known.
  NEngine::TResult OnUserRow(const NEngine::CEventArgs& args);
  // The card the rows show; the global one unless a test gives its own.
  void SetUserPanel(CUserPanel* panel) { m_pUserPanel = panel; }

  // The user list, which answers the other interfaces; null until built.
  IUnknownEx* m_pUserList = nullptr;
  // Times of the last chat line and the last quick phrase (millisecond counts).
  uint32_t m_dwLastChat = 0;
  uint32_t m_dwLastPhrase = 0;
  // The open room's users, set by the room view when it opens; null outside a room.
  IUserManager* m_pUserManager = nullptr;

  NEngine::CRichEdit& GetChatOutput() { return m_ChatOutput; }
  NEngine::CEdit& GetChatInput() { return m_ChatInput; }
  CRichBox& GetUserList() { return m_UserList; }

 private:
  // Filters the line, cuts it to the limit and appends it in the colour.
  void ShowLine(const char* line, uint32_t colour);

  NEngine::CEdit m_ChatInput;
  CRichBox m_UserList;
  NEngine::CRichEdit m_ChatOutput;
  COPFilter m_Filter;
  CUserPanel* m_pUserPanel = nullptr;
};

// The line cut to `limit` bytes at a character boundary of GBK text.
BaseString CutChatLine(const char* line, size_t limit);

// The chat view: the chat output, the input edit (whose "EDIT_ENTER" the hall hooks) and the
// user list, asking it for the user list's own interface. It answers IID_IUserChatSink itself and hands every other interface request to its
// user list, asking it for the user list's own interface.
#pragma once

#include <cstdint>

#include "engine/core/container.h"
#include "engine/widgets/edit.h"
#include "engine/widgets/rich_edit.h"
#include "gadgets/rich_box.h"
#include "parlor/hall/op_filter.h"
#include "parlor/views/user_chat_sink.h"

class CUserInfoView : public NEngine::CDxContainer, public IUserChatSink {
 public:
  static constexpr size_t kChatLineLimit = 135;

  // programFolder: where the word filter reads data\subtle.enc; null: the running program's folder.
  explicit CUserInfoView(const char* programFolder = nullptr);
  // Builds the view and loads the word filter.
  void InitUserInfoView();
  // Bit 1: the chat output is 509 high; bit 2: 362.
  void ApplyScreenMode(uint8_t screenMode);

  bool IsValid() override { return true; }
  bool Release() override { return true; }  // owned by the hall, never released through the sink
  void* QueryInterface(const GUID& id, DWORD version) override;
  bool ResetUserChat(uint8_t flags) override;
  // Every listed word of the text shows as two asterisks (see COPFilter).
  bool AppendUserChat(const char* caption, const char* text, uint32_t colour) override;

  // The user list, which answers the other interfaces; null until the hall gives one.
  IUnknownEx* m_pUserList = nullptr;
  // Times of the last chat line and the last quick phrase (millisecond counts).
  uint32_t m_dwLastChat = 0;
  uint32_t m_dwLastPhrase = 0;
  // The room's user manager, set by the room view.
  void* m_pUserManager = nullptr;

  NEngine::CRichEdit& GetChatOutput() { return m_ChatOutput; }
  NEngine::CEdit& GetChatInput() { return m_ChatInput; }
  CRichBox& GetUserList() { return m_UserList; }

 private:
  NEngine::CRichEdit m_ChatOutput;
  NEngine::CEdit m_ChatInput;
  CRichBox m_UserList;
  COPFilter m_Filter;
};

// "[caption]:text" cut to `limit` bytes at a character boundary of GBK text.
BaseString ComposeChatLine(const char* caption, const char* text, size_t limit);

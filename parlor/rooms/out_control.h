// The leave-game dialog: a small modal window with six buttons (agree, refuse, cancel, request to
// leave, confirm, force quit), a title and a body. It is one of the global dialogs; the open room
// hooks its buttons. Its flags: 1 the player may leave (cancel, force and request shown), 2 a
// request of another player is asked (agree and refuse shown), 4 the request was refused (confirm
// shown), 8 the request button disabled.
#pragma once

#include <cstdint>
#include <string>

#include "engine/elements/container.h"
#include "engine/events/event_args.h"
#include "engine/visuals/image.h"
#include "engine/visuals/text.h"
#include "engine/widgets/button.h"

class COutControl : public NEngine::CDxContainer {
 public:
  // While this many requests were made, the request button is disabled.
  static constexpr uint16_t kMaxRequests = 2;

  COutControl();
  ~COutControl() override = default;
  COutControl(const COutControl&) = delete;
  COutControl& operator=(const COutControl&) = delete;

  void InitOutControl();
  void LayoutOutControl();
  // 1 shows the dialog centred in the render area (110 to the right); 2 hides it. True.
  bool ShowOutControl(uint8_t mode);
  // Hides the request button and shows the text as the body; false for an empty text.
  bool SetOutText(const char* text);
  // Shows the buttons and texts of the flags. A player's request (neither flag 1 nor flag 4)
  // names the player: `requester` is the argument of the question, an empty name when null.
  bool ConfigureOutControl(uint8_t flags, const char* requester = nullptr);

  // The cancel button: hides the dialog.
  NEngine::TResult OnCancel(const NEngine::CEventArgs& args);

  uint16_t m_wRequestCount = 0;
  // 255 until set; the confirm button acts only in mode 2.
  uint8_t m_cbMode = 255;

  NEngine::CButton& GetAgree() { return m_btnAgree; }
  NEngine::CButton& GetRefuse() { return m_btnRefuse; }
  NEngine::CButton& GetCancel() { return m_btnCancel; }
  NEngine::CButton& GetRequest() { return m_btnRequest; }
  NEngine::CButton& GetConfirm() { return m_btnConfirm; }
  NEngine::CButton& GetForce() { return m_btnForce; }
  NEngine::CDxImage& GetBackground() { return m_imgBack; }
  const BaseString& GetTitle() const { return m_txtTitle.GetText(); }
  const BaseString& GetBody() const { return m_txtBody.GetText(); }

 private:
  NEngine::CButton m_btnAgree;
  NEngine::CButton m_btnRefuse;
  NEngine::CButton m_btnCancel;
  NEngine::CButton m_btnRequest;
  NEngine::CButton m_btnConfirm;
  NEngine::CButton m_btnForce;
  NEngine::CDxImage m_imgBack;
  NEngine::CDxText m_txtBody;
  NEngine::CDxText m_txtTitle;
};

// "【%s】请求退出游戏,是否同意?" with the name put in as text (never read as a format); an empty
// name when null.
std::string LeaveRequestQuestion(const char* requester);

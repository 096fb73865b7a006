// The economy ticker's popup: the last kMaxLines notices given, one line each, in a scrolled list
// over a background picture, with a vertical scroll bar that the mouse wheel drives while it shows.
#pragma once

#include "engine/elements/container.h"
#include "engine/events/event_args.h"
#include "engine/visuals/image.h"
#include "engine/widgets/rich_edit.h"
#include "engine/widgets/scroll_item.h"

class CMessageTips : public NEngine::CDxContainer {
 public:
  // Lines listed at most; the oldest go first.
  static constexpr int kMaxLines = 100;

  CMessageTips();
  ~CMessageTips() override;
  CMessageTips(const CMessageTips&) = delete;
  CMessageTips& operator=(const CMessageTips&) = delete;

  // Passes the wheel to the scroll bar while it is shown; true.
  bool OnMouseWheeled(const NEngine::SMouseEvent& e) override;

  // Builds the popup from the skin's background picture and scroll-bar folder; hidden, 400 x 163.
  void InitMessageTips(const char* background, const char* scrollFolder);
  // Appends a line holding the text (the oldest line goes once kMaxLines are listed) and lets the
  // scroll bar know the list's new length.
  void AddMessage(const char* text);

  NEngine::CRichEdit& GetList() { return m_List; }
  NEngine::CScrollItem& GetScroll() { return m_Scroll; }
  NEngine::CDxImage& GetBackground() { return m_Background; }

 protected:
  NEngine::TResult OnScrollChanged(const NEngine::CObjectEvent<NEngine::CScrollItem>& e);

 private:
  NEngine::CDxImage m_Background;
  NEngine::CRichEdit m_List;
  NEngine::CScrollItem m_Scroll;
};

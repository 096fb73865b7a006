// One line of the economy ticker and of its popup list: a wrapping wide-text edit, read only by
// use, 10 pixels in from the left and 355 wide, in a 390-wide container as tall as its text.
#pragma once

#include "engine/elements/container.h"
#include "engine/widgets/edit_base.h"

class CMessageItem : public NEngine::CDxContainer {
 public:
  CMessageItem();
  ~CMessageItem() override;
  CMessageItem(const CMessageItem&) = delete;
  CMessageItem& operator=(const CMessageItem&) = delete;

  // The edit takes the text; the item becomes 390 wide and 5 higher than the laid-out text.
  void SetMessageText(const char* text);
  BaseString GetMessageText() const { return m_Edit.GetContent(); }
  NEngine::CEditBase& GetEdit() { return m_Edit; }

 private:
  NEngine::CEditBase m_Edit;
};

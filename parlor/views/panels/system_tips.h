// The hall's system notice strip: a background picture with a bold yellow text over it, shown
// with a server notice and faded out by the hall's timer 28.
#pragma once

#include <cstdint>

#include "engine/elements/container.h"
#include "engine/visuals/image.h"
#include "engine/widgets/edit_base.h"

class CSystemTips : public NEngine::CDxContainer {
 public:
  static constexpr DWORD kTextColour = 0xFFFCF900;

  CSystemTips() = default;
  // The background at (0, 0), the text at (100, 7); hidden, the background's size.
  void InitSystemTips();
  // Sets the text, gives the background its own width and the text's height + 7, and shows it.
  void ShowTips(const char* text);
  // Above 20 the text takes alpha over the yellow; otherwise the strip hides and the text's
  // colour goes back to opaque yellow.
  void FadeTips(uint8_t alpha);

  NEngine::CEditBase& GetText() { return m_editText; }
  NEngine::CDxImage& GetBack() { return m_imgBack; }

 private:
  NEngine::CDxImage m_imgBack;
  NEngine::CEditBase m_editText;
};

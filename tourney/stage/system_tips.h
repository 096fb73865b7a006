// The match hall's system notice strip: a background picture with a bold yellow text over it. The
// stage slides it up and fades it out on its own timers.
#pragma once

#include <cstdint>

#include "engine/elements/container.h"
#include "engine/visuals/image.h"
#include "engine/widgets/edit_base.h"

class CSystemTips : public NEngine::CDxContainer {
 public:
  static constexpr DWORD kTextColour = 0xFFFCF900;

  CSystemTips() = default;
  // The background "circus\TipsBack.png" at (0, 0), the read-only text at (100, 7) (520 x 300,
  // line space 12); hidden, the background's size.
  void InitSystemTips();
  // Sets the text, widens the background to the text's width + 7 and shows the strip.
  void SetTipsText(const char* text);
  // Above 20 the text takes alpha over the yellow; otherwise the strip hides and the text's
  // colour goes back to opaque yellow.
  void SetTipsAlpha(unsigned alpha);

  NEngine::CEditBase& GetText() { return m_txtTips; }
  NEngine::CDxImage& GetBack() { return m_imgBack; }

 private:
  NEngine::CDxImage m_imgBack;
  NEngine::CEditBase m_txtTips;
};

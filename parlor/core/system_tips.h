// The hall's system notice strip: a background picture under a large yellow text. The hall's
// notice timers slide it up and fade it out.
#pragma once

#include <cstdint>

#include "engine/core/container.h"
#include "engine/core/image.h"
#include "engine/widgets/edit_base.h"

class CSystemTips : public NEngine::CDxContainer {
 public:
  static constexpr DWORD kTextColour = 0xFFFCF900;

  CSystemTips() = default;
  // Background "QV\\system\\TipsBack.png" at (0, 0), the text at (100, 7); hidden, as large as
  // the background.
  void InitSystemTips();
  // Shows the strip with the text, the background as high as the text and 7 more.
  void ShowTips(const char* text);
  // Above 20 the text takes the alpha; at 20 or below the strip hides and the text is opaque again.
  void FadeTips(int32_t alpha);

  NEngine::CEditBase& GetTipsText() { return m_editText; }

 private:
  NEngine::CDxImage m_imgBack;
  NEngine::CEditBase m_editText;
};

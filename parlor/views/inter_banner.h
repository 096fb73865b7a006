// The match help banner: two faces, a text with its value, and a back button firing "ListExit".
#pragma once

#include <cstdint>

#include "engine/core/container.h"
#include "engine/core/event_args.h"
#include "engine/core/image.h"
#include "engine/core/text.h"

class CInterBanner : public NEngine::CDxContainer {
 public:
  CInterBanner() = default;
  void InitInterBanner();
  // The first face for a value other than 0, the second for 0; the text and the value go to the
  // banner's text. True.
  bool SetBannerText(uint16_t value, const char* text);
  NEngine::TResult OnBack(const NEngine::CEventArgs& args);

  // The back button, shown only in the views below a list.
  NEngine::CDxImage& GetBackButton() { return m_imgBack; }
  uint16_t GetBannerValue() const { return m_wValue; }
  bool ShowsFirstFace() const { return m_imgFirst._GetVisiable(); }
  const BaseString& GetBannerText() const { return m_txtBanner.GetText(); }

 private:
  uint16_t m_wValue = 0;
  NEngine::CDxImage m_imgFirst;
  NEngine::CDxImage m_imgSecond;
  NEngine::CDxImage m_imgBack;
  NEngine::CDxText m_txtBanner;
};

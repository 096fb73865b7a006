// The match banner: the header of the match area with the match kind's picture, a help button
// (shown for a kind) that opens the kind's help page, and a back button that fires "ListExit" and
// takes the hall back behind the list.
#pragma once

#include <cstdint>
#include <string>

#include "engine/elements/container.h"
#include "engine/events/event_args.h"
#include "engine/visuals/image.h"
#include "engine/widgets/button.h"

class CInterBanner : public NEngine::CDxContainer {
 public:
  CInterBanner() = default;
  // Builds the banner, hidden, with its back button hidden.
  void InitInterBanner();
  // The help button shows for a kind other than 0; the title shows the picture of the format
  // filled with the kind (a format without "%d" names one picture). True.
  bool SetBannerText(int32_t kind, const char* pictureFormat);
  // The back button: "ListExit", then the hall goes back behind the list.
  NEngine::TResult OnBack(const NEngine::CEventArgs& args);
  // The help button: the help page of the kind shown, when it has one.
  NEngine::TResult OnHelp(const NEngine::CEventArgs& args);

  NEngine::CButton& GetBackButton() { return m_btnBack; }
  NEngine::CButton& GetHelpButton() { return m_btnHelp; }
  NEngine::CDxImage& GetTitle() { return m_imgTitle; }
  // The title's picture last asked for; empty before any.
  const std::string& GetTitleName() const { return m_strTitle; }
  int32_t GetKind() const { return m_nKind; }

 private:
  NEngine::CButton m_btnBack;
  NEngine::CButton m_btnHelp;
  // Built with the banner but never shown on it.
  NEngine::CButton m_btnHelpSmall;
  NEngine::CDxImage m_imgTitle;
  std::string m_strTitle;
  int32_t m_nKind = 0;
};

// The help page of a match kind: the format (the configuration's "szBtGameHelpLink") filled with
// 1 for kind 45, 2 for kind 52 and 3 for kind 55; empty for any other kind, and for a format with
// any conversion but one "%d" (and "%%").
std::string BannerHelpAddress(int32_t kind, const char* format);

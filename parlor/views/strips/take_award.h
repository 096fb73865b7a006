// The award button's tip: a picture with a close button that hides it. The tool strip lays it
// out hidden; only the award button hides it again.
#pragma once

#include "engine/elements/container.h"
#include "engine/events/event_args.h"
#include "engine/visuals/image.h"
#include "engine/widgets/button.h"

class CTakeAward : public NEngine::CDxContainer {
 public:
  CTakeAward() = default;
  ~CTakeAward() override;
  CTakeAward(const CTakeAward&) = delete;
  CTakeAward& operator=(const CTakeAward&) = delete;

  // Adds the picture and the close button; the tip takes the picture's size.
  void InitTakeAward();
  NEngine::TResult OnClose(const NEngine::CEventArgs& args);

  NEngine::CButton& GetCloseButton() { return m_btnClose; }

 private:
  NEngine::CDxImage m_imgPicture;
  NEngine::CButton m_btnClose;
};

// One input row of the guest registration dialog: the one-line input, a cross for a broken rule
// and a hint beside it on a stretchable back.
#pragma once

#include "engine/elements/container.h"
#include "engine/visuals/text.h"
#include "engine/widgets/index_image.h"
#include "engine/widgets/nine_cut_image.h"
#include "engine/widgets/single_edit.h"

class COneInfoEdit : public NEngine::CDxContainer {
 public:
  // Hooking an event on the row hooks it on its input, so the input's "EDIT_SEL_CHANGE" and
  // "EDIT_LEAVE_FOCUS" reach the row's owner.
  int HookEvent(const BaseString& name, const NEngine::CEventSet::TCallBack& callback) override;

  // Builds the row with its hint, the input's password flag and length limit; hint and cross
  // start hidden.
  void InitOneInfoEdit(const char* hint, bool password, int lengthLimit);
  BaseString GetText() const;
  // Valid hides hint, back and cross; not valid shows them with the cross.
  void SetValidState(bool valid);
  // Replaces the hint (the server's verdict) and shows it.
  void SetPromptText(const char* text);

  NEngine::CNineCutImage tipBack;
  NEngine::CDxText tipText;
  NEngine::CSingleEdit edit;
  NEngine::CIndexImage stateIcon;

 private:
  // The hint's width is the text's laid-out width, its back 15 wider.
  void FitHint();
};

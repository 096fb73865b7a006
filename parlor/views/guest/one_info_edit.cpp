// COneInfoEdit.
#include "parlor/views/guest/one_info_edit.h"

#include "parlor/views/view_support.h"

namespace {

constexpr DWORD kTextColour = 0xff141414;
// The cross's cell.
constexpr DWORD kBrokenRuleCell = 1;

}  // namespace

// Forwards to the input rather than to the row's own event set, so handlers hooked on the row fire
// only for the input's events.
int COneInfoEdit::HookEvent(const BaseString& name, const NEngine::CEventSet::TCallBack& callback) {
  return edit.HookEvent(name, callback);
}

void COneInfoEdit::InitOneInfoEdit(const char* hint, bool password, int lengthLimit) {
  _SetEnableMouse(true);
  AddChild(&stateIcon);
  AddChild(&tipBack);
  AddChild(&tipText);
  AddChild(&edit);
  stateIcon.LoadResource("QV\\UserRegedit\\Choose.png", 1, 2);
  stateIcon._SetPos(SPoint(167, -7));
  tipBack.LoadResource("QV\\UserRegedit\\tip.png", SRect(10, 10, 20, 20));
  tipBack._SetPos(SPoint(195, -9));
  lobby_view::UseSongFont(tipText, 12, kTextColour);
  tipText._SetPos(SPoint(205, -2));
  edit.EditCreate("QV\\Merchandise\\32.png", "QV\\toy_box\\focus.png", false, false, false, lengthLimit, password);
  edit._SetSize(SSize(150, 21));
  edit._SetPos(SPoint(0, 0));
  edit.SetColor(kTextColour);
  tipText.SetText(hint ? hint : "");
  // FitHint runs before hiding, so the back already has its width when a later check shows it.
  FitHint();
  tipText._SetVisiable(false);
  tipBack._SetVisiable(false);
  stateIcon._SetVisiable(false);
}

BaseString COneInfoEdit::GetText() const { return edit.GetContent(); }

void COneInfoEdit::SetValidState(bool valid) {
  tipText._SetVisiable(!valid);
  tipBack._SetVisiable(!valid);
  stateIcon._SetVisiable(!valid);
  // Only the broken case picks the cross cell. A valid row hides the icon, so its cell does not
  // matter then.
  if (!valid) stateIcon.SetImage(kBrokenRuleCell);
}

void COneInfoEdit::SetPromptText(const char* text) {
  tipText.SetText(text ? text : "");
  FitHint();
  // Only the text is shown here; the back and the cross keep their current visibility.
  tipText._SetVisiable(true);
}

void COneInfoEdit::FitHint() {
  // The width is measured from the text just set, so FitHint must follow every SetText or the back
  // keeps its old width.
  const float width = tipText.GetWidth();
  tipText._SetWidth(width);
  tipBack._SetWidth(width + 15);
}

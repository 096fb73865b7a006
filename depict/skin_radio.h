// A picture radio button: two cells side by side (clear, chosen), owner-drawn as the skin kit's
// buttons are; choosing it clears the others of its group.
#pragma once

#include <vector>

#include "login/skin/skin_image.h"

class CSkinRadio : public CButton {
 public:
  // Id 0: false. Otherwise the picture, the button one cell big (in place), repainted.
  BOOL SetRadioImage(UINT resourceId, HMODULE module, BYTE kind);
  // Another radio button of the group; false for null.
  BOOL AddGroupMember(CSkinRadio* radio);
  // 1 chooses this one and clears the group's others; anything else clears it.
  void SetCheck(int check);
  int GetCheck() const { return m_bChecked ? 1 : 0; }

  void PreSubclassWindow() override;
  int OnCreate(LPCREATESTRUCTA create) override;
  void OnLButtonDown(UINT flags, CPoint point) override;
  BOOL OnEraseBkgnd(CDC*) override;
  void DrawItem(LPDRAWITEMSTRUCT item) override;

 private:
  void ClearGroup();

  CSkinImage m_ImageRadio;
  bool m_bChecked = false;
  std::vector<CSkinRadio*> m_arrGroup;
};

// A picture-strip button whose cell follows the mouse: normal, hover, pressed and disabled looks
// (and a fifth look shown only on request) taken from one strip. The click itself comes from the
// root, which sees the press and the release on the same element.
#pragma once

#include <cstdint>

#include "engine/widgets/index_image.h"

namespace NEngine {

// How the cells of a button strip lie: side by side in one row for 1, stacked otherwise.
enum E_ButtonResState : int32_t {
  BTN_RES_HORIZONTAL = 1,
  BTN_RES_VERTICAL = 2,
};

class CButton : public CIndexImage {
 public:
  enum : BYTE {
    STATE_NORMAL = 1,
    STATE_HOVER = 2,
    STATE_PRESSED = 4,
    STATE_FIFTH = 8,  // shown only through SetImagRc
    STATE_DISABLED = 16,
  };

  // Normal, firing events and hearing the mouse.
  CButton();
  ~CButton() override;
  CButton(const CButton& other);
  CButton& operator=(const CButton& other);

  // While the button is disabled (mouse input off) a late notice from the root changes nothing:
  // the disabled look stays until SetEnable(true).
  bool OnLButtonDown(const SMouseEvent& e) override;
  bool OnLButtonUp(const SMouseEvent& e) override;
  bool OnMouseHover(const SMouseEvent& e) override;
  bool OnMouseLeave(const SMouseEvent& e) override;

  // Loads a strip of cellCount cells laid out as given; shows cell 0 and keeps the state.
  virtual void Init(const BaseString& name, DWORD cellCount, E_ButtonResState layout);
  // Normal when true, disabled when false; event firing and mouse input follow.
  virtual void SetEnable(bool enable);
  virtual void SetVisible(bool visible);
  virtual BYTE GetBtnType();

  bool Visiable() { return _GetVisiable(); }
  // Shows the cell of state without storing it.
  void SetImagRc(BYTE state);
  // Loads another strip with the present grid and shows the stored state's cell on it.
  void SwitchImage(const char* name);

  // The cell a state shows on a strip of `cells` cells (the last one when the strip is short).
  static DWORD CellOfState(BYTE state, DWORD cells);

 private:
  void ShowState(BYTE state);

  BYTE m_byState;
};

}  // namespace NEngine

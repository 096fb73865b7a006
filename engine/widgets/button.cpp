/*
 * Drives a picture-strip image from the mouse: each handler stores a state and ShowState turns it
 * into a grid cell through CellOfState before the base element sees the event. SetEnable and
 * SwitchImage re-show the stored state, while SetImagRc shows a state's cell without storing it.
 */
#include "engine/widgets/button.h"

namespace NEngine {

CButton::CButton() : m_byState(STATE_NORMAL) {
  _SetEnable(true);
  _SetEnableMouse(true);
}

CButton::~CButton() = default;

CButton::CButton(const CButton& other) : CIndexImage(other), m_byState(other.m_byState) {}

CButton& CButton::operator=(const CButton& other) {
  if (this == &other) return *this;
  CIndexImage::operator=(other);
  m_byState = other.m_byState;
  return *this;
}

// Cells run normal, hover, pressed, fifth, disabled. A short strip clamps to its last cell: with 3
// cells, STATE_DISABLED maps to cell 4 and shows cell 2. An empty strip gives 0.
DWORD CButton::CellOfState(BYTE state, DWORD cells) {
  DWORD cell;
  switch (state) {
    case STATE_HOVER: cell = 1; break;
    case STATE_PRESSED: cell = 2; break;
    case STATE_FIFTH: cell = 3; break;
    case STATE_DISABLED: cell = 4; break;
    default: cell = 0; break;
  }
  if (cells == 0) return 0;
  return cell < cells ? cell : cells - 1;
}

// Turns the cell number into a row and a column of the grid. With 1 row of 4 columns, pressed
// gives cell 2, shown at (0, 2). With 5 rows of 1 column, the fifth look gives cell 3, shown at
// (3, 0).
void CButton::ShowState(BYTE state) {
  const DWORD columns = GetColumnCount();
  const DWORD cell = CellOfState(state, GetRowCount() * columns);
  SetImage(cell / columns, cell % columns);
}

bool CButton::OnLButtonDown(const SMouseEvent& e) {
  if (_GetEnableMouse()) {
    m_byState = STATE_PRESSED;
    ShowState(m_byState);
  }
  CDxElement::OnLButtonDown(e);
  return false;
}

bool CButton::OnLButtonUp(const SMouseEvent& e) {
  if (_GetEnableMouse()) {
    m_byState = STATE_HOVER;
    ShowState(m_byState);
  }
  CDxElement::OnLButtonUp(e);
  return false;
}

bool CButton::OnMouseHover(const SMouseEvent& e) {
  if (_GetEnableMouse()) {
    m_byState = STATE_HOVER;
    ShowState(m_byState);
  }
  CDxElement::OnMouseHover(e);
  return false;
}

bool CButton::OnMouseLeave(const SMouseEvent& e) {
  if (_GetEnableMouse()) {
    m_byState = STATE_NORMAL;
    ShowState(m_byState);
  }
  CDxElement::OnMouseLeave(e);
  return false;
}

// A horizontal layout loads 1 row of cellCount columns, and any other value loads cellCount rows
// of 1 column.
void CButton::Init(const BaseString& name, DWORD cellCount, E_ButtonResState layout) {
  if (layout == BTN_RES_HORIZONTAL)
    LoadResource(name, 1, cellCount);
  else
    LoadResource(name, cellCount, 1);
}

void CButton::SetEnable(bool enable) {
  m_byState = enable ? STATE_NORMAL : STATE_DISABLED;
  _SetEnable(enable);
  _SetEnableMouse(enable);
  ShowState(m_byState);
}

void CButton::SetVisible(bool visible) { _SetVisiable(visible); }

BYTE CButton::GetBtnType() { return m_byState; }

void CButton::SetImagRc(BYTE state) { ShowState(state); }

// Keeps the present row and column counts, so the new strip must have the same grid.
void CButton::SwitchImage(const char* name) {
  if (name == nullptr) return;
  LoadResource(name, GetRowCount(), GetColumnCount());
  ShowState(m_byState);
}

}  // namespace NEngine

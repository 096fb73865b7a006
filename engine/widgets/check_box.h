// A two-state picture (unticked and ticked cells side by side in one strip) with an optional
// label to its right. Pairs of boxes may be bound so that ticking one unticks the other, and a
// ticked box of a pair stays ticked when pressed, as a radio button does.
//
// The presses land on an unloaded image one cell wide (wider with ViseEventW, so the label can
// be pressable too); the box then fires "EVT_LCLICK" itself with a copy of the press whose
// object is the box. The lobby and other modules construct and hook these boxes; none derives
// from them, so no virtual operation is added to the container's.
#pragma once

#include "engine/elements/container.h"
#include "engine/visuals/image.h"
#include "engine/visuals/text.h"

namespace NEngine {

class CCheckBox : public CDxContainer {
 public:
  // Enabled and unticked, with nothing loaded.
  CCheckBox();
  // A bound partner that still points back at this box forgets it.
  ~CCheckBox() override;
  // Member-wise: the copy has the states, pictures, partner and label of its source but no
  // children (see CDxContainer) and no callbacks, so it does not answer presses.
  CCheckBox(const CCheckBox& other);
  CCheckBox& operator=(const CCheckBox& other);

  // Nothing for a null picture; a null or empty label means none. The label is placed at
  // (18, 0) with labelSize, centred vertically, left aligned and opaque black.
  void InitCheck(const char* picture, const char* label, SSize labelSize);
  // The press area becomes one cell plus extra wide.
  void ViseEventW(float extra);
  unsigned char GetCheck() const { return m_byCheck; }
  // 0 unticked, 1 ticked (unticking a bound partner); other values are stored but show no
  // other cell.
  void SetCheck(unsigned char check);
  // A disabled box ignores presses and fires nothing.
  void SetEnable(bool enable);
  void SetVisible(bool visible);
  void BindBox(CCheckBox* partner);

  unsigned char IsEnabled() const { return m_byEnable; }
  CCheckBox* GetBindBox() const { return m_pBindBox; }
  CDxImage& GetCheckImage() { return m_imgCheck; }
  CDxImage& GetPressArea() { return m_imgEvent; }
  CDxText& GetLabel() { return m_txtLabel; }

 private:
  TResult OnLClickEvent(const CEventArgs& args);
  // Shows the cell of the current state.
  void UpdateCheckBox();
  // Adds element unless it is already a child, so a second InitCheck lists nothing twice.
  void AddOnce(CDxElement* element);

  unsigned char m_byEnable;
  unsigned char m_byCheck;
  CDxImage m_imgCheck;
  CDxImage m_imgEvent;
  CCheckBox* m_pBindBox;
  CDxText m_txtLabel;
};

}  // namespace NEngine

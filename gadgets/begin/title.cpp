/*
 * Places the title's plate and score digits at their layout items: Layout adds both as children
 * and loads their pictures, and it must run before the title shows anything.
 */
#include "gadgets/begin/title.h"

#include "gadgets/begin/layout_reader.h"

CTitle::CTitle() : NEngine::CDxContainer(NEngine::DX_ELE_CONTAINER) {}

CTitle::~CTitle() { RemoveAllChild(); }

void CTitle::Layout() {
  AddChild(&m_Plate);
  m_Plate._SetPos(CLayoutReader::FindItem("InstanceID_307").position);
  // The plate stretches between its rounded ends.
  m_Plate.LoadResource(kPlatePicture, SRect(90, 0, 120, 29));
  AddChild(&m_Number);
  m_Number._SetPos(CLayoutReader::FindItem("InstanceID_309").position);
  m_Number.initImage(kDigitStrip, 1, 10, kDigitSlots, false, false, 0);
}

// A number drawn with digit pictures: a container of a fixed number of digit slots, each a cell
// of one strip, showing a whole number left-aligned, right-aligned or centred in its box.
//
// The slots are owned (an array made by initImage) and are children of the number; a copy makes
// slots of its own. A second initImage replaces the first row. Strips of 0 rows or columns and
// slot counts outside 0..kMaxSlots are refused.
#pragma once

#include <cstdint>

#include "engine/elements/berth.h"
#include "engine/elements/container.h"
#include "engine/widgets/index_image.h"

namespace NEngine {

class CNumberImage : public CDxContainer {
 public:
  static const int kMaxSlots = 64;

  // Right-aligned, no slots.
  CNumberImage();
  // Frees the slots.
  ~CNumberImage() override;
  CNumberImage(const CNumberImage& other);
  CNumberImage& operator=(const CNumberImage& other);

  // Divides the box among the slots, left to right, then centres the digits when centred.
  void _SetSize(const SSize& size) override;
  // Shows the magnitude of value and returns how many digits it has (a sign cell not counted).
  virtual int ShowNumber(int value);

  // fill: right-aligned with every slot shown; signCell: cell 0 is a prefix picture that the
  // first slot always shows and digit d is cell d + 1. False, with nothing changed, for a strip
  // of 0 rows or columns or a slot count outside 0..kMaxSlots.
  bool initImage(const BaseString& strip, int rows, int columns, int slotCount, bool fill, bool signCell,
                 BerthFlag alignment);
  // Centres the visible digits when the alignment is 4.
  void BerthMidNumber();

  int GetSlotCount() const { return m_nCount; }
  CIndexImage* GetSlot(int index) { return index >= 0 && index < m_nCount ? &m_pImages[index] : nullptr; }
  BerthFlag GetAlignment() const { return m_nAlignment; }

 private:
  void FreeSlots();
  void CopySlots(const CNumberImage& other);

  CIndexImage* m_pImages;
  int m_nCount;
  bool m_bFill;
  bool m_bSignCell;
  BerthFlag m_nAlignment;
};

}  // namespace NEngine

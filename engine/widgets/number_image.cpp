/*
 * Draws an integer with digit pictures held in a fixed row of CIndexImage slots owned as one
 * array. initImage makes the slots, registers them as children, cuts each to one cell of the strip
 * and lays them edge to edge. ShowNumber splits the magnitude into decimal digits and writes them
 * from the right or from the left, hiding unused slots. With centring, BerthMidNumber then shifts
 * every slot by half the width of the hidden ones. _SetSize overrides the box size by dividing it
 * equally among the slots and recentring.
 */
#include "engine/widgets/number_image.h"

#include <cstdlib>
#include <vector>

namespace NEngine {

namespace {

// Alignment values matched against m_nAlignment; any other value leaves the slots unchanged in
// ShowNumber.
const BerthFlag kLeft = 0, kRight = 1, kCentre = 4;

}  // namespace

CNumberImage::CNumberImage()
    : CDxContainer(DX_ELE_CONTAINER), m_pImages(nullptr), m_nCount(0), m_bFill(false), m_bSignCell(false),
      m_nAlignment(kRight) {}

CNumberImage::~CNumberImage() { FreeSlots(); }

CNumberImage::CNumberImage(const CNumberImage& other)
    : CDxContainer(other), m_pImages(nullptr), m_nCount(0), m_bFill(other.m_bFill), m_bSignCell(other.m_bSignCell),
      m_nAlignment(other.m_nAlignment) {
  CopySlots(other);
}

CNumberImage& CNumberImage::operator=(const CNumberImage& other) {
  if (this == &other) return *this;
  CDxContainer::operator=(other);
  m_bFill = other.m_bFill;
  m_bSignCell = other.m_bSignCell;
  m_nAlignment = other.m_nAlignment;
  CopySlots(other);
  return *this;
}

// Sharing the source's array would free it twice: a copy draws slots of its own.
void CNumberImage::CopySlots(const CNumberImage& other) {
  FreeSlots();
  if (other.m_nCount <= 0) return;
  // Each slot is copy-assigned and registered as a child of this number, not of the source.
  m_pImages = new CIndexImage[other.m_nCount];
  m_nCount = other.m_nCount;
  for (int i = 0; i < m_nCount; ++i) {
    m_pImages[i] = other.m_pImages[i];
    AddChild(&m_pImages[i]);
  }
}

void CNumberImage::FreeSlots() {
  // Each slot leaves this container as it is destroyed.
  delete[] m_pImages;
  m_pImages = nullptr;
  m_nCount = 0;
}

bool CNumberImage::initImage(const BaseString& strip, int rows, int columns, int slotCount, bool fill, bool signCell,
                             BerthFlag alignment) {
  // Checked before anything changes, so a refused call keeps the old slots.
  if (rows <= 0 || columns <= 0 || slotCount < 0 || slotCount > kMaxSlots) return false;
  m_bFill = fill;
  m_bSignCell = signCell;
  m_nAlignment = alignment;
  FreeSlots();
  if (slotCount > 0) m_pImages = new CIndexImage[slotCount];
  m_nCount = slotCount;
  float x = 0;
  for (int i = 0; i < m_nCount; ++i) {
    CIndexImage& slot = m_pImages[i];
    AddChild(&slot);
    slot._SetPos(SPoint(x, 0));
    slot.CDxImage::LoadResource(strip);
    // Splits the strip into rows x columns cells; the clip below shows the first cell.
    slot.BaseInitRect(static_cast<DWORD>(rows), static_cast<DWORD>(columns));
    slot.SetCliperRect(SRect(0, 0, slot.GetCellWidth(), slot.GetCellHeight()));
    x += slot._GetWidth();
  }
  if (m_nCount > 0) {
    const CIndexImage& last = m_pImages[m_nCount - 1];
    // Every slot has the same cell size, so the box is the count times the last slot's width.
    _SetSize(SSize(static_cast<float>(m_nCount) * last._GetWidth(), last._GetHeight()));
  } else {
    _SetSize(SSize(0, 0));
  }
  return true;
}

int CNumberImage::ShowNumber(int value) {
  _SetVisiable(true);
  int first = 0;
  if (m_bSignCell && m_nCount > 0) {
    // The sign slot always shows cell 0 and is left out of the digit loops below.
    m_pImages[0].SetImage(0u);
    first = 1;
  }
  // Least significant first; the magnitude of the most negative value still fits.
  long long magnitude = std::llabs(static_cast<long long>(value));
  std::vector<DWORD> digits;
  do {
    digits.push_back(static_cast<DWORD>(magnitude % 10));
    magnitude /= 10;
  } while (magnitude > 0);
  const int count = static_cast<int>(digits.size());
  const DWORD shift = m_bSignCell ? 1 : 0;

  // Example: -407 gives digits 7, 0, 4. With 5 slots right-aligned, slots 4, 3, 2 show 7, 0, 4 and
  // slots 1 and 0 are hidden, or shown with their old picture when fill is on. If there are more
  // digits than slots, the most significant are dropped.
  if (m_bFill || m_nAlignment == kRight) {
    int next = 0;
    for (int i = m_nCount - 1; i >= first; --i) {
      CIndexImage& slot = m_pImages[i];
      if (next < count) {
        slot._SetVisiable(true);
        slot.SetImage(digits[next++] + shift);
      } else {
        slot._SetVisiable(m_bFill);
      }
    }
  } else if (m_nAlignment == kLeft || m_nAlignment == kCentre) {
    // Writes the most significant digit first from the left, so when there are too many digits the
    // least significant are dropped.
    int next = count - 1;
    for (int i = first; i < m_nCount; ++i) {
      CIndexImage& slot = m_pImages[i];
      if (next >= 0) {
        slot._SetVisiable(true);
        slot.SetImage(digits[next--] + shift);
      } else {
        slot._SetVisiable(false);
      }
    }
    if (m_nAlignment == kCentre) BerthMidNumber();
  }
  // The count includes digits that had no slot.
  return count;
}

void CNumberImage::_SetSize(const SSize& size) {
  CDxContainer::_SetSize(size);
  if (m_nCount <= 0) return;
  // Slots are sized evenly: a box 60 wide over 5 slots gives each slot 12.
  const float width = size.width / static_cast<float>(m_nCount);
  float x = 0;
  for (int i = 0; i < m_nCount; ++i) {
    m_pImages[i]._SetSize(SSize(width, size.height));
    m_pImages[i]._SetPos(SPoint(x, 0));
    x += width;
  }
  BerthMidNumber();
}

void CNumberImage::BerthMidNumber() {
  if (m_nAlignment != kCentre || m_nCount <= 0) return;
  int visible = 0;
  for (int i = 0; i < m_nCount; ++i)
    if (m_pImages[i]._GetVisiable()) ++visible;
  const float width = m_pImages[0]._GetWidth();
  // The slot width is truncated to whole pixels, and a non-positive or huge width counts as 0.
  const long long slotWidth = width > 0 && width < 1e9f ? static_cast<long long>(width) : 0;
  // Example: 5 slots 12 wide with 3 visible: (5 - 3) x 12 / 2 = 12, so the slots sit at 12, 24,
  // 36, and so on.
  const long long offset = (m_nCount - visible) * slotWidth / 2;
  const float y = m_pImages[0]._GetY();
  for (int i = 0; i < m_nCount; ++i)
    m_pImages[i]._SetPos(SPoint(static_cast<float>(offset + i * slotWidth), y));
}

}  // namespace NEngine

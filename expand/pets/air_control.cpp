/*
 * Draws a pet's speech bubble. SetStyle picks the picture and cut lines from the style tables, and
 * SayText sets the text, sizes the bubble from the text's count n, lays out the nine parts, places
 * the bubble by style and starts the timer. OnPetTimer hides the bubble when that timer fires.
 * InitAirControl and SetStyle must run before SayText, or the parts have no picture and every cut
 * is 0.
 */
#include "expand/pets/air_control.h"

#include <cstring>

#include "expand/picture_loading.h"

namespace {

const DWORD kTextColour = 0xFF434343u;
const DWORD kWordBreak = 16;

// Style bits, their picture, and cut lines in picture pixels as left, top, right, bottom.
struct StyleLook {
  uint16_t bits;
  const char* picture;
  float cut[4];
};

// The picture is chosen in this order of bits...
const StyleLook kPictures[] = {
    {0x01, "pet\\panel\\top.png", {24, 10, 58, 24}},  {0x02, "pet\\panel\\low.png", {24, 10, 54, 22}},
    {0x80, "pet\\panel\\rlow.png", {5, 7, 22, 39}},   {0x10, "pet\\panel\\llow.png", {10, 5, 26, 40}},
    {0x0C, "pet\\panel\\ltorm.png", {9, 25, 26, 57}}, {0x60, "pet\\panel\\rtorm.png", {6, 25, 20, 58}},
};
// ...and the cut lines in this one.
const uint16_t kCutOrder[] = {0x01, 0x02, 0x10, 0x80, 0x0C, 0x60};

// Exact match only. Every value in kCutOrder has an entry, so the lookup never fails there.
const StyleLook* LookOf(uint16_t bits) {
  for (const StyleLook& look : kPictures) {
    if (look.bits == bits) return &look;
  }
  return nullptr;
}

}  // namespace

CAirControl::CAirControl() : m_wStyle(0), m_fCut{0, 0, 0, 0}, m_wTimerID(kPetTimer), m_dwShowTime(0) {}

CAirControl::~CAirControl() {
  KillPetTimer(m_wTimerID);
  RemoveAllChild();
}

void CAirControl::InitAirControl() {
  for (NEngine::CDxImage& part : m_Parts) AddChild(&part);
  AddChild(&m_Text);
  m_Text.SetAutoBreak(kWordBreak);
  m_Text.SetAlignVertical(NEngine::ALIGN_VCENTER);
  m_Text.SetAlignHorizontal(NEngine::ALIGN_CENTER);
  m_Text.SetColor(kTextColour);
  m_Text.SetFont(12, 0, 400, 0, 0, 0, "宋体");
  _SetVisiable(false);
  _SetEnableDrag(false);
  _SetEnableMouse(false);
}

void CAirControl::SetStyle(uint16_t style) {
  if (style == 0) return;
  m_wStyle = style;
  const StyleLook* picture = nullptr;
  for (const StyleLook& look : kPictures) {
    // The first entry sharing any bit wins, and the two orders can differ: style 0x90 takes
    // rlow.png but the llow cuts.
    if (style & look.bits) {
      picture = &look;
      break;
    }
  }
  for (uint16_t bits : kCutOrder) {
    if (style & bits) {
      std::memcpy(m_fCut, LookOf(bits)->cut, sizeof m_fCut);
      break;
    }
  }
  // A style with no known bit is still stored but keeps the old picture and cuts.
  if (!picture) return;
  for (NEngine::CDxImage& part : m_Parts) LoadPictureInto(part, picture->picture);
}

// Example: an 80 x 40 picture with cuts {24, 10, 58, 24} and a 120 x 40 bubble places columns at
// 0, 24 and 98 with widths 24, 74 and 22, and rows at 0, 10 and 24 with heights 10, 14 and 16.
void CAirControl::LayOut(float width, float height) {
  const SSize picture = m_Parts[0].GetResourceSize();
  const float xs[4] = {0, m_fCut[0], m_fCut[2], picture.width};
  const float ys[4] = {0, m_fCut[1], m_fCut[3], picture.height};
  // Corners keep their cut size; edges and the middle stretch to fill the bubble.
  const float leftW = m_fCut[0], rightW = picture.width - m_fCut[2];
  const float topH = m_fCut[1], bottomH = picture.height - m_fCut[3];
  const float placeX[3] = {0, leftW, width - rightW}, sizeW[3] = {leftW, width - leftW - rightW, rightW};
  const float placeY[3] = {0, topH, height - bottomH}, sizeH[3] = {topH, height - topH - bottomH, bottomH};
  for (int row = 0; row < 3; ++row) {
    for (int column = 0; column < 3; ++column) {
      NEngine::CDxImage& part = m_Parts[row * 3 + column];
      part.SetCliperRect(SRect(xs[column], ys[row], xs[column + 1], ys[row + 1]));
      part._SetPos(SPoint(placeX[column], placeY[row]));
      // Negative sizes, which occur when the bubble is smaller than its corners, are clamped to 0.
      part._SetSize(SSize(sizeW[column] > 0 ? sizeW[column] : 0, sizeH[row] > 0 ? sizeH[row] : 0));
    }
  }
  m_Text._SetPos(SPoint(0, 0));
  m_Text._SetSize(SSize(width, height));
}

void CAirControl::SayText(const char* text, const SRect& anchor) {
  if (!text || !*text) return;
  m_Text.SetText(text);
  const int n = m_Text.GetNP();
  float width, height;
  // n = 65 gives width 210 and height (2 + 1) x 12 + 40 = 76; n = 20 keeps height 40 and uses the
  // text's width plus 30.
  if (n > kWideText) {
    width = 210;
    height = static_cast<float>((n / kWideText + 1) * 12 + 40);
  } else {
    width = m_Text.GetWidth() + 30;
    height = 40;
  }
  LayOut(width, height);
  _SetSize(SSize(width, height));
  const float x = anchor.left, y = anchor.top, a = anchor.right, b = anchor.bottom;
  // The first style bit that matches decides; a multi-bit style matches when any of its bits is
  // set.
  if (m_wStyle & STYLE_BELOW) {
    _SetPos(SPoint(IntegralOf(x + (a - x) / 2), y + b));
  } else if (m_wStyle & STYLE_ABOVE) {
    _SetPos(SPoint(IntegralOf(x + (a - x) / 2), y - height));
  } else if (m_wStyle & STYLE_LEFT_LOW) {
    _SetPos(SPoint(x - width, IntegralOf(y + (b - y) / 2)));
  } else if (m_wStyle & (STYLE_RIGHT_LOW | STYLE_RIGHT)) {
    _SetPos(SPoint(x + a, IntegralOf(y + (b - y) / 2)));
  } else if (m_wStyle & STYLE_LEFT) {
    _SetPos(SPoint(x - width, IntegralOf(y + (b - y) / 2)));
  }
  _SetVisiable(true);
  m_dwShowTime = static_cast<DWORD>(n) * 15 + 1500;
  // n = 40 shows the bubble for 2100 ms; a new text restarts the timer.
  SetPetTimer(m_wTimerID, m_dwShowTime, 1);
}

void CAirControl::OnPetTimer(WORD id, DWORD) {
  // Other timers are ignored.
  if (id != m_wTimerID) return;
  _SetVisiable(false);
  KillPetTimer(id);
}

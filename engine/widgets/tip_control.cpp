#include "engine/widgets/tip_control.h"

#include <algorithm>

#include "engine/core/dx_engine.h"
#include "engine/widgets/nine_frame.h"
#include "platform/win32/input.h"
#include "platform/win32/screen.h"

namespace NEngine {
namespace {

constexpr float kBorder = 10;
constexpr float kCharWidth = 12;
constexpr DWORD kWordBreak = 16;  // DT_WORDBREAK

// Compared as numbers: the two orders are separate enumerations.
constexpr bool SameOrder(int panel, int frame) { return panel == frame; }
static_assert(SameOrder(CTipControl::FRAME_PARTS, NINE_PART_COUNT) && SameOrder(CTipControl::FRAME_TOP, NINE_TOP) &&
                  SameOrder(CTipControl::FRAME_CENTER, NINE_CENTRE) &&
                  SameOrder(CTipControl::FRAME_TOP_LEFT, NINE_TOP_LEFT) &&
                  SameOrder(CTipControl::FRAME_BOTTOM_RIGHT, NINE_BOTTOM_RIGHT),
              "the panel keeps its frame images in the nine-part frame's order");

// The frame images, in the order the nine-part frame keeps its parts.
struct FrameParts {
  explicit FrameParts(CDxImage* images) {
    for (int i = 0; i < NINE_PART_COUNT; ++i) parts[i] = &images[i];
  }
  CDxImage* parts[NINE_PART_COUNT];
};

// Every part shows one cut of the same picture, with fixed borders whatever the picture's size.
void CutFrame(CDxImage* images, const char* picture) {
  for (int i = 0; i < NINE_PART_COUNT; ++i) images[i].LoadResource(picture != nullptr ? picture : "");
  CutNineFrame(FrameParts(images).parts);
}

void LayFrame(CDxImage* images, float w, float h) { LayNineFrame(FrameParts(images).parts, w, h); }

void SetTipFont(CDxText& text, DWORD colour, unsigned int weight) {
  text.SetColor(colour);
  text.SetFont(12, 0, weight, 0, 0, 0, "宋体");
}

// Beside the pointer, or above it / to its left when the panel would cross the client area's
// bottom / right edge. The fallback places are written without the virtual setters, as the
// panel has always done, so a subclass's _SetX/_SetY hears only the ordinary places.
void PlaceAtPointer(CDxContainer& panel) {
  POINT pointer = {0, 0};
  GetCursorPos(&pointer);
  RECT client = {0, 0, 0, 0};
  if (CDxEngine* engine = CSingleton<CDxEngine>::SingletonPtr()) {
    engine->ScreenToClient(&pointer);
    engine->GetRenderRect(&client);
  }
  const float w = panel._GetWidth(), h = panel._GetHeight();
  const float x = static_cast<float>(pointer.x), y = static_cast<float>(pointer.y);
  const float right = static_cast<float>(client.right), bottom = static_cast<float>(client.bottom);
  if (y + kBorder < bottom - h) {
    panel._SetY(y);
  } else {
    panel.CDxElement::_SetY(y - h - kBorder);
  }
  if (right - w > x + kBorder) {
    panel._SetX(x + kBorder);
  } else {
    panel.CDxElement::_SetX(right - w - kBorder);
  }
}

bool LeftButtonHeld() { return (GetAsyncKeyState(VK_LBUTTON) & 0x8000) != 0; }

// The panel's wrapped body is `width` characters of 12 pixels.
float BodyWidth(unsigned char width) { return kCharWidth * static_cast<float>(width); }
float Lines(int count, unsigned char width) { return static_cast<float>(count) / static_cast<float>(width); }

}  // namespace

// ---------------------------------------------------------------------------------------------
// CTipControl

CTipControl::CTipControl() : m_nState(0) {}

CTipControl::~CTipControl() {
  KillGameTimer(kShowTimer);
  KillGameTimer(kSpareTimer);
}

// The timer base is not copied: a pending show belongs to the panel that was asked.
CTipControl::CTipControl(const CTipControl& other)
    : CDxContainer(other),
      CGameTimer(),
      m_nState(other.m_nState == 1 && other._GetVisiable() ? 1 : 0),
      m_txtTitle(other.m_txtTitle),
      m_txtBody(other.m_txtBody) {
  for (int i = 0; i < FRAME_PARTS; ++i) m_imgFrame[i] = other.m_imgFrame[i];
  if (other.HasFrame()) AppendParts();
}

CTipControl& CTipControl::operator=(const CTipControl& other) {
  if (this == &other) return *this;
  KillGameTimer(kShowTimer);
  KillGameTimer(kSpareTimer);
  CDxContainer::operator=(other);
  for (int i = 0; i < FRAME_PARTS; ++i) m_imgFrame[i] = other.m_imgFrame[i];
  m_nState = other.m_nState == 1 && other._GetVisiable() ? 1 : 0;
  m_txtTitle = other.m_txtTitle;
  m_txtBody = other.m_txtBody;
  if (other.HasFrame() && !HasFrame()) AppendParts();
  return *this;
}

bool CTipControl::HasFrame() const {
  return GetChildIndex(const_cast<CDxImage*>(&m_imgFrame[0])) != kNoChild;
}

void CTipControl::AppendParts() {
  for (CDxImage& part : m_imgFrame) AddChild(&part);
  AddChild(&m_txtTitle);
  AddChild(&m_txtBody);
}

void CTipControl::InitTipControl(const char* framePicture) {
  if (!HasFrame()) AppendParts();
  SetTipFont(m_txtTitle, 0xFF505050, 400);
  SetTipFont(m_txtBody, 0xFF434343, 100);
  m_txtBody.SetAutoBreak(kWordBreak);
  CutFrame(m_imgFrame, framePicture);
  CDxContainer::_SetVisiable(false);
  _SetEnableMouse(false);
  _SetEnableDrag(false);
}

void CTipControl::ShowTipControl(unsigned char mode) {
  if (mode == 2) {
    m_nState = 0;
    KillGameTimer(kShowTimer);
    KillGameTimer(kSpareTimer);
    CDxContainer::_SetVisiable(false);
  } else if (mode == 1) {
    PlaceAtPointer(*this);
    CDxContainer::_SetVisiable(true);
  }
}

bool CTipControl::BeginShow(const char* text) {
  if (text == nullptr || *text == '\0' || LeftButtonHeld()) return false;
  ShowTipControl(2);
  SetGameTimer(kShowTimer, kShowDelay, 1);
  m_nState = 1;
  m_txtBody._SetPos(SPoint(5, 5));
  m_txtBody._SetVisiable(true);
  return true;
}

bool CTipControl::ShowTipControl(const char* title, const char* text, unsigned char width) {
  if (!BeginShow(text)) return false;
  // A title without a width prepares nothing more: the delay shows the panel as it was last
  // prepared, and nothing divides by the width.
  if (title != nullptr && width == 0) return true;
  if (title == nullptr) {
    m_txtBody.SetTextFmt("%s", text);
    const float textWidth = m_txtBody.GetWidth();
    m_txtBody._SetSize(SSize(textWidth + 6, 14));
    DeepTipControl(textWidth + 14, 22);
  } else {
    m_txtBody.SetTextFmt("%s\n\n%s", title, text);
    const float height = kCharWidth * (Lines(m_txtBody.GetNP(), width) + 2.5f);
    m_txtBody._SetSize(SSize(BodyWidth(width), height));
    DeepTipControl(BodyWidth(width) + 10, height + 12);
  }
  return true;
}

void CTipControl::DeepTipControl(float width, float height) {
  LayFrame(m_imgFrame, width, height);
  CDxElement::_SetSize(SSize(width, height));
}

bool CTipControl::IsTipActive() { return m_nState == 1; }

bool CTipControl::GetVisiable() { return _GetVisiable(); }

bool CTipControl::OnGameTimer(WORD id, DWORD, DWORD, DWORD) {
  KillGameTimer(id);
  ShowTipControl(1);
  return true;
}

// ---------------------------------------------------------------------------------------------
// CTipControlEx

CTipControlEx::CTipControlEx() : m_nState(0) {}

CTipControlEx::~CTipControlEx() {
  KillGameTimer(kShowTimer);
  KillGameTimer(kSpareTimer);
}

CTipControlEx::CTipControlEx(const CTipControlEx& other)
    : CDxContainer(other),
      CGameTimer(),
      m_nState(other.m_nState == 1 && other._GetVisiable() ? 1 : 0),
      m_txtTitle(other.m_txtTitle),
      m_txtBody(other.m_txtBody),
      m_txtExtra(other.m_txtExtra) {
  for (int i = 0; i < FRAME_PARTS; ++i) m_imgFrame[i] = other.m_imgFrame[i];
  if (other.HasFrame()) AppendParts();
}

CTipControlEx& CTipControlEx::operator=(const CTipControlEx& other) {
  if (this == &other) return *this;
  KillGameTimer(kShowTimer);
  KillGameTimer(kSpareTimer);
  CDxContainer::operator=(other);
  for (int i = 0; i < FRAME_PARTS; ++i) m_imgFrame[i] = other.m_imgFrame[i];
  m_nState = other.m_nState == 1 && other._GetVisiable() ? 1 : 0;
  m_txtTitle = other.m_txtTitle;
  m_txtBody = other.m_txtBody;
  m_txtExtra = other.m_txtExtra;
  if (other.HasFrame() && !HasFrame()) AppendParts();
  return *this;
}

bool CTipControlEx::HasFrame() const {
  return GetChildIndex(const_cast<CDxImage*>(&m_imgFrame[0])) != kNoChild;
}

void CTipControlEx::AppendParts() {
  for (CDxImage& part : m_imgFrame) AddChild(&part);
  AddChild(&m_txtTitle);
  AddChild(&m_txtExtra);
  AddChild(&m_txtBody);
}

void CTipControlEx::InitTipControl(const char* framePicture) {
  if (!HasFrame()) AppendParts();
  SetTipFont(m_txtTitle, 0xFFFFF000, 400);
  SetTipFont(m_txtExtra, 0xFFFFFFFF, 400);
  SetTipFont(m_txtBody, 0xFFFFFFFF, 100);
  m_txtBody.SetAutoBreak(kWordBreak);
  CutFrame(m_imgFrame, framePicture);
  CDxContainer::_SetVisiable(false);
  _SetEnableMouse(false);
  _SetEnableDrag(false);
}

void CTipControlEx::ShowTipControl(unsigned char mode) {
  if (mode == 2) {
    m_nState = 0;
    KillGameTimer(kShowTimer);
    KillGameTimer(kSpareTimer);
    CDxContainer::_SetVisiable(false);
  } else if (mode == 1) {
    PlaceAtPointer(*this);
    CDxContainer::_SetVisiable(true);
  }
}

bool CTipControlEx::BeginShow(const char* text) {
  if (text == nullptr || *text == '\0' || LeftButtonHeld()) return false;
  ShowTipControl(2);
  SetGameTimer(kShowTimer, kShowDelay, 1);
  m_nState = 1;
  m_txtBody._SetPos(SPoint(5, 5));
  m_txtBody._SetVisiable(true);
  m_txtTitle._SetPos(SPoint(5, 5));
  m_txtTitle._SetVisiable(true);
  return true;
}

bool CTipControlEx::ShowTipControl(const char* title, const char* text, unsigned char width) {
  if (!BeginShow(text)) return false;
  if (title == nullptr) {
    m_txtTitle._SetVisiable(false);
    m_txtBody.SetTextFmt("%s", text);
    const float textWidth = m_txtBody.GetWidth();
    m_txtBody._SetSize(SSize(textWidth + 6, 14));
    DeepTipControl(textWidth + 14, 22);
    return true;
  }
  // As the plain panel: a title without a width prepares nothing more.
  if (width == 0) return true;
  const bool titled = *title != '\0';
  if (titled) {
    m_txtBody.SetTextFmt("\n\n%s", text);
  } else {
    m_txtBody.SetTextFmt("%s", text);
  }
  m_txtTitle.SetText(title);
  const float height = titled ? kCharWidth * (Lines(m_txtBody.GetNP(), width) + 3) : kCharWidth;
  m_txtBody._SetSize(SSize(BodyWidth(width), height));
  DeepTipControl(BodyWidth(width) + 10, height + 12);
  return true;
}

bool CTipControlEx::ShowTipControlEX(const char* title, const char* text, unsigned char width, const char* extra,
                                     unsigned char style) {
  // Only a non-empty title wraps the body at the width, and so divides by it: such a call is
  // refused before anything changes.
  if (title != nullptr && *title != '\0' && width == 0) return false;
  if (!BeginShow(text)) return false;
  m_txtExtra._SetVisiable(false);
  m_txtExtra._SetPos(SPoint(5, 5));
  if (title == nullptr) m_txtTitle._SetVisiable(false);

  const bool hasExtra = extra != nullptr && *extra != '\0';
  if (hasExtra) {
    m_txtExtra.SetTextFmt("\n\n%s", extra);
    m_txtExtra._SetVisiable(true);
    if (style == kStyleGreen) {
      m_txtExtra.SetColor(0xFF00FF00);
    } else if (style == kStyleRed) {
      m_txtExtra.SetColor(0xFFFF0000);
    }
    m_txtExtra._SetWidth(120);
  }

  const bool titled = title != nullptr && *title != '\0';
  if (titled) {
    m_txtTitle.SetText(title);
    m_txtBody.SetTextFmt("\n\n%s", text);
  } else {
    // An empty title is not written: the title element stays shown with whatever title it was
    // last given, as this panel has always behaved.
    m_txtBody.SetTextFmt("%s", text);
  }

  float height = kCharWidth;
  if (titled) height = kCharWidth * (Lines(m_txtBody.GetNP(), width) + 3) + (hasExtra ? 24 : 0);
  m_txtBody._SetSize(SSize(BodyWidth(width), height));
  DeepTipControl(BodyWidth(width) + 10, height + 12);
  return true;
}

void CTipControlEx::DeepTipControl(float width, float height) {
  LayFrame(m_imgFrame, width, height);
  CDxElement::_SetSize(SSize(width, height));
}

bool CTipControlEx::IsTipActive() { return m_nState == 1; }

bool CTipControlEx::GetVisiable() { return _GetVisiable(); }

bool CTipControlEx::OnGameTimer(WORD id, DWORD, DWORD, DWORD) {
  KillGameTimer(id);
  ShowTipControl(1);
  return true;
}

}  // namespace NEngine

#include "engine/widgets/tip_panel.h"

#include "engine/render/dx_engine.h"
#include "engine/widgets/nine_frame.h"
#include "platform/win32/user/display/screen.h"
#include "platform/win32/user/input/input.h"

namespace NEngine {
namespace {

// The gap kept between the panel and the pointer or the window's edge.
constexpr float kGap = 10;
constexpr DWORD kWordBreak = 16;  // DT_WORDBREAK

// The frame images, in the order the nine-part frame keeps its parts.
struct FrameParts {
  explicit FrameParts(CDxImage* images) {
    for (int i = 0; i < NINE_PART_COUNT; ++i) parts[i] = &images[i];
  }
  CDxImage* parts[NINE_PART_COUNT];
};

bool LeftButtonHeld() { return (GetAsyncKeyState(VK_LBUTTON) & 0x8000) != 0; }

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
  if (y + kGap < bottom - h) {
    panel._SetY(y);
  } else {
    panel.CDxElement::_SetY(y - h - kGap);
  }
  if (right - w > x + kGap) {
    panel._SetX(x + kGap);
  } else {
    panel.CDxElement::_SetX(right - w - kGap);
  }
}

}  // namespace

CTipPanel::CTipPanel(DWORD showDelay, CDxText* middle) : m_nState(0), m_dwShowDelay(showDelay), m_pMiddle(middle) {}

CTipPanel::~CTipPanel() {
  KillGameTimer(kShowTimer);
  KillGameTimer(kSpareTimer);
}

// The timer base is not copied: a pending show belongs to the panel that was asked. The parts are
// appended by the derived panel once its middle text is built (AppendPartsOf).
CTipPanel::CTipPanel(const CTipPanel& other, CDxText* middle)
    : CDxContainer(other),
      CGameTimer(),
      m_nState(other.m_nState == 1 && other._GetVisiable() ? 1 : 0),
      m_txtTitle(other.m_txtTitle),
      m_txtBody(other.m_txtBody),
      m_dwShowDelay(other.m_dwShowDelay),
      m_pMiddle(middle) {
  for (int i = 0; i < FRAME_PARTS; ++i) m_imgFrame[i] = other.m_imgFrame[i];
}

void CTipPanel::AppendPartsOf(const CTipPanel& other) {
  if (other.HasFrame() && !HasFrame()) AppendParts();
}

CTipPanel& CTipPanel::operator=(const CTipPanel& other) {
  if (this == &other) return *this;
  KillGameTimer(kShowTimer);
  KillGameTimer(kSpareTimer);
  CDxContainer::operator=(other);
  for (int i = 0; i < FRAME_PARTS; ++i) m_imgFrame[i] = other.m_imgFrame[i];
  m_nState = other.m_nState == 1 && other._GetVisiable() ? 1 : 0;
  m_txtTitle = other.m_txtTitle;
  m_txtBody = other.m_txtBody;
  AppendPartsOf(other);
  return *this;
}

bool CTipPanel::HasFrame() const { return GetChildIndex(const_cast<CDxImage*>(&m_imgFrame[0])) != kNoChild; }

void CTipPanel::AppendParts() {
  for (CDxImage& part : m_imgFrame) AddChild(&part);
  AddChild(&m_txtTitle);
  if (m_pMiddle) AddChild(m_pMiddle);
  AddChild(&m_txtBody);
}

void CTipPanel::SetTipFont(CDxText& text, DWORD colour, unsigned int weight) {
  text.SetColor(colour);
  text.SetFont(12, 0, weight, 0, 0, 0, "宋体");
}

void CTipPanel::InitPanel(const char* framePicture, DWORD titleColour, DWORD bodyColour) {
  if (!HasFrame()) AppendParts();
  SetTipFont(m_txtTitle, titleColour, 400);
  SetTipFont(m_txtBody, bodyColour, 100);
  m_txtBody.SetAutoBreak(kWordBreak);
  // Every part shows one cut of the same picture, with fixed borders whatever its size.
  for (CDxImage& part : m_imgFrame) part.LoadResource(framePicture != nullptr ? framePicture : "");
  CutNineFrame(FrameParts(m_imgFrame).parts);
  CDxContainer::_SetVisiable(false);
  _SetEnableMouse(false);
  _SetEnableDrag(false);
}

void CTipPanel::ShowTipControl(unsigned char mode) {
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

bool CTipPanel::BeginShow(const char* text) {
  if (text == nullptr || *text == '\0' || LeftButtonHeld()) return false;
  ShowTipControl(2);
  SetGameTimer(kShowTimer, m_dwShowDelay, 1);
  m_nState = 1;
  m_txtBody._SetPos(SPoint(5, 5));
  m_txtBody._SetVisiable(true);
  return true;
}

void CTipPanel::ShowOneLine(const char* text) {
  m_txtBody.SetTextFmt("%s", text);
  const float textWidth = m_txtBody.GetWidth();
  m_txtBody._SetSize(SSize(textWidth + 6, 14));
  DeepTipControl(textWidth + 14, 22);
}

void CTipPanel::SizeBody(unsigned char width, float height) {
  const float bodyWidth = kCharWidth * static_cast<float>(width);
  m_txtBody._SetSize(SSize(bodyWidth, height));
  DeepTipControl(bodyWidth + 10, height + 12);
}

float CTipPanel::BodyLines(unsigned char width) {
  return static_cast<float>(m_txtBody.GetNP()) / static_cast<float>(width);
}

void CTipPanel::DeepTipControl(float width, float height) {
  LayNineFrame(FrameParts(m_imgFrame).parts, width, height);
  CDxElement::_SetSize(SSize(width, height));
}

bool CTipPanel::IsTipActive() { return m_nState == 1; }

bool CTipPanel::GetVisiable() { return _GetVisiable(); }

bool CTipPanel::OnGameTimer(WORD id, DWORD, DWORD, DWORD) {
  KillGameTimer(id);
  ShowTipControl(1);
  return true;
}

}  // namespace NEngine

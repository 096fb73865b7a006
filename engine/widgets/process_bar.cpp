/*
 * Builds and steps a progress bar whose images it creates as its own children. Create makes them
 * and fixes the pixels per step, the StepIt overloads cut the bar picture to a length, and ReSetIt
 * returns it to the start. m_fLength holds the running length only for the one-step StepIt and
 * ReSetIt. StepIt(n) works from n alone and leaves that length unchanged. The front image's mouse
 * move and leave events are passed on as the bar's own.
 */
#include "engine/widgets/process_bar.h"

#include <algorithm>

#include "engine/events/event_names.h"

namespace NEngine {

// One step keeps the division in Create and the step arithmetic away from 0 even before Create
// runs.
CProcessBar::CProcessBar()
    : m_pBack(nullptr),
      m_pBar(nullptr),
      m_pFront(nullptr),
      m_nStep(1),
      m_dwSteps(1),
      m_fLength(0),
      m_enFlag(PROCESS_HORIZONTAL) {}

CProcessBar::~CProcessBar() { DeleteImages(); }

void CProcessBar::DeleteImages() {
  // An image's destructor takes it out of this container's children.
  delete m_pFront;
  delete m_pBar;
  delete m_pBack;
  // Nulled so a later Create or the destructor deletes nothing twice.
  m_pFront = m_pBar = m_pBack = nullptr;
}

CDxImage* CProcessBar::MakeImage(const BaseString& name) {
  CDxImage* image = new CDxImage();
  AddChild(image);
  image->LoadResource(name);
  return image;
}

void CProcessBar::Create(const BaseString& back, const BaseString& bar, const SRect& barRect, unsigned long steps,
                         enProcessFlag direction, const BaseString& front) {
  // Dropping the old images first is what lets Create run again.
  DeleteImages();
  m_dwSteps = static_cast<DWORD>(steps == 0 ? 1 : steps);
  m_rcBar = barRect;
  m_enFlag = direction;
  // barRect's right and bottom are read as the bar's width and height.
  const float width = FullWidth(), height = FullHeight();

  if (!back.empty()) m_pBack = MakeImage(back);
  m_pBar = MakeImage(bar);
  m_pBar->_SetSize(SSize(width, height));

  // Whole pixels per step: the bar's length truncated, then divided without a remainder.
  const float full = IsHorizontal() ? width : height;
  // A length of zero or below gives 0 pixels per step.
  const DWORD pixels = full > 0 ? static_cast<DWORD>(full) : 0;
  // For example, a width of 203 with 10 steps gives 20 pixels per step, so the bar is full at 200.
  m_nStep = static_cast<int32_t>(pixels / m_dwSteps);
  // A horizontal bar grows from 0; a vertical one starts whole and shrinks in the one-step StepIt.
  m_fLength = IsHorizontal() ? 0 : height;

  if (!front.empty()) {
    m_pFront = new CDxImage();
    AddChild(m_pFront);
    // Mouse input is enabled on the bar and on the front image so the front's move and leave
    // events reach the hooks.
    _SetEnableMouse(true);
    m_pFront->_SetEnableMouse(true);
    m_pFront->HookEvent(EVT_MOVE, TCallBack(&CProcessBar::OnMouseShift, this));
    m_pFront->HookEvent(EVT_LEAVE, TCallBack(&CProcessBar::OnMouseleave, this));
    m_pFront->LoadResource(front);
    // Centres the bar inside the front picture; the front must be loaded first so its size is
    // known.
    m_pBar->_SetPos(SPoint((m_pFront->_GetWidth() - m_pBar->_GetWidth()) / 2,
                           (m_pFront->_GetHeight() - m_pBar->_GetHeight()) / 2));
  }
}

void CProcessBar::SetStep(unsigned long step) { m_nStep = static_cast<int32_t>(step == 0 ? 1 : step); }

void CProcessBar::StepIt(unsigned long n) {
  // n equal to the number of steps is allowed and shows the full bar.
  if (!m_pBar || n > m_dwSteps) return;
  const float width = FullWidth(), height = FullHeight();
  // The 64-bit product keeps a large n from overflowing. For example, 10 steps at 20 pixels gives
  // 200.
  const float length = static_cast<float>(static_cast<int64_t>(n) * m_nStep);
  if (IsHorizontal()) {
    m_pBar->SetCliperRect(SRect(0, 0, length, height));
    m_pBar->_SetSize(SSize(length, height));
  } else {
    // The vertical bar is cut from the top. With a height of 100 and a length of 30, the clip
    // starts at 30 and the 70 pixels left sit at y 30, so the bottom stays put.
    m_pBar->_SetY(0);
    m_pBar->SetCliperRect(SRect(0, length, width, height));
    m_pBar->_SetSize(SSize(width, height - length));
    m_pBar->_SetY(length);
  }
}

void CProcessBar::StepIt(unsigned long total, unsigned long done) {
  unsigned long n = 0;
  if (total != 0) {
    // done is capped at total. For example, total 8, done 3 and 10 steps gives 0.375 × 10 = 3.75,
    // which is truncated to 3 steps.
    const double part = static_cast<double>(std::min(done, total)) / static_cast<double>(total);
    n = static_cast<unsigned long>(part * static_cast<double>(m_dwSteps));
  }
  StepIt(n);
}

void CProcessBar::StepIt() {
  if (!m_pBar) return;
  const float width = FullWidth(), height = FullHeight();
  if (IsHorizontal()) {
    m_fLength += static_cast<float>(m_nStep);
    // An overshoot sets the stored length to the width and returns without redrawing, so the
    // picture keeps its last size.
    if (m_fLength > width) {
      m_fLength = width;
      return;
    }
    m_pBar->SetCliperRect(SRect(0, 0, m_fLength, height));
    m_pBar->_SetSize(SSize(m_fLength, height));
  } else {
    // Past empty the bar stays empty rather than cutting outside its picture.
    m_fLength = std::max(m_fLength - static_cast<float>(m_nStep), 0.0f);
    // Keeps the bottom m_fLength pixels of the picture.
    m_pBar->SetCliperRect(SRect(0, height - m_fLength, width, height));
    m_pBar->_SetSize(SSize(width, m_fLength));
  }
}

void CProcessBar::ReSetIt() {
  if (!m_pBar) return;
  const float width = FullWidth(), height = FullHeight();
  if (IsHorizontal()) {
    // A horizontal reset only shrinks the size to 0 and leaves the clip as it was.
    m_pBar->_SetSize(SSize(0, height));
    m_fLength = 0;
  } else {
    m_pBar->_SetY(0);
    // A vertical reset shows the whole picture again, cut from barRect's own left and top.
    m_pBar->SetCliperRect(SRect(m_rcBar.left, m_rcBar.top, m_rcBar.left + width, m_rcBar.top + height));
    m_pBar->_SetSize(SSize(width, height));
    m_fLength = height;
  }
}

void CProcessBar::SetImgPos(SPoint pos) {
  if (m_pBar) m_pBar->_SetPos(pos);
}

void CProcessBar::SetBakPos(SPoint pos) {
  if (m_pBack) m_pBack->_SetPos(pos);
}

void CProcessBar::SetFrontPos(SPoint pos) {
  if (m_pFront) m_pFront->_SetPos(pos);
}

TResult CProcessBar::OnMouseShift(const CEventArgs& args) {
  // Re-raised on the bar so owners can hook the bar rather than its front image.
  FireEvent(EVT_MOVE, args);
  return TR_HANDLED;
}

TResult CProcessBar::OnMouseleave(const CEventArgs& args) {
  FireEvent(EVT_LEAVE, args);
  return TR_HANDLED;
}

}  // namespace NEngine

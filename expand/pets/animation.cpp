/*
 * Plays a frame animation cut from one picture whose frames lie in a grid. LoadAnimation reads the
 * frame record and places the image, and ShowFrame clips it to frame n. PlayAnimation arms the
 * timer, and OnPetTimer advances frames, loops, or stops and tells the owner. m_nTimerID starts at
 * -1, so PlayAnimation fails until an id is assigned.
 */
#include "expand/pets/animation.h"

#include "expand/picture_loading.h"

namespace {
// With rate 0 this gives 1000 / 40 = 25 ms per frame.
constexpr int kDefaultRate = 40;
}

CAnimation::CAnimation()
    : m_nTimerID(-1),
      m_dwInterval(25),
      m_nPerRow(0),
      m_nFrameCount(0),
      m_fFrameWidth(0),
      m_fFrameHeight(0),
      m_nCurrent(0),
      m_nFirst(0),
      m_nToShow(0),
      m_cbLoop(0),
      m_bPlaying(false),
      m_pOwner(nullptr) {}

CAnimation::~CAnimation() {
  if (m_nTimerID >= 0) KillPetTimer(static_cast<WORD>(m_nTimerID));
}

bool CAnimation::LoadAnimation(const tagFrameRecord* record, const char* picture, const SPoint& origin) {
  if (!record || !picture || !*picture) return false;
  m_nPerRow = record->cbPerRow;
  m_nFrameCount = record->cbCount;
  // A rate of 10 gives 100 ms.
  m_dwInterval = 1000 / (record->cbRate != 0 ? record->cbRate : kDefaultRate);
  m_fFrameHeight = record->cbHeight;
  LoadPictureInto(m_Image, picture);
  // The data file refuses records with frames but no frames per row.
  m_fFrameWidth = m_nPerRow != 0 ? m_Image.GetResourceSize().width / m_nPerRow : 0;
  ShowFrame(0);
  m_Image._SetVisiable(false);
  // The record's offset is relative to the origin.
  m_Image._SetPos(SPoint(record->nX + origin.x, record->nY + origin.y));
  return true;
}

bool CAnimation::PlayAnimation() {
  // Needs frames to show and an assigned timer id.
  if (m_nFrameCount <= 0 || m_nTimerID < 0) return false;
  m_nCurrent = m_nFirst = 0;
  m_cbLoop = 0;
  m_nToShow = m_nFrameCount;
  m_Image._SetVisiable(true);
  ShowFrame(0);
  m_bPlaying = true;
  SetPetTimer(static_cast<WORD>(m_nTimerID), m_dwInterval, static_cast<DWORD>(m_nFrameCount));
  return true;
}

void CAnimation::StopAnimation() {
  if (m_nTimerID >= 0) KillPetTimer(static_cast<WORD>(m_nTimerID));
  m_bPlaying = false;
  m_Image._SetVisiable(false);
}

void CAnimation::ShowFrame(int n) {
  if (m_nPerRow <= 0 || n >= m_nFrameCount) return;
  // With 5 frames per row, frame 7 is column 2 of row 1, clipped from (2w, h).
  const float x = (n % m_nPerRow) * m_fFrameWidth, y = (n / m_nPerRow) * m_fFrameHeight;
  m_Image.SetCliperRect(SRect(x, y, x + m_fFrameWidth, y + m_fFrameHeight));
}

void CAnimation::OnPetTimer(WORD id, DWORD) {
  // The id is cast to a signed type to match the signed timer id.
  if (static_cast<int16_t>(id) != m_nTimerID || !m_bPlaying) return;
  ++m_nCurrent;
  if (m_nCurrent < m_nToShow) {
    ShowFrame(m_nCurrent);
    return;
  }
  if (m_cbLoop) {
    // Looping restarts from m_nFirst and re-arms the timer.
    m_nCurrent = m_nFirst;
    ShowFrame(m_nCurrent);
    SetPetTimer(static_cast<WORD>(m_nTimerID), m_dwInterval, static_cast<DWORD>(m_nFrameCount));
    return;
  }
  KillPetTimer(id);
  m_bPlaying = false;
  if (m_nFrameCount != 0) {
    m_Image._SetVisiable(false);
    // Last: the owner may start another animation, or this one again.
    if (m_pOwner) m_pOwner->OnCartoonEnd(this);
  }
}

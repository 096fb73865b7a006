/*
 * Runs one egg of the draw. InitEgg loads the four pictures, each clipped to one 102x105 cell and
 * hidden, and lays a 59x70 hit area over them; hover, leave and click on that area go through
 * FireEgg. PlayEgg stores a strip's cell layout, shows one picture's first frame and starts the
 * egg's timer. OnGameTimer rebuilds the strip from the stored fields and moves that picture on one
 * frame per tick. Each egg's timer id comes from GetCurTimer at construction, and ids that are not
 * its own go to the base handler.
 */
#include "tourney/views/egg_ernie.h"

#include "engine/events/event_names.h"
#include "tourney/views/egg_event.h"

CEggErnie::CEggErnie()
    : NEngine::CDxContainer(NEngine::DX_ELE_CONTAINER),
      m_nPerRow(0),
      m_nFrames(0),
      m_nPicture(kNoPicture),
      m_wNumber(0),
      m_wTimerID(GetCurTimer()),
      m_fCellWidth(kWidth),
      m_fCellHeight(kHeight) {}

CEggErnie::~CEggErnie() {
  for (NEngine::CDxImage& picture : m_imgEggs) RemoveChild(&picture);
  RemoveChild(&m_imgHit);
}

void CEggErnie::InitEgg(int16_t number) {
  m_wNumber = number;
  for (int i = 0; i < kPictures; ++i) {
    NEngine::CDxImage& picture = m_imgEggs[i];
    picture.Load("circus\\egg\\%d.png", i);
    picture.SetCliperRect(SRect(0, 0, kWidth, kHeight));
    picture._SetVisiable(false);
    AddChild(&picture);
  }
  m_imgHit._SetPos(SPoint(36, 17));
  m_imgHit._SetSize(SSize(59, 70));
  m_imgHit._SetEnableMouse(true);
  m_imgHit.HookEvent(NEngine::EVT_HOVER, NEngine::TCallBack(&CEggErnie::OnHitOver, this));
  m_imgHit.HookEvent(NEngine::EVT_LEAVE, NEngine::TCallBack(&CEggErnie::OnHitExit, this));
  m_imgHit.HookEvent(NEngine::EVT_LCLICK, NEngine::TCallBack(&CEggErnie::OnHitClick, this));
  AddChild(&m_imgHit);
  _SetSize(SSize(kWidth, kHeight));
  _SetEnableMouse(true);
}

void CEggErnie::PlayEgg(const tagSpriteStrip& strip, int32_t kind) {
  m_nPerRow = strip.nPerRow;
  m_nFrames = strip.nFrames;
  m_fCellWidth = strip.fWidth;
  m_fCellHeight = strip.fHeight;
  for (NEngine::CDxImage& picture : m_imgEggs) picture._SetVisiable(false);
  // An out-of-range kind hides every picture and keeps the new cell sizes, but it touches neither
  // m_nPicture nor the running timer.
  if (kind < 0 || kind >= kPictures) return;
  // Idle and hover loop until told otherwise; a crack plays its frames once.
  const DWORD count = kind < 2 ? NEngine::CGameTimer::INFINITE_FIRES : static_cast<DWORD>(m_nFrames);
  m_nPicture = kind;
  NEngine::CDxImage& picture = m_imgEggs[kind];
  ShowStripFrame(picture, strip, 0);
  picture._SetVisiable(true);
  _SetVisiable(true);
  // A strip without frames has nothing to play (a count of 0 would never end).
  if (count == 0) {
    KillGameTimer(m_wTimerID);
    return;
  }
  SetGameTimer(m_wTimerID, kFrameMs, count);
}

bool CEggErnie::OnGameTimer(WORD id, DWORD elapsed, DWORD fires, DWORD remaining) {
  if (id != m_wTimerID) return NEngine::CGameTimer::OnGameTimer(id, elapsed, fires, remaining);
  if (m_nPicture < 0 || m_nPicture >= kPictures) return true;
  const tagSpriteStrip strip = {m_nPerRow, m_nFrames, m_fCellWidth, m_fCellHeight};
  NEngine::CDxImage& picture = m_imgEggs[m_nPicture];
  // On the last tick (fires equals the frame count, so a 6-frame crack ends at fires 6) the
  // picture holds its final frame 5, and only pictures 2 and 3 report Egg_Fill.
  if (m_nFrames > 0 && fires == static_cast<DWORD>(m_nFrames)) {
    ShowStripFrame(picture, strip, static_cast<DWORD>(m_nFrames - 1));
    if (m_nPicture == 2 || m_nPicture == 3) FireEvent(EVT_EGG_FILL, EggEvent(m_wNumber));
  } else {
    ShowStripFrame(picture, strip, fires);
  }
  return true;
}

NEngine::TResult CEggErnie::FireEgg(const BaseString& name) {
  // A late notice after the draw locked the eggs changes nothing.
  if (!m_imgHit._GetEnableMouse()) return NEngine::TR_HANDLED;
  FireEvent(name, EggEvent(m_wNumber));
  return NEngine::TR_HANDLED;
}

NEngine::TResult CEggErnie::OnHitOver(const NEngine::CEventArgs&) { return FireEgg(EVT_EGG_OVER); }

NEngine::TResult CEggErnie::OnHitExit(const NEngine::CEventArgs&) { return FireEgg(EVT_EGG_EXIT); }

NEngine::TResult CEggErnie::OnHitClick(const NEngine::CEventArgs&) { return FireEgg(EVT_EGG_LICK); }

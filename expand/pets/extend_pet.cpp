/*
 * Drives the player's own pet on top of CNormalPet. InitExtendPet must run first: it builds the
 * parts without the brand, adds the cage animations and hooks the buttons, the hit area and the
 * scene root. GivePet then loads a pet and starts the timers, which all come back through
 * OnPetTimer. The idle tick counts toward rest, each mood timer restarts itself with a new random
 * delay and fires ExtendEvent, and rest plays animation 18. m_nCurrent, shared with CNormalPet,
 * names the playing animation or cage step; OnCartoonEnd steps the cage chain and leaves every
 * other value to the base queue.
 */
#include "expand/pets/extend_pet.h"

#include <cstring>

#include "engine/events/event_names.h"
#include "expand/expand_events.h"
#include "platform/win32/kernel/crt.h"

namespace {

// One picture per cage step, in play order: begin, hold, shut.
const char* const kCagePictures[3] = {"pet\\extend\\coopB.png", "pet\\extend\\coopH.png", "pet\\extend\\coop.png"};
constexpr int kFirstCageFrame = 23;  // frame records 23 to 25 of a pet's table

}  // namespace

// The touch table starts zeroed, so before SetTouches every tease picks touch 0.
CExtendPet::CExtendPet() : m_wIdleCount(0), m_bResting(false), m_bOpenedByPress(false), m_fDisplay{}, m_wTouch{}, m_pRoot(nullptr) {}

CExtendPet::~CExtendPet() {
  // Every timer is killed before the parts go; the root hook is removed and the buttons are taken
  // out of whichever parent holds them.
  for (WORD timer : {TIMER_IDLE, TIMER_MOOD_1, TIMER_MOOD_2, TIMER_MOOD_3, TIMER_REST}) KillPetTimer(timer);
  if (m_pRoot) m_pRoot->UnHookEvent(NEngine::EVT_LUP, static_cast<const NEngine::CEventSet*>(static_cast<NEngine::CDxContainer*>(this)));
  if (NEngine::CDxContainer* parent = m_Control._GetParent()) parent->RemoveChild(&m_Control);
}

void CExtendPet::InitExtendPet(IPetMusic* music, NEngine::CUIRoot* root) {
  NEngine::CDxContainer* parent = _GetParent();
  (parent ? parent : static_cast<NEngine::CDxContainer*>(this))->AddChild(&m_Control);
  m_Control.InitControl(1);
  // The own pet has no brand or title.
  AddParts(false);
  for (CAnimation& cage : m_Cage) {
    // Cage animations report their ends to this pet, so OnCartoonEnd can step the chain.
    cage.SetOwner(this, kPetTimer);
    cage.GetImage()._SetVisiable(false);
    AddChild(&cage.GetImage());
  }
  m_imgHit._SetEnableMouse(true);
  m_pMusic = music;
  using Handler = NEngine::TResult (CExtendPet::*)(const NEngine::CEventArgs&);
  const Handler buttons[CBtnControl::BTN_COUNT] = {&CExtendPet::OnRelease, &CExtendPet::OnCage, &CExtendPet::OnTease,
                                                   &CExtendPet::OnSetting};
  for (int i = 0; i < CBtnControl::BTN_COUNT; ++i)
    m_Control.GetButton(i).HookEvent(NEngine::EVT_LUP, NEngine::TCallBack(buttons[i], this));
  m_imgHit.HookEvent(NEngine::EVT_LDOWN, NEngine::TCallBack(&CExtendPet::OnHitDown, this));
  m_pRoot = root;
  if (m_pRoot) m_pRoot->HookEvent(NEngine::EVT_LUP, NEngine::TCallBack(&CExtendPet::OnAnyRelease, this));
  _SetVisiable(false);
  _SetEnableMouse(true);
  _SetSize(SSize(kViewSize, kViewSize));
}

void CExtendPet::SetTouches(const uint16_t* touches) {
  // Null keeps the previous table; otherwise all kTouches entries are copied.
  if (touches) std::memcpy(m_wTouch, touches, sizeof m_wTouch);
}

bool CExtendPet::GivePet(uint16_t pet, const float* display, const tagFrameRecord* frames) {
  if (!display || !frames || pet >= PetDataFile::kPets) return false;
  // Giving the same pet again reloads nothing and restarts no timers.
  if (m_nPet == static_cast<int16_t>(pet)) return true;
  std::memcpy(m_fDisplay, display, sizeof m_fDisplay);
  LoadPet(pet, frames, display);
  m_Bubble.SetStyle(CAirControl::STYLE_ABOVE);
  PlaceControl();
  // Reads frame records 23 to 25, so frames must hold at least 26 records.
  for (int n = 0; n < 3; ++n) m_Cage[n].LoadAnimation(&frames[kFirstCageFrame + n], kCagePictures[n], SPoint(0, 0));
  for (WORD mood : {TIMER_MOOD_1, TIMER_MOOD_2, TIMER_MOOD_3}) StartMood(mood);
  SetPetTimer(TIMER_IDLE, kIdleTick, NEngine::CGameTimer::INFINITE_FIRES);
  return true;
}

// Each mood fires once with a random delay: mood 1 from 240000 to 479999, mood 2 from 1800000 to
// 7199999, mood 3 from 14400000 to 21599999. Any other id gets 0.
void CExtendPet::StartMood(WORD timer) {
  const DWORD roll = static_cast<DWORD>(qvwin::crt::rand());
  DWORD interval = 0;
  if (timer == TIMER_MOOD_1) interval = 240000 + roll % 240000;
  if (timer == TIMER_MOOD_2) interval = 1800000 + roll % 5400000;
  if (timer == TIMER_MOOD_3) interval = 14400000 + roll % 7200000;
  SetPetTimer(timer, interval, 1);
}

void CExtendPet::FireSpeech(uint16_t kind) {
  ExtendEvent event(static_cast<uint16_t>(m_nPet), kind);
  FireEvent(ExtendEvent::ExtendRand, event);
}

void CExtendPet::OnPetTimer(WORD id, DWORD) {
  switch (id) {
    case TIMER_IDLE:
      ++m_wIdleCount;
      // Only OnAnyRelease resets the count, so the third tick without a release stops the idle
      // tick and sets the rest timer for 100000 to 199999.
      if (m_wIdleCount > 2 && !m_bResting) {
        m_bResting = true;
        KillPetTimer(TIMER_IDLE);
        SetPetTimer(TIMER_REST, 100000 + static_cast<DWORD>(qvwin::crt::rand()) % 100000, 1);
      }
      break;
    case TIMER_MOOD_1:
    case TIMER_MOOD_2:
    case TIMER_MOOD_3:
      StartMood(id);
      // Moods 1 to 3 ask for speech kinds 2 to 4.
      FireSpeech(static_cast<uint16_t>(id - TIMER_MOOD_1 + 2));
      break;
    case TIMER_REST:
      KillPetTimer(TIMER_REST);
      // Rest fires once: the still picture is hidden and animation 18 plays with its music.
      m_imgStill._SetVisiable(false);
      m_nCurrent = kRestAnimation;
      PlayAnimation(kRestAnimation);
      break;
    default:
      break;
  }
}

void CExtendPet::OnCartoonEnd(CAnimation* animation) {
  // The chain runs begin, then hold with the still shown, then shut with the still hidden, and
  // ends with the caged half of the still shown.
  switch (m_nCurrent) {
    case CAGE_BEGIN:
      m_nCurrent = CAGE_HOLD;
      m_imgStill._SetVisiable(true);
      m_Cage[1].PlayAnimation();
      return;
    case CAGE_HOLD:
      m_nCurrent = CAGE_SHUT;
      m_imgStill._SetVisiable(false);
      m_Cage[2].PlayAnimation();
      return;
    case CAGE_SHUT:
      m_nCurrent = -1;
      m_imgStill._SetVisiable(true);
      ShowStillHalf(true);
      return;
    default:
      CNormalPet::OnCartoonEnd(animation);
  }
}

void CExtendPet::StopCurrent() {
  // Values from 23 up are treated as cage steps and stop all three; lower ones index the pet's
  // animations. The queue is cleared so that no queued step follows.
  if (m_nCurrent >= kFirstCageFrame) {
    for (CAnimation& cage : m_Cage) cage.StopAnimation();
  } else if (m_nCurrent >= 0) {
    m_Animations[m_nCurrent].StopAnimation();
  }
  m_Queue.clear();
  m_nCurrent = -1;
}

NEngine::TResult CExtendPet::OnRelease(const NEngine::CEventArgs&) {
  // Mode 1 brings back cage, tease and settings; the still goes back to its free half.
  m_Control.ViseControl(1);
  m_Control.ShowControl(false);
  StopCurrent();
  m_imgStill._SetVisiable(true);
  ShowStillHalf(false);
  return NEngine::TR_HANDLED;
}

NEngine::TResult CExtendPet::OnCage(const NEngine::CEventArgs&) {
  m_Control.ShowControl(false);
  // Mode 0 leaves only the release button visible.
  m_Control.ViseControl(0);
  StopCurrent();
  m_nCurrent = CAGE_BEGIN;
  m_imgStill._SetVisiable(true);
  // A chain without frames still ends caged.
  if (!m_Cage[0].PlayAnimation()) {
    m_nCurrent = -1;
    ShowStillHalf(true);
  }
  return NEngine::TR_HANDLED;
}

NEngine::TResult CExtendPet::OnTease(const NEngine::CEventArgs&) {
  // Teasing works only while the still is shown, so never while another animation plays.
  if (!m_imgStill._GetVisiable()) return NEngine::TR_HANDLED;
  const uint16_t touch = m_wTouch[qvwin::crt::rand() % PetDataFile::kTouches];
  // Touches of 26 or more do nothing at all.
  if (touch >= CAGE_SHUT) return NEngine::TR_HANDLED;
  m_imgStill._SetVisiable(false);
  m_nCurrent = static_cast<int16_t>(touch);
  // 23 to 25 name no animation of the pet: the still picture comes back at once.
  if (!PlayAnimation(touch)) CNormalPet::OnCartoonEnd(nullptr);
  // Speech kind 1 is asked for even when the touch had no frames.
  FireSpeech(1);
  return NEngine::TR_HANDLED;
}

NEngine::TResult CExtendPet::OnSetting(const NEngine::CEventArgs&) {
  m_Control.ShowControl(false);
  return NEngine::TR_HANDLED;
}

NEngine::TResult CExtendPet::OnHitDown(const NEngine::CEventArgs&) {
  // A press opens the buttons only when they are closed, placing them over the pet first.
  if (!m_Control._GetVisiable()) {
    PlaceControl();
    m_Control.ShowControl(true);
    m_bOpenedByPress = true;
  }
  return NEngine::TR_HANDLED;
}

NEngine::TResult CExtendPet::OnAnyRelease(const NEngine::CEventArgs&) {
  // The release of the press that opened the buttons reaches the root too: it keeps them open.
  if (m_bOpenedByPress) {
    m_bOpenedByPress = false;
  } else if (m_Control._GetVisiable()) {
    m_Control.ShowControl(false);
  }
  // Any release resets the idle count; during a pending rest, the rest timer is killed and the
  // idle tick restarts.
  m_wIdleCount = 0;
  if (m_bResting) {
    KillPetTimer(TIMER_REST);
    m_bResting = false;
    SetPetTimer(TIMER_IDLE, kIdleTick, NEngine::CGameTimer::INFINITE_FIRES);
  }
  return NEngine::TR_HANDLED;
}

void CExtendPet::PlaceControl() {
  const SSize still = m_imgStill.GetResourceSize();
  // Without a loaded still picture the buttons keep their place.
  if (still.width <= 0 || still.height <= 0) return;
  NEngine::CDxContainer* parent = m_Control._GetParent();
  const float parentX = parent && parent != this ? parent->_GetAbsRect().left : 0;
  const float parentY = parent && parent != this ? parent->_GetAbsRect().top : 0;
  const SRect& pet = _GetAbsRect();
  // Still width / 4 is the centre of the visible half: a still 200 wide at x 10, a pet at left
  // 100, a parent at 0 and buttons 170 wide give x 100 + 10 + 50 - 85 = 75.
  m_Control._SetPos(SPoint(IntegralOf(pet.left + m_imgStill._GetX() + still.width / 4 - parentX - m_Control.GetAWidth() / 2),
                           pet.top + m_imgStill._GetY() - parentY - m_Control.GetAHeigh()));
}

void CExtendPet::MoveTo(const SPoint& point) {
  // The point is taken as the still's bottom-left, unlike CNormalPet::MoveTo, and the buttons
  // follow.
  _SetPos(SPoint(point.x - m_imgStill._GetX(), point.y - m_imgStill._GetY() - m_imgStill._GetHeight()));
  PlaceControl();
}

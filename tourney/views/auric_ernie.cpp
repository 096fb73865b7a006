/*
 * Runs one golden-egg draw. Egg events pick each egg's animation, a click sends the hammer to that
 * egg, and the hammer's event cracks it. The fill event shows the prize and starts the countdown
 * timer, whose last fire closes the draw. One timer id, taken at construction, serves every draw.
 * ShowAuricErnie(true) resets the row for a new draw, and hiding stops every egg.
 */
#include "tourney/views/auric_ernie.h"

#include <cmath>

#include "engine/events/event_names.h"
#include "engine/render/dx_engine.h"
#include "tourney/views/egg_event.h"
#include "tourney/views/panel_text.h"

namespace {

// The egg number an egg's or the hammer's event names, or -1 when it names none of the row.
template <class Event>
int32_t EggOf(const NEngine::CEventArgs& args) {
  // The dynamic_cast makes an argument of another event type give -1 instead of being read as an
  // egg event.
  const Event* event = dynamic_cast<const Event*>(&args);
  if (!event || event->m_nEgg < 0 || event->m_nEgg >= CAuricErnie::kEggs) return -1;
  return event->m_nEgg;
}

}  // namespace

// The rows are indexed by kIdle, kHover, kCrack and kFourth. Idle and crack hold identical values,
// so only the kind passed to PlayEgg tells them apart.
const tagSpriteStrip CAuricErnie::kAnimations[4] = {
    {4, 8, 102, 105},  // idle
    {3, 3, 102, 105},  // hover
    {4, 8, 102, 105},  // crack
    {3, 9, 102, 105},  // the fourth picture's, never played by the draw
};

// The id is fixed for the object's life; SetGameTimer, KillGameTimer and the check in OnGameTimer
// all use it.
CAuricErnie::CAuricErnie() : NEngine::CDxContainer(NEngine::DX_ELE_CONTAINER), m_wTimerID(GetCurTimer()) {}

// The base container is destroyed after these members. Removing them here leaves it holding no
// pointers to destroyed children.
CAuricErnie::~CAuricErnie() {
  for (CEggErnie& egg : m_Eggs) RemoveChild(&egg);
  for (NEngine::CDxElement* child : std::initializer_list<NEngine::CDxElement*>{
           &m_Hammer, &m_txtPrize, &m_txtCountdown, &m_imgResult, &m_btnOk, &m_Serial})
    RemoveChild(child);
}

void CAuricErnie::InitAuricErnie() {
  m_imgResult.LoadResource("circus\\egg\\lottry.png");
  m_imgResult._SetPos(SPoint(57, 0));
  AddChild(&m_imgResult);
  m_Serial.InitFiveSerial("circus\\egg\\serial.png");
  m_Serial.SetPlace(SPoint(128, 112));
  AddChild(&m_Serial);
  AddPanelText(*this, m_txtPrize, 311, 86, 100, 14, 0xFF0A0A0A);
  AddPanelText(*this, m_txtCountdown, 321, 121, 20, 14, 0xFF0A0A0A);
  m_txtCountdown.SetAlignHorizontal(NEngine::ALIGN_CENTER);
  m_btnOk.Init("circus\\egg\\insure.png", 4, NEngine::BTN_RES_HORIZONTAL);
  m_btnOk._SetPos(SPoint(285, 117));
  m_btnOk.HookEvent(NEngine::EVT_LCLICK, NEngine::TCallBack(&CAuricErnie::OnOk, this));
  AddChild(&m_btnOk);
  for (int n = 0; n < kEggs; ++n) {
    CEggErnie& egg = m_Eggs[n];
    egg.InitEgg(static_cast<int16_t>(n));
    // Egg n sits at x = 100n and y 155, so the fifth egg is at (400, 155).
    egg._SetPos(SPoint(100 * static_cast<float>(n), 155));
    egg._SetVisiable(false);
    egg.HookEvent(EVT_EGG_FILL, NEngine::TCallBack(&CAuricErnie::OnEggFill, this));
    egg.HookEvent(EVT_EGG_EXIT, NEngine::TCallBack(&CAuricErnie::OnEggExit, this));
    egg.HookEvent(EVT_EGG_LICK, NEngine::TCallBack(&CAuricErnie::OnEggLick, this));
    egg.HookEvent(EVT_EGG_OVER, NEngine::TCallBack(&CAuricErnie::OnEggOver, this));
    AddChild(&egg);
  }
  m_Hammer.InitHammer();
  m_Hammer.HookEvent(EVT_HAMMER, NEngine::TCallBack(&CAuricErnie::OnHammer, this));
  AddChild(&m_Hammer);
  ShowPrizeParts(false);
  const CEggErnie& last = m_Eggs[kEggs - 1];
  // The width runs to the last egg's right edge: 400 plus its width. The height is fixed at 260.
  _SetSize(SSize(last._GetX() + last._GetWidth(), kHeight));
  _SetEnableMouse(true);
  _SetVisiable(false);
}

void CAuricErnie::ShowPrizeParts(bool show) {
  for (NEngine::CDxElement* part : std::initializer_list<NEngine::CDxElement*>{
           &m_imgResult, &m_btnOk, &m_Serial, &m_txtPrize, &m_txtCountdown})
    part->_SetVisiable(show);
}

void CAuricErnie::ShowAuricErnie(bool show) {
  if (show) {
    // A new draw starts from the row of eggs: no hammer, no prize of an earlier one.
    KillGameTimer(m_wTimerID);
    m_Hammer.StopHammer();
    ShowPrizeParts(false);
    for (CEggErnie& egg : m_Eggs) {
      egg.PlayEgg(kAnimations[kIdle], kIdle);
      // This re-enables the hit areas that OnEggLick locked.
      egg.GetHitArea()._SetEnableMouse(true);
    }
  } else {
    for (CEggErnie& egg : m_Eggs) {
      egg.StopEgg();
      egg._SetVisiable(false);
    }
  }
  _SetVisiable(show);
  // Recenter returns at once when the draw is hidden, so it only moves a draw being shown.
  Recenter();
}

void CAuricErnie::Recenter() {
  if (!_GetVisiable()) return;
  RECT render = {0, 0, 0, 0};
  if (NEngine::CDxEngine* engine = NEngine::CDxEngine::SingletonPtr()) engine->GetRenderRect(&render);
  // For a 1024 x 768 render rectangle and a 500-wide draw, x = floor(524 / 2) + 110 = 372 and y =
  // 768 - 260 - 100 = 408. Without an engine the rectangle stays zero.
  const float x = std::floor((static_cast<float>(render.right) - _GetWidth()) / 2) + 110;
  const float y = static_cast<float>(render.bottom) - kHeight - 100;
  _SetPos(SPoint(x, y));
}

bool CAuricErnie::OnGameTimer(WORD id, DWORD elapsed, DWORD fires, DWORD remaining) {
  // Timers with other ids go to the base class.
  if (id != m_wTimerID) return NEngine::CGameTimer::OnGameTimer(id, elapsed, fires, remaining);
  // The close is decided by the fire count: the tenth fire hides the draw, and each fire before it
  // shows the remaining value.
  if (fires >= kCountdown) {
    ShowAuricErnie(false);
  } else {
    m_txtCountdown.SetTextFmt("%d", static_cast<int>(remaining));
  }
  return true;
}

NEngine::TResult CAuricErnie::OnEggFill(const NEngine::CEventArgs& args) {
  // The egg number is only validated; every egg gives the same prize.
  if (EggOf<EggEvent>(args) < 0) return NEngine::TR_UNHANDLED;
  m_Serial.SetNumber(kPrize);
  m_txtPrize.SetTextFmt("%d 金币！", static_cast<int>(kPrize));
  ShowPrizeParts(true);
  // The countdown shows 10 before the first fire, so the number appears at once.
  m_txtCountdown.SetTextFmt("%d", static_cast<int>(kCountdown));
  SetGameTimer(m_wTimerID, 1000, kCountdown);
  return NEngine::TR_HANDLED;
}

NEngine::TResult CAuricErnie::OnEggExit(const NEngine::CEventArgs& args) {
  const int32_t n = EggOf<EggEvent>(args);
  if (n < 0) return NEngine::TR_UNHANDLED;
  m_Eggs[n].PlayEgg(kAnimations[kIdle], kIdle);
  return NEngine::TR_HANDLED;
}

NEngine::TResult CAuricErnie::OnEggOver(const NEngine::CEventArgs& args) {
  const int32_t n = EggOf<EggEvent>(args);
  if (n < 0) return NEngine::TR_UNHANDLED;
  m_Eggs[n].PlayEgg(kAnimations[kHover], kHover);
  return NEngine::TR_HANDLED;
}

NEngine::TResult CAuricErnie::OnEggLick(const NEngine::CEventArgs& args) {
  const int32_t n = EggOf<EggEvent>(args);
  if (n < 0) return NEngine::TR_UNHANDLED;
  const CEggErnie& egg = m_Eggs[n];
  // The hammer goes 35 pixels right of the egg's left edge at its top, so an egg at (200, 155)
  // puts it at (235, 155).
  m_Hammer._SetPos(SPoint(egg._GetX() + 35, egg._GetY()));
  m_Hammer.Strike(static_cast<int16_t>(n));
  // One strike a draw: no egg answers the pointer until the draw is shown again.
  for (CEggErnie& each : m_Eggs) each.GetHitArea()._SetEnableMouse(false);
  return NEngine::TR_HANDLED;
}

NEngine::TResult CAuricErnie::OnHammer(const NEngine::CEventArgs& args) {
  // The hammer event carries the number given to Strike, so the crack plays on the struck egg.
  const int32_t n = EggOf<HammerEvent>(args);
  if (n < 0) return NEngine::TR_UNHANDLED;
  m_Eggs[n].PlayEgg(kAnimations[kCrack], kCrack);
  return NEngine::TR_HANDLED;
}

NEngine::TResult CAuricErnie::OnOk(const NEngine::CEventArgs&) {
  ShowAuricErnie(false);
  // ShowAuricErnie(false) does not stop the timer. Without this kill, the countdown would go on
  // and later hide the draw again.
  KillGameTimer(m_wTimerID);
  return NEngine::TR_HANDLED;
}

// What the golden-egg draw's eggs and hammer fire: the egg's number with each event.
#pragma once

#include <cstdint>

#include "engine/base/base_string.h"
#include "engine/events/event_args.h"

// Fired by an egg: the pointer came over its hit area, left it, clicked it, and the egg's last
// frame of a crack (the prize is due).
static const BaseString EVT_EGG_OVER("Egg_Over");
static const BaseString EVT_EGG_EXIT("Egg_Exit");
static const BaseString EVT_EGG_LICK("Egg_Lick");
static const BaseString EVT_EGG_FILL("Egg_Fill");
// Fired by the hammer as it comes down on the egg.
static const BaseString EVT_HAMMER("Evt_Hammer");

class EggEvent : public NEngine::CEventArgs {
 public:
  explicit EggEvent(int32_t egg = 0) : m_nEgg(egg) { m_strTypeName = "EggEvent"; }
  int32_t m_nEgg;
};

class HammerEvent : public NEngine::CEventArgs {
 public:
  explicit HammerEvent(int32_t egg = 0) : m_nEgg(egg) { m_strTypeName = "HammerEvent"; }
  int32_t m_nEgg;
};

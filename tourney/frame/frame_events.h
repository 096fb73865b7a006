// What the match hall's frame views fire: the title bar's close, the mission strip's award link
// and the settings panel's sound changes.
#pragma once

#include <cstdint>

#include "engine/events/event_args.h"

// "On_Finish" on the title bar: its close button.
class CaptionEvent : public NEngine::CEventArgs {
 public:
  CaptionEvent() { m_strTypeName = "CaptionEvent"; }
};

// "OpenUmlaward" on the mission strip: the award link was clicked.
class OpenAwardEvent : public NEngine::CEventArgs {
 public:
  OpenAwardEvent() { m_strTypeName = "OpenAwardEvent"; }
};

// "CloseSound" on the settings panel.
class CloseSoundEvent : public NEngine::CEventArgs {
 public:
  enum : int32_t {
    KIND_MUSIC_MUTE = 0,    // value 1 muted, 0 not
    KIND_SOUND_MUTE = 1,    // value 1 muted, 0 not
    KIND_MUSIC_VOLUME = 2,  // value 0 to 100
    KIND_SOUND_VOLUME = 3,  // value 0 to 100
  };
  CloseSoundEvent(int32_t kind, int32_t value) : kind(kind), value(value) { m_strTypeName = "CloseSoundEvent"; }

  int32_t kind;
  int32_t value;
};

static const BaseString EVT_ON_FINISH("On_Finish");
static const BaseString EVT_OPEN_UMLAWARD("OpenUmlaward");
static const BaseString EVT_CLOSE_SOUND("CloseSound");

// The settings dialog's key listener: it sorts the lobby window's keys into kinds, keeps what is
// held, and tells the dialog: a capture while the key field is edited, a hot key otherwise.
#pragma once

#include <cstdint>

#include "engine/events/listeners.h"
#include "parlor/views/settings/economy_sink.h"

class CKeyEconomy : public NEngine::CKeyboardListener {
 public:
  // What a key is to the dialog.
  enum : uint8_t {
    KIND_NONE = 0,
    KIND_LETTER = 1,
    KIND_MODIFIER = 2,
    KIND_BACK = 3,
    KIND_ESCAPE = 4,
    KIND_FUNCTION = 5,
    KIND_DIGIT = 6,
  };

  CKeyEconomy();
  virtual ~CKeyEconomy() = default;
  CKeyEconomy(const CKeyEconomy&) = delete;
  CKeyEconomy& operator=(const CKeyEconomy&) = delete;

  bool KeyPressed(const NEngine::SKeyboardEvent& event) override;
  bool KeyReleased(const NEngine::SKeyboardEvent& event) override;
  bool KeyChar(const NEngine::SKeyboardEvent& event) override;

  // The records' part of a press or a release, and its kind.
  uint8_t ClassifyPress(uint32_t vk);
  uint8_t ClassifyRelease(uint32_t vk);

  // The combination's name ("Ctrl+Alt+X", "F2"), modifiers counted only when asked; at most 27
  // characters. False when nothing was named.
  static bool BuildKeyName(const tagKeyCapture& capture, bool withModifiers, char (&name)[28]);

  void SetSink(IEconomySink* sink) { m_pSink = sink; }
  void SetCapturing(bool capturing) { m_cbCapturing = capturing ? 1 : 0; }
  void SetBossMode(bool bossMode) { m_cbBossMode = bossMode ? 1 : 0; }
  bool IsCapturing() const { return m_cbCapturing != 0; }
  bool IsBossMode() const { return m_cbBossMode != 0; }
  const tagKeyState& GetKeyState() const { return m_KeyState; }
  const tagKeyCapture& GetCapture() const { return m_Capture; }

 private:
  // Both records after a release seen while nothing is captured.
  void Reset();

  uint8_t m_cbCapturing;
  uint8_t m_cbBossMode;
  tagKeyState m_KeyState;
  tagKeyCapture m_Capture;
  IEconomySink* m_pSink;
};

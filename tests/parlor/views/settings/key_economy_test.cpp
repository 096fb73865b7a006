// The settings dialog's key listener: which keys it knows, what it names them and what it tells
// the dialog while capturing or not.
#include "parlor/views/settings/key_economy.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/events/input_events.h"

namespace {

NEngine::SKeyboardEvent Key(uint32_t vk) {
  NEngine::SKeyboardEvent event;
  event.m_dwKey = vk;
  return event;
}

struct KindCase {
  uint32_t vk;
  uint8_t pressKind;
  uint8_t releaseKind;
  const char* name;  // the captured key name after the press
};

TEST(KeyEconomy, KeysAreClassifiedAsATable) {
  const KindCase cases[] = {
      {112, CKeyEconomy::KIND_FUNCTION, CKeyEconomy::KIND_FUNCTION, "F1"},
      {123, CKeyEconomy::KIND_FUNCTION, CKeyEconomy::KIND_FUNCTION, "F12"},
      {96, CKeyEconomy::KIND_DIGIT, CKeyEconomy::KIND_NONE, "0"},
      {105, CKeyEconomy::KIND_DIGIT, CKeyEconomy::KIND_NONE, "9"},
      {'A', CKeyEconomy::KIND_LETTER, CKeyEconomy::KIND_LETTER, "A"},
      {'Z', CKeyEconomy::KIND_LETTER, CKeyEconomy::KIND_LETTER, "Z"},
      {8, CKeyEconomy::KIND_BACK, CKeyEconomy::KIND_NONE, "Back"},
      {27, CKeyEconomy::KIND_ESCAPE, CKeyEconomy::KIND_NONE, "Esc"},
      // Modifiers: the window's generic codes and the left and right ones.
      {16, CKeyEconomy::KIND_MODIFIER, CKeyEconomy::KIND_MODIFIER, ""},
      {17, CKeyEconomy::KIND_MODIFIER, CKeyEconomy::KIND_MODIFIER, ""},
      {18, CKeyEconomy::KIND_MODIFIER, CKeyEconomy::KIND_MODIFIER, ""},
      {160, CKeyEconomy::KIND_MODIFIER, CKeyEconomy::KIND_MODIFIER, ""},
      {163, CKeyEconomy::KIND_MODIFIER, CKeyEconomy::KIND_MODIFIER, ""},
      {165, CKeyEconomy::KIND_MODIFIER, CKeyEconomy::KIND_MODIFIER, ""},
      // Keys refused: digits of the main row, F13, space, the Windows key, arrows.
      {'1', CKeyEconomy::KIND_NONE, CKeyEconomy::KIND_NONE, ""},
      {124, CKeyEconomy::KIND_NONE, CKeyEconomy::KIND_NONE, ""},
      {32, CKeyEconomy::KIND_NONE, CKeyEconomy::KIND_NONE, ""},
      {91, CKeyEconomy::KIND_NONE, CKeyEconomy::KIND_NONE, ""},
      {37, CKeyEconomy::KIND_NONE, CKeyEconomy::KIND_NONE, ""},
  };
  for (const KindCase& c : cases) {
    CKeyEconomy keys;
    EXPECT_EQ(keys.ClassifyPress(c.vk), c.pressKind) << c.vk;
    EXPECT_STREQ(std::string(keys.GetCapture().keyName, 6).c_str(), c.name) << c.vk;
    EXPECT_EQ(keys.ClassifyRelease(c.vk), c.releaseKind) << c.vk;
  }
}

TEST(KeyEconomy, ModifiersAreKeptInBothRecordsUntilReleased) {
  CKeyEconomy keys;
  keys.ClassifyPress(17);
  keys.ClassifyPress(18);
  keys.ClassifyPress('S');
  EXPECT_EQ(keys.GetKeyState().ctrlState, KEY_STATE_DOWN);
  EXPECT_EQ(keys.GetKeyState().ctrlBit, 2);
  EXPECT_EQ(keys.GetKeyState().altBit, 4);
  EXPECT_EQ(keys.GetKeyState().shiftBit, 0);
  EXPECT_EQ(keys.GetKeyState().keyCode, 'S');
  char name[28];
  ASSERT_TRUE(CKeyEconomy::BuildKeyName(keys.GetCapture(), true, name));
  EXPECT_STREQ(name, "Ctrl+Alt+S");
  ASSERT_TRUE(CKeyEconomy::BuildKeyName(keys.GetCapture(), false, name));
  EXPECT_STREQ(name, "S");
  keys.ClassifyRelease(18);
  EXPECT_EQ(keys.GetKeyState().altState, KEY_STATE_UP);
  EXPECT_EQ(keys.GetKeyState().altBit, 0);
  ASSERT_TRUE(CKeyEconomy::BuildKeyName(keys.GetCapture(), true, name));
  EXPECT_STREQ(name, "Ctrl+S");
}

// Records what the listener tells the dialog.
class Told : public IEconomySink {
 public:
  bool SetKeyText(const char*) override { return true; }
  bool OnKeyState(const tagKeyState&) override {
    calls.push_back("state");
    return true;
  }
  bool OnHotKey(const tagKeyCapture& capture) override {
    calls.push_back(std::string("hot ") + std::string(capture.keyName, 6).c_str());
    return true;
  }
  bool OnKeyCaptured(const tagKeyCapture&, uint8_t phase) override {
    calls.push_back("captured " + std::to_string(phase));
    return true;
  }
  std::vector<std::string> calls;
};

struct CallCase {
  bool capturing;
  bool bossMode;
  std::vector<std::pair<uint32_t, bool>> keys;  // (key, down)
  std::vector<std::string> calls;
};

TEST(KeyEconomy, WhatTheDialogHearsCapturingOrNot) {
  const CallCase cases[] = {
      // Not capturing: a function key is a hot key, a modifier alone is nothing, a letter is
      // tried as one; a release resets.
      {false, true, {{113, true}, {113, false}}, {"hot F2"}},
      {false, true, {{17, true}, {113, true}}, {"hot F2"}},
      {false, true, {{17, true}}, {}},
      {false, true, {{'A', true}, {'A', false}, {'B', true}}, {"hot A", "hot B"}},
      {false, true, {{'1', true}}, {}},
      // Capturing the boss key: letters, modifiers, Back and Esc; no function keys.
      {true, true, {{17, true}, {'S', true}, {'S', false}}, {"state", "captured 2", "state", "captured 2", "captured 4"}},
      {true, true, {{8, true}, {8, false}}, {"state", "captured 2"}},
      {true, true, {{113, true}, {113, false}}, {}},
      // Capturing a hot key: function keys only.
      {true, false, {{113, true}, {113, false}}, {"captured 2", "captured 4"}},
      {true, false, {{17, true}, {'S', true}}, {}},
  };
  for (const CallCase& c : cases) {
    CKeyEconomy keys;
    Told told;
    keys.SetSink(&told);
    keys.SetCapturing(c.capturing);
    keys.SetBossMode(c.bossMode);
    for (const auto& [vk, down] : c.keys) {
      if (down) keys.KeyPressed(Key(vk));
      else keys.KeyReleased(Key(vk));
    }
    EXPECT_EQ(told.calls, c.calls) << c.capturing << c.bossMode << " first key " << c.keys.front().first;
  }
}

}  // namespace

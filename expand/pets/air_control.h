// A pet's speech bubble: a frame of nine parts cut from one picture at four lines, the text
// inside, placed beside an anchor by its style, and hidden again after a time that grows with
// the text.
#pragma once

#include <cstdint>

#include "engine/elements/container.h"
#include "engine/visuals/image.h"
#include "engine/visuals/text.h"
#include "expand/pets/pet_interfaces.h"

class CAirControl : public NEngine::CDxContainer, public IPetTimer {
 public:
  // Bubble styles: where the bubble stands beside its anchor (and where its tail points).
  enum : uint16_t {
    STYLE_BELOW = 0x01,
    STYLE_ABOVE = 0x02,
    STYLE_LEFT_LOW = 0x80,
    STYLE_RIGHT_LOW = 0x10,
    STYLE_RIGHT = 0x0C,
    STYLE_LEFT = 0x60,
  };
  static constexpr int kWideText = 30;  // characters before the bubble takes several lines

  CAirControl();
  ~CAirControl() override;
  CAirControl(const CAirControl&) = delete;
  CAirControl& operator=(const CAirControl&) = delete;

  void InitAirControl();
  // Loads the style's picture into the nine parts; style 0 changes nothing.
  void SetStyle(uint16_t style);
  uint16_t GetStyle() const { return m_wStyle; }
  // Says text beside the anchor (x, y, a, b) for n x 15 + 1500 ms (n its characters); nothing for
  // an empty text.
  void SayText(const char* text, const SRect& anchor);
  void OnPetTimer(WORD id, DWORD count) override;

  const NEngine::CDxText& GetText() const { return m_Text; }
  DWORD GetShowTime() const { return m_dwShowTime; }
  NEngine::CDxImage& GetPart(int n) { return m_Parts[n]; }

 private:
  void LayOut(float width, float height);

  NEngine::CDxImage m_Parts[9];
  NEngine::CDxText m_Text;
  uint16_t m_wStyle;
  float m_fCut[4];  // left, top, right, bottom
  WORD m_wTimerID;
  DWORD m_dwShowTime;
};

// One button of the tool strip drawn by up to five cartoons of the strip's cartoon manager: slot i
// is cartoon base id + i, its frames the pictures "1.png", "2.png", ... of the slot's sub-folder.
// Only the slots that hold a cartoon (a name) are touched.
#pragma once

#include <cstdint>

#include "engine/base/geometry.h"
#include "gadgets/cartoon_manger.h"

class CCartoonItem {
 public:
  static constexpr int kSlots = 5;
  // What the button shows after ShowOnlyCartoon: the slot's animation, no still frame.
  static constexpr int kPlaying = -1;

  // Slot names (empty or null: no cartoon) and frame counts.
  CCartoonItem(CCartoonManger* manager, const char* const names[kSlots], const uint8_t frames[kSlots]);
  virtual ~CCartoonItem();
  CCartoonItem(const CCartoonItem&) = delete;
  CCartoonItem& operator=(const CCartoonItem&) = delete;

  // Keeps the base id and adds each slot's cartoon from "<folder>\<slot name>" at the rectangle,
  // 120 ms a frame, total frames in all; false when a slot's pictures did not load.
  bool AddCartoons(const char* folder, const SRect& rect, uint8_t baseId, int total);
  // Every slot's hit rectangle (x, y, width, height).
  void SetEvtRects(const SRect& rect);
  // Plays the slot and hides every other slot.
  void ShowOnlyCartoon(int slot);
  // Shows one frame of the slot as a still and hides every other slot.
  void ShowStill(int frame, int slot);
  // Shows or hides the hit rectangles of the slots first to last (inclusive).
  void EnableSlots(int first, int last, bool enable);

  uint8_t GetBaseId() const { return m_cbBaseId; }
  bool HasSlot(int slot) const { return slot >= 0 && slot < kSlots && m_bPresent[slot]; }
  // The slot the button shows and its still frame (kPlaying while it plays); -1 before any.
  int GetShownSlot() const { return m_nShownSlot; }
  int GetShownFrame() const { return m_nShownFrame; }

 private:
  uint8_t m_cbBaseId = 0;
  uint8_t m_cbFrames[kSlots] = {};
  bool m_bPresent[kSlots] = {};
  char m_szNames[kSlots][64] = {};
  CCartoonManger* m_pManager;
  int m_nShownSlot = -1;
  int m_nShownFrame = -1;
};

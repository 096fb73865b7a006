// The match-kind strip: a row of kind items over a background, each a picture cell that fires
// "ITEM_SELECT" when clicked. Items are recycled rather than freed when the strip empties.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "engine/core/container.h"
#include "engine/core/event_args.h"
#include "engine/core/image.h"
#include "gadgets/level.h"

class VisionEvent : public NEngine::CEventArgs {
 public:
  enum : uint8_t { KIND_MATCH = 1, KIND_GAME = 2, KIND_NONE = 255 };
  VisionEvent(uint8_t type = KIND_NONE, int32_t value = 0) : m_cbType(type), m_nValue(value) {
    m_strTypeName = "VisionEvent";
  }
  uint8_t m_cbType;
  int32_t m_nValue;
};

// One kind item of the strip: the kind's picture, the mark of a kind not open yet and the
// player's level badge in that kind.
class CKindItem : public NEngine::CDxContainer {
 public:
  uint16_t m_wKindID = 0;
  int32_t m_nValue = 0;
  uint8_t m_cbFlags = 0;  // bit 1: not yet updated by the server
  NEngine::CDxImage m_imgPicture;
  NEngine::CDxImage m_imgFuture;
  CLevel m_Badge;
};

class CMeteVision : public NEngine::CDxContainer {
 public:
  CMeteVision() = default;
  ~CMeteVision() override;
  CMeteVision(const CMeteVision&) = delete;
  CMeteVision& operator=(const CMeteVision&) = delete;

  // Hides the strip, takes the mouse, puts the background at (0, 0) and sets the pitch to 30. True.
  bool InitMeteVision();
  // Places and sizes the strip and its background, keeps the pitch and re-lays the items. True.
  bool MoveVision(float pitch, float x, float y, float width, float height);
  // An item from the recycle list or a new one, appended to the shown items with its click hooked.
  CKindItem* NewKindItem();
  // Moves every shown item to the recycle list.
  void RecycleKinds();
  // load true: loads each item's picture ("QV\\kind_2\\<kind id>.png"), its future mark and its
  // badge; false: lays the items out in a grid of up to six a row, the picture centred in its
  // cell, the future mark on a kind not open yet and the badge under the picture. False for an
  // empty strip or a grid whose cells are smaller than the pictures (nothing moves).
  bool ArrangeKinds(bool load);
  // Each item's badge shows the level of the player's experience in its kind (0 when the map has
  // none); false for an empty strip.
  bool SetKindLevels(const std::map<int32_t, int32_t>& experience);
  // Only in list mode: the first item of the kind takes the value and loses flag bit 1; while the
  // strip is visible it becomes the selected one. True.
  bool SetKindState(uint16_t kindId, int32_t value);
  void SetListMode(bool listMode) { m_bListMode = listMode; }
  bool IsListMode() const { return m_bListMode; }
  void SetCellSize(float width, float height) { m_fCellWidth = width, m_fCellHeight = height; }
  // Whether new kind items come in with their insert animation.
  void SetInsertCartoon(bool play) { m_bInsertCartoon = play; }
  bool GetInsertCartoon() const { return m_bInsertCartoon; }
  NEngine::TResult OnKindClick(const NEngine::CEventArgs& args);

  float GetPitch() const { return m_fPitch; }
  const std::vector<CKindItem*>& ShownKinds() const { return m_vecShown; }
  size_t RecycledCount() const { return m_vecRecycle.size(); }
  CKindItem* GetSelected() const { return m_pSelected; }

 private:

  float m_fPitch = 0;
  float m_fCellWidth = 114;
  float m_fCellHeight = 144;
  std::map<int32_t, int32_t> m_KindExperience;
  bool m_bListMode = false;
  bool m_bInsertCartoon = true;
  CKindItem* m_pSelected = nullptr;
  std::vector<CKindItem*> m_vecShown;
  std::vector<CKindItem*> m_vecRecycle;
  NEngine::CDxImage m_imgBack;
};

// The match-kind strip: one picture for each match kind the hall server lists, in a grid of at
// most six a row, each with the player's level badge in that kind and, for a kind not open yet,
// the future mark. Pointing highlights a picture, pressing shows it pressed, and releasing over
// the same open kind fires "ITEM_SELECT". Items taken off the strip are kept for reuse.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "engine/elements/container.h"
#include "engine/events/event_args.h"
#include "engine/events/input_events.h"
#include "engine/visuals/image.h"
#include "gadgets/level.h"

// "ITEM_SELECT": the strip's list mode and the picked kind. The hall also fires it for a game of
// its game tree (list mode 2, the game's kind and id in the value).
class VisionEvent : public NEngine::CEventArgs {
 public:
  enum : int32_t { KIND_MATCH = 1, KIND_GAME = 2, KIND_NONE = 255 };
  VisionEvent(int32_t listMode = KIND_NONE, int32_t kindId = 0) : m_nListMode(listMode), m_nKindID(kindId) {
    m_strTypeName = "VisionEvent";
  }
  int32_t m_nListMode;
  int32_t m_nKindID;
};

// One kind on the strip, owned by the strip.
struct tagKindItem {
  enum : uint8_t { FLAG_LOCKED = 1, FLAG_NORMAL_LOOK = 4 };
  uint8_t cbFlags = 0;
  int32_t nKindID = 0;
  int32_t nValue = 0;  // the kind's open value; 0: not open yet
  // Four cells side by side: normal, highlighted, pressed, grey.
  NEngine::CDxImage imgPicture;
  NEngine::CDxImage imgFuture;
  CLevel Badge;
};

class CMeteVision : public NEngine::CDxContainer {
 public:
  // Looks of a kind's picture asked for by the mouse handling (bits of the request).
  enum : uint8_t { LOOK_NORMAL = 4, LOOK_HOVER = 8, LOOK_PRESSED = 16 };
  static constexpr uint8_t kNoItem = 255;
  static constexpr size_t kKindsPerRow = 6;

  CMeteVision() = default;
  ~CMeteVision() override;
  CMeteVision(const CMeteVision&) = delete;
  CMeteVision& operator=(const CMeteVision&) = delete;

  // Hides the strip, takes the mouse, adds the background and sets the margin to 30. True.
  bool InitMeteVision();
  // Places and sizes the strip and its background, keeps the margin and lays the items out again
  // (its result); true for an empty strip.
  bool MoveVision(float margin, float x, float y, float width, float height);
  // A recycled item or a new one, its mark, picture and badge put first among the strip's
  // children and the item appended to the shown ones; the caller fills its kind, value and flags.
  tagKindItem* NewKindItem();
  // Takes the item (every shown item for null) off the strip into the recycle list. True.
  bool RecycleKindItem(tagKindItem* item);
  // Frees every item, shown or recycled.
  void RemoveAllKinds();
  // load true: loads each item's picture ("QV\\kind_2\\<kind id>.png"), its future mark and its
  // badge; an item whose picture or mark does not load is taken off the strip. load false: lays
  // the items out in the grid. False for an empty strip or a grid whose cells are smaller than the
  // pictures (nothing moves then).
  bool ArrangeKinds(bool load);
  // Keeps a copy of the map and shows on each item's badge the level of its kind's experience (0
  // when the map has none); false for an empty strip.
  bool SetKindLevels(const std::map<int32_t, int32_t>& experience);
  // In list mode 1 only: the first item of the kind is unlocked and takes the value; while the
  // strip is visible it becomes the highlighted one. True.
  bool SetKindState(uint16_t kindId, int32_t value);

  void SetListMode(uint8_t mode) { m_cbListMode = mode; }
  uint8_t GetListMode() const { return m_cbListMode; }
  bool IsListMode() const { return m_cbListMode == 1; }
  void SetPictureSize(float width, float height) { m_fPictureWidth = width, m_fPictureHeight = height; }

  // The item under a point of the scene (the picture inset by 9 pixels), or kNoItem.
  uint8_t HitTestKind(float x, float y) const;
  // The picture cell of an item for a look request (the cell rule); nothing for kNoItem or an
  // index beyond the list.
  void SetItemCellAt(uint8_t index, uint8_t request);
  // The cell an item shows for a request: 3 locked, 1 highlighted, 2 pressed, 3 for the normal
  // look when the item may not take it, else 0.
  static int CellFor(const tagKindItem& item, uint8_t request);
  // The level of an experience: its whole hundreds to the power 10/19, single precision.
  static int KindLevel(int32_t experience);

  NEngine::TResult OnKindMove(const NEngine::CEventArgs& args);
  NEngine::TResult OnKindDown(const NEngine::CEventArgs& args);
  NEngine::TResult OnKindUp(const NEngine::CEventArgs& args);

  float GetMargin() const { return m_fMargin; }
  float GetCellWidth() const { return m_fCellWidth; }
  float GetCellHeight() const { return m_fCellHeight; }
  uint8_t GetHoverIndex() const { return m_cbHoverIndex; }
  uint8_t GetPressedIndex() const { return m_cbPressedIndex; }
  const std::vector<tagKindItem*>& ShownKinds() const { return m_vecShown; }
  size_t RecycledCount() const { return m_vecRecycle.size(); }
  // The cell an item's picture shows now (from its source rectangle).
  int ShownCell(const tagKindItem& item) const;

 private:
  void SetItemCell(uint8_t request, tagKindItem& item);
  void DetachItem(tagKindItem& item);
  void SetKindLevelBadge(int32_t experience, tagKindItem& item);
  uint8_t HitTestEvent(const NEngine::CEventArgs& args) const;

  float m_fMargin = 0;
  float m_fCellWidth = 0;
  float m_fCellHeight = 0;
  float m_fPictureOffsetX = 0;
  float m_fPictureOffsetY = 0;
  NEngine::CDxImage m_imgBack;
  uint8_t m_cbPressedIndex = kNoItem;
  uint8_t m_cbHoverIndex = kNoItem;
  uint8_t m_cbListMode = 0;
  std::map<int32_t, int32_t> m_KindExperience;
  float m_fPictureWidth = 114;
  float m_fPictureHeight = 144;
  std::vector<tagKindItem*> m_vecShown;
  std::vector<tagKindItem*> m_vecRecycle;
};

// The hot-room list: the hall's room picker for one game, shown in the room-list view. Up to
// fifteen rooms of the game-room store in three columns of five rows; pointing at a row
// highlights it, and pressing and releasing on the same row starts that room.
#pragma once

#include <cstdint>

#include "engine/elements/container.h"
#include "engine/events/event_args.h"
#include "engine/visuals/image.h"
#include "parlor/rooms/room_hot_item.h"

class CRoomHotView : public NEngine::CDxContainer {
 public:
  static constexpr int kColumns = 3;
  static constexpr float kColumnPitch = 252;
  static constexpr float kRowGap = 30;

  CRoomHotView();
  ~CRoomHotView() override;
  CRoomHotView(const CRoomHotView&) = delete;
  CRoomHotView& operator=(const CRoomHotView&) = delete;

  void InitRoomHotView();
  // Places column k at (x + 252 k, y) and hides the columns and their rows. True.
  bool LayoutColumns(float x, float y);
  // Shows the view sized for the screen mode and fills it with the game to show.
  void RefreshHotView(uint8_t screenMode);
  // The rooms of the game, at most fifteen; false (nothing shown) when either id is 0xFFFF.
  bool FillHotView(uint16_t kindId, uint16_t gameId);
  // The game the next refresh shows.
  void SetShowGame(uint16_t kindId, uint16_t gameId) {
    m_wShowKindID = kindId;
    m_wShowGameID = gameId;
  }
  // Empties the three columns.
  void ClearColumns();

  NEngine::TResult OnMouseMove(const NEngine::CEventArgs& args);
  NEngine::TResult OnMouseDown(const NEngine::CEventArgs& args);
  NEngine::TResult OnClick(const NEngine::CEventArgs& args);

  CRoomHotItem& GetColumn(int k) { return m_Columns[k]; }
  NEngine::CDxImage& GetBackground() { return m_imgBack; }
  uint16_t GetShownKindID() const { return m_wShownKindID; }
  uint16_t GetShownGameID() const { return m_wShownGameID; }
  uint16_t GetPressedRoomID() const { return m_wPressedRoomID; }

 private:
  // The room id of the row under the event's point in the first column that has one.
  bool RoomUnder(const NEngine::CEventArgs& args, uint16_t* roomId);

  uint16_t m_wShownKindID;
  uint16_t m_wShownGameID;
  uint16_t m_wShowKindID;
  uint16_t m_wShowGameID;
  uint16_t m_wPressedRoomID;
  NEngine::CDxImage m_imgBack;
  CRoomHotItem m_Columns[kColumns];
};

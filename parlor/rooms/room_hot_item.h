// One column of the hot-room list: up to five rows, each a button picture with the room's
// two-digit number and a four-digit figure, one below the other with a gap between rows.
#pragma once

#include <cstdint>

#include "engine/elements/container.h"
#include "engine/visuals/image.h"
#include "engine/widgets/numeral.h"

class CRoomHotItem : public NEngine::CDxContainer {
 public:
  static constexpr int kRows = 5;
  static constexpr float kRowWidth = 209;
  static constexpr float kRowHeight = 45;
  static constexpr float kHighlightLeft = 418;

  CRoomHotItem();
  ~CRoomHotItem() override;
  CRoomHotItem(const CRoomHotItem&) = delete;
  CRoomHotItem& operator=(const CRoomHotItem&) = delete;

  // Builds the five rows with `gap` pixels between them; the column starts hidden.
  void InitHotItem(float gap);
  // Shows the next row with the room's number and figure; false when the column is full, either
  // value is 0xFFFF, or the number (1-99) or the figure (1-9999) cannot be shown.
  bool AddRow(uint16_t figure, uint16_t column, uint16_t roomId);
  // Highlights the row under the point (client pixels) and gives its index; false for none.
  bool HitRow(float x, float y, int16_t* row);
  // The room id of the row under the point, without highlighting; false for none.
  bool RowAt(float x, float y, uint16_t* roomId) const;
  // Hides every row: no rows, no selection, room ids zeroed.
  void ClearRows();
  // Puts the row's picture back to its normal frame and drops the selection.
  void UnselectRow();

  int16_t GetSelectedRow() const { return m_nSelected; }
  uint16_t GetRowCount() const { return m_wRowCount; }
  uint16_t GetRoomID(int row) const { return m_wRoomID[row]; }
  NEngine::CDxImage& GetRowPicture(int row) { return m_imgRow[row]; }
  float RowPitch() const { return m_wRowGap + kRowHeight; }

 private:
  // The row under the point, or -1.
  int RowUnder(float x, float y) const;
  // Every row's widgets shown or hidden.
  void ShowRow(int row, bool show);

  int16_t m_nSelected;
  uint16_t m_wRowGap;
  uint16_t m_wRowCount;
  uint16_t m_wRoomID[kRows];
  NEngine::CDxImage m_imgRow[kRows];
  NEngine::CFourSerial m_Figure[kRows];
  NEngine::CSerialPanel m_RoomNumber[kRows];
};

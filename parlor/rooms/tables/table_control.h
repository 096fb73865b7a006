// One table of a room's grid: the users at its chairs (not owned), whether a player is ready and
// whether a game runs. Every change at a chair redraws the table through the grid.
#pragma once

#include <cstdint>

#include "parlor/rooms/tables/table_interfaces.h"

class CTableControl : public ITableControl {
 public:
  static constexpr uint16_t kMaxChairs = 8;
  // The user statuses the table knows.
  static constexpr uint8_t kStatusReady = 3;
  static constexpr uint8_t kStatusPlaying = 5;

  // Both flags 0, no users, no grid.
  CTableControl() = default;
  ~CTableControl() override = default;
  CTableControl(const CTableControl&) = delete;
  CTableControl& operator=(const CTableControl&) = delete;

  bool IsValid() override { return true; }
  bool Release() override;
  void* QueryInterface(const GUID& id, DWORD version) override;

  const uint8_t* GetTableFlags() override { return &m_cbReady; }
  bool SetChairUser(uint16_t chair, IUserStatus* user) override;
  void InitTable(uint16_t tableId, uint16_t chairCount, IFrameTableSink* grid) override;
  bool IsTableEmpty() override;
  bool IsPlaying() override { return m_cbPlaying != 0; }
  uint16_t GetFreeChair() override;
  void SetPlaying(bool playing) override;
  IUserStatus* GetChairUser(uint16_t chair) override;
  uint16_t CountFreeChairs(uint16_t* out) override;

  uint16_t GetTableID() const { return m_wTableID; }

 private:
  // The two flags stay side by side: GetTableFlags hands out both.
  uint8_t m_cbReady = 0;
  uint8_t m_cbPlaying = 0;
  uint16_t m_wTableID = 0;
  uint16_t m_wChairCount = 0;
  IUserStatus* m_pChairs[kMaxChairs] = {};
  IFrameTableSink* m_pGrid = nullptr;
};

// The game-module updater (first version: it keeps the game and the missing parts it is given and
// the mode it was asked to show; the dialog and the downloads come with the full updater).
#pragma once

#include <cstdint>

#include "engine/core/container.h"
#include "parlor/core/idler_records.h"

class CFileUpdate : public NEngine::CDxContainer {
 public:
  CFileUpdate();

  // False for a null record; else keeps the parts mask (1 module, 2 ".enc", 4 ".aud", 8 ".mfd")
  // and a copy of the record.
  bool SetUpdateItem(const tagGameItem* game, uint8_t parts);
  // Mode bit 1 asks to download, bit 2 to update; 0 hides the dialog.
  void ShowUpdate(uint8_t mode, const char* name);

  const tagGameItem& GetUpdateItem() const { return m_GameItem; }
  uint8_t GetUpdateParts() const { return m_cbParts; }
  uint8_t GetShownMode() const { return m_cbShownMode; }

 private:
  uint8_t m_cbParts;
  uint8_t m_cbShownMode;
  tagGameItem m_GameItem;
};

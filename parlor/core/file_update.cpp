#include "parlor/core/file_update.h"

#include <cstring>

CFileUpdate::CFileUpdate() : m_cbParts(0), m_cbShownMode(0) {
  std::memset(&m_GameItem, 0, sizeof m_GameItem);
  _SetVisiable(false);
}

bool CFileUpdate::SetUpdateItem(const tagGameItem* game, uint8_t parts) {
  if (!game) return false;
  m_cbParts = parts;
  std::memcpy(&m_GameItem, game, sizeof m_GameItem);
  return true;
}

void CFileUpdate::ShowUpdate(uint8_t mode, const char*) {
  m_cbShownMode = mode & 3;
  _SetVisiable(m_cbShownMode != 0);
}

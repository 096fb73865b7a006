// The global service object's start-up step (first version): the configuration values the lobby
// needs before its views exist. The cursor table holds its 18 keys.
#include "parlor/core/global_unit.h"

bool CGlobalUnit::InitGlobalUnit() {
  m_arrCursor.clear();
  for (int key = 1; key <= kCursorTableSize; ++key) {
    m_arrCursor.push_back(tagCursorEntry{0, static_cast<uint16_t>(key)});
  }
  return m_szRootPath[0] != '\0';
}

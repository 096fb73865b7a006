// The dispatcher's played-games log: "log\<account>.xml" in the program folder, a root "config"
// with the entry count in "amount" and one "single" element per game with its "type" (kind id),
// "kind" (game id) and "cout" (times played). The lobby reads the file at login and writes the
// same entries back at shutdown.
#include <tinyxml.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/base/memory_manager.h"
#include "parlor/app/common/account_file_name.h"
#include "parlor/app/common/xml_file.h"
#include "parlor/app/global_unit.h"
#include "parlor/rooms/attemper.h"
#include "platform/win32/kernel/files/files.h"
#include "platform/win32/kernel/files/paths.h"

// Sets the count to n, reallocating only when n exceeds the capacity, and then with step spare
// entries. A zero nGrowBy makes step nCount/8 kept within 4..1024: at 40 entries the step is 5, so
// growing to 41 gives capacity 46. A failed reallocation leaves the list as it was.
bool GrowPlayedList(tagPlayedList& list, int n) {
  if (n < 0) return false;
  if (n > list.nCapacity) {
    int step = list.nGrowBy;
    if (step == 0) step = list.nCount / 8 < 4 ? 4 : (list.nCount / 8 > 1024 ? 1024 : list.nCount / 8);
    const int capacity = n + step;
    void* data = CSimpleMemoryManager::ReAlloc(list.pData, capacity * static_cast<int>(sizeof(tagPlayedGame)));
    if (!data) return false;
    list.pData = static_cast<tagPlayedGame*>(data);
    list.nCapacity = capacity;
  }
  list.nCount = n;
  return true;
}

// Copies the part before the last dot into the zero-filled out and returns whether a dot was
// found: "poker.dll" gives "poker" and true. A null name, or a stem that does not fit, leaves out
// empty and returns false.
bool FileStem(const char* name, char* out, size_t size) {
  if (!out || size == 0) return false;
  std::memset(out, 0, size);
  if (!name) return false;
  const char* dot = std::strrchr(name, '.');
  const size_t length = dot ? static_cast<size_t>(dot - name) : std::strlen(name);
  if (length >= size) {
    out[0] = '\0';
    return false;
  }
  std::memcpy(out, name, length);
  out[length] = '\0';
  return dot != nullptr;
}

bool CAttemper::LoadPlayedGames(const char* account) {
  // Accounts come from the player and, for guests, from the server: only a plain name is used
  // as it is in the file name.
  const std::string fileName = AccountFileName(account);
  if (fileName.empty()) return false;
  const char* root = g_GlobalUnit.m_szRootPath;
  char folder[kPathSize];
  const int folderLength = std::snprintf(folder, sizeof folder, "%slog", root);
  if (folderLength < 0 || static_cast<size_t>(folderLength) >= sizeof folder) return false;
  CreateDirectoryA(folder, nullptr);
  char path[kPathSize];
  const int length = std::snprintf(path, sizeof path, "%slog\\%s.xml", root, fileName.c_str());
  // A path that does not fit would name another file.
  if (length < 0 || static_cast<size_t>(length) >= sizeof path) return false;
  // Stored before the load, so SavePlayedGames can write the file even when it did not load.
  std::memcpy(m_szPlayedPath, path, sizeof m_szPlayedPath);

  // Cleared first so that a failed load leaves no root of an earlier document.
  m_pPlayedRoot = nullptr;
  if (!parlor::LoadXmlFile(m_szPlayedPath, *m_pPlayedDocument)) return false;
  m_pPlayedRoot = m_pPlayedDocument->RootElement();
  if (!m_pPlayedRoot) return false;
  // Without "amount" nothing is read; with it, at most that many leading child elements are taken
  // whatever their names, and a missing attribute stays 0.
  int amount = 0;
  m_pPlayedRoot->QueryIntAttribute("amount", &amount);
  int taken = 0;
  for (const TiXmlElement* single = m_pPlayedRoot->FirstChildElement(); single && taken < amount;
       single = single->NextSiblingElement(), ++taken) {
    int type = 0, kind = 0, count = 0;
    single->QueryIntAttribute("type", &type);
    single->QueryIntAttribute("kind", &kind);
    single->QueryIntAttribute("cout", &count);
    const int at = m_PlayedList.nCount;
    // Entries go after any already listed, and each value is cut to 16 bits; if growing fails, the
    // entries read so far are kept and the load still succeeds.
    if (!GrowPlayedList(m_PlayedList, at + 1)) break;
    m_PlayedList.pData[at] = {static_cast<uint16_t>(type), static_cast<uint16_t>(kind), static_cast<uint16_t>(count)};
  }
  SortPlayedGames();
  return true;
}

bool CAttemper::SavePlayedGames() {
  if (!m_szPlayedPath[0]) return false;
  m_pPlayedDocument->Clear();
  // Clear deletes the old root element, so the cached pointer is dropped; the document is then
  // rebuilt wholly from the list.
  m_pPlayedRoot = nullptr;
  TiXmlElement* config = new TiXmlElement("config");
  config->SetAttribute("amount", m_PlayedList.nCount);
  for (int i = 0; i < m_PlayedList.nCount; ++i) {
    TiXmlElement* single = new TiXmlElement("single");
    single->SetAttribute("type", m_PlayedList.pData[i].wType);
    single->SetAttribute("kind", m_PlayedList.pData[i].wKind);
    single->SetAttribute("cout", m_PlayedList.pData[i].wCount);
    config->LinkEndChild(single);
  }
  m_pPlayedDocument->LinkEndChild(config);
  FILE* file = qv_fopen(m_szPlayedPath, "wb");
  if (!file) return false;
  const bool written = m_pPlayedDocument->SaveFile(file);
  // Succeeds only when both the save and the close did, so a write lost at close still reports
  // failure.
  return std::fclose(file) == 0 && written;
}

// Three passes each take the highest non-zero count not already chosen, and a tie keeps the
// earlier index. Counts 5, 9, 9, 0 give slots 1, 2, 0; slots with no candidate stay kNoTopGame.
void CAttemper::SortPlayedGames() {
  for (uint16_t& top : m_wTopGame) top = kNoTopGame;
  for (int pass = 0; pass < 3; ++pass) {
    int best = -1;
    for (int i = 0; i < m_PlayedList.nCount; ++i) {
      const uint16_t count = m_PlayedList.pData[i].wCount;
      if (count == 0 || i == m_wTopGame[0] || i == m_wTopGame[1]) continue;
      if (best < 0 || count > m_PlayedList.pData[best].wCount) best = i;
    }
    if (best >= 0) m_wTopGame[pass] = static_cast<uint16_t>(best);
  }
}

bool CAttemper::GetTopGame(int index, uint16_t* kindId, uint16_t* gameId, uint16_t* count) const {
  if (index < 0 || index > 2) return false;
  const uint16_t at = m_wTopGame[index];
  // An empty slot, or an index past a list that has since shrunk, yields false; null output
  // pointers are skipped.
  if (at == kNoTopGame || at >= m_PlayedList.nCount) return false;
  const tagPlayedGame& game = m_PlayedList.pData[at];
  if (kindId) *kindId = game.wType;
  if (gameId) *gameId = game.wKind;
  if (count) *count = game.wCount;
  return true;
}

/*
 * Keeps two sets of settings-dialog options: a default hot-key and basis block that an empty login
 * fills, and a current pair that is read from an account's 152-byte file or copied in. A file load
 * with an account records that file's path, and a save only writes the current blocks back to that
 * same path. Every text taken from a file or a caller is forced to end inside its field.
 */
#include "parlor/hall/option_store.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "parlor/app/common/account_file_name.h"
#include "parlor/app/common/bounded_text.h"
#include "parlor/app/common/program_file.h"

namespace {

// Index i of these three tables describes one default hot key: its command number, its label and
// its key name.
const uint16_t kDefaultCommands[5] = {107, 106, 103, 111, 112};
const char* const kDefaultLabels[5] = {"设置", "帮助", "交易所", "物品箱", "邮箱"};
const char* const kDefaultKeys[5] = {"F10", "F1", "F2", "F3", "F4"};

template <size_t N>
void Terminate(char (&text)[N]) {
  // A zero in the last byte ends a text that filled its whole field; a shorter text keeps its own
  // earlier terminator.
  text[N - 1] = '\0';
}

// Texts read from a file are kept within their fields.
void TerminateTexts(tagHotKeyOption& hotKey) {
  for (int i = 0; i < 5; ++i) {
    Terminate(hotKey.labels[i]);
    Terminate(hotKey.keyNames[i]);
  }
}

}  // namespace

// All four blocks and the path stay zero until a load or a copy fills them.
COptionStore::COptionStore(const char* programFolder) {
  std::memset(m_szFilePath, 0, sizeof(m_szFilePath));
  std::memset(&m_DefaultHotKey, 0, sizeof(m_DefaultHotKey));
  std::memset(&m_CurrentHotKey, 0, sizeof(m_CurrentHotKey));
  std::memset(&m_DefaultBasis, 0, sizeof(m_DefaultBasis));
  std::memset(&m_CurrentBasis, 0, sizeof(m_CurrentBasis));
  parlor::CopyBounded(m_szProgramFolder, programFolder);
}

bool COptionStore::OptionFilePath(const char* account, char* path, size_t size) const {
  const std::string name = AccountFileName(account);
  // When the account gives an empty name there is no file to use. A name of abc gives the relative
  // path "log\\optionabc.udb".
  if (name.empty()) return false;
  const std::string relative = "log\\option" + name + ".udb";
  return parlor::ProgramPath(m_szProgramFolder, relative.c_str(), path, size);
}

bool COptionStore::LoadOptionFile(const char* account) {
  // A null or empty account only sets the defaults; the current blocks and the kept path are left
  // as they were.
  if (!account || !account[0]) {
    for (int i = 0; i < 5; ++i) {
      m_DefaultHotKey.commands[i] = kDefaultCommands[i];
      parlor::CopyBounded(m_DefaultHotKey.labels[i], kDefaultLabels[i]);
      parlor::CopyBounded(m_DefaultHotKey.keyNames[i], kDefaultKeys[i]);
    }
    std::memset(&m_DefaultBasis, 0, sizeof(m_DefaultBasis));
    // All three sliders start at 75.
    m_DefaultBasis.thirdLevel = m_DefaultBasis.firstLevel = m_DefaultBasis.secondLevel = 75;
    m_DefaultBasis.windowMode = 0;
    m_DefaultBasis.bossModifiers = 6;  // Ctrl+Alt
    m_DefaultBasis.bossKey = 88;       // X
    parlor::CopyBounded(m_DefaultBasis.bossName, "Ctrl+Alt+X");
    return true;
  }
  char path[kPathSize];
  if (!OptionFilePath(account, path, sizeof(path))) return false;
  // The path is kept before the file is opened, so an account whose file is missing can still be
  // saved after this load returns false.
  std::memcpy(m_szFilePath, path, sizeof(path));
  void* file = parlor::OpenExistingFile(path);
  if (!file) return false;
  unsigned char data[kFileSize];
  const bool whole = parlor::ReadExactly(file, data, sizeof(data));
  parlor::CloseFile(file);
  // The current blocks are copied only after a full read, so a failed read leaves them as they
  // were.
  if (!whole) return false;  // a short file is not taken in part
  // The first 100 bytes are the hot-key block and the next 52 the basis block, matching the packed
  // layouts.
  std::memcpy(&m_CurrentHotKey, data, sizeof(m_CurrentHotKey));
  std::memcpy(&m_CurrentBasis, data + sizeof(m_CurrentHotKey), sizeof(m_CurrentBasis));
  TerminateTexts(m_CurrentHotKey);
  Terminate(m_CurrentBasis.bossName);
  return true;
}

void COptionStore::CopyHotKeyOption(const tagHotKeyOption* source) {
  if (!source) return;
  std::memcpy(&m_CurrentHotKey, source, sizeof(m_CurrentHotKey));
  TerminateTexts(m_CurrentHotKey);
}

void COptionStore::CopyBasisOption(const tagBasisOption* source) {
  if (!source) return;
  // Zeroing first means the boss name ends with zeros after the copied part.
  std::memset(&m_CurrentBasis, 0, sizeof(m_CurrentBasis));
  m_CurrentBasis.firstOff = source->firstOff;
  m_CurrentBasis.secondOff = source->secondOff;
  m_CurrentBasis.bossKeyOn = source->bossKeyOn;
  m_CurrentBasis.thirdOff = source->thirdOff;
  m_CurrentBasis.thirdLevel = source->thirdLevel;
  m_CurrentBasis.firstLevel = source->firstLevel;
  m_CurrentBasis.secondLevel = source->secondLevel;
  m_CurrentBasis.windowMode = source->windowMode;
  m_CurrentBasis.bossModifiers = source->bossModifiers;
  m_CurrentBasis.bossKey = source->bossKey;
  // At most 27 characters: the source field need not be terminated.
  size_t length = 0;
  while (length < sizeof(m_CurrentBasis.bossName) - 1 && source->bossName[length]) ++length;
  // At most 27 bytes are copied, so byte 27 stays zero. A 40-byte name keeps its first 27.
  std::memcpy(m_CurrentBasis.bossName, source->bossName, length);
}

void COptionStore::SetBossKey(bool current, uint16_t modifiers, uint16_t key) {
  tagBasisOption& basis = current ? m_CurrentBasis : m_DefaultBasis;
  basis.bossModifiers = modifiers;
  // The boss name text is not updated and may then describe another combination.
  basis.bossKey = key;
}

bool COptionStore::SaveOptionFile(const char* account) {
  // Only the file of the account loaded last: its blocks are what the save holds, and another
  // account's file is never written with them.
  char path[kPathSize];
  // An empty kept path means no account was loaded, so nothing is written.
  if (!account || !account[0] || !m_szFilePath[0] || !OptionFilePath(account, path, sizeof(path)) ||
      std::strcmp(path, m_szFilePath) != 0) {
    return false;
  }
  unsigned char data[kFileSize];
  // The same layout as the load: the hot-key block, then the basis block.
  std::memcpy(data, &m_CurrentHotKey, sizeof(m_CurrentHotKey));
  std::memcpy(data + sizeof(m_CurrentHotKey), &m_CurrentBasis, sizeof(m_CurrentBasis));
  return parlor::WriteWholeFile(m_szFilePath, data, sizeof(data));
}

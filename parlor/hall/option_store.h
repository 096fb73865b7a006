// The per-account options of the settings dialog: five hot keys and the basic settings, kept in
// "log\\option<account>.udb" of the program folder (152 bytes: the hot-key block, then the basis
// block, little-endian) from one login to the next.
#pragma once

#include <cstddef>
#include <cstdint>

#pragma pack(push, 1)
// The hot-key block (100 bytes).
struct tagHotKeyOption {
  uint16_t commands[5];   // the title bar's command numbers
  char labels[5][12];     // zero-terminated
  char keyNames[5][6];    // zero-terminated
};

// The basis block (52 bytes).
struct tagBasisOption {
  int32_t firstOff;        // first check box, inverted (1 = cleared)
  int32_t secondOff;       // second check box, inverted
  int32_t bossKeyOn;       // third check box, as is (1 = ticked)
  int32_t thirdOff;        // fourth check box, inverted
  uint8_t thirdLevel;      // the dialog's third slider
  uint8_t firstLevel;      // its first slider
  uint8_t secondLevel;     // its second slider
  uint8_t windowMode;      // 0 normal (screen mode 1), 1 small (screen mode 2)
  uint16_t bossModifiers;  // 1 Shift, 2 Ctrl, 4 Alt
  uint16_t bossKey;        // virtual-key code
  char bossName[28];       // zero-terminated
};
#pragma pack(pop)

static_assert(sizeof(tagHotKeyOption) == 100, "the hot-key block is 100 bytes");
static_assert(offsetof(tagHotKeyOption, labels) == 10 && offsetof(tagHotKeyOption, keyNames) == 70, "hot keys");
static_assert(sizeof(tagBasisOption) == 52, "the basis block is 52 bytes");
static_assert(offsetof(tagBasisOption, thirdLevel) == 16 && offsetof(tagBasisOption, bossModifiers) == 20 &&
                  offsetof(tagBasisOption, bossName) == 24,
              "basis fields");

class COptionStore {
 public:
  static const size_t kFileSize = sizeof(tagHotKeyOption) + sizeof(tagBasisOption);
  static const size_t kPathSize = 260;

  // programFolder: the folder of the program with its trailing backslash. All blocks zero.
  explicit COptionStore(const char* programFolder);

  // With an account: reads its file (path kept for SaveOptionFile) into the current blocks;
  // false, blocks unchanged, when the file is missing or shorter than 152 bytes, or the account
  // cannot name a file. With none (null or empty): fills the default blocks; true.
  bool LoadOptionFile(const char* account);
  void CopyHotKeyOption(const tagHotKeyOption* source);
  void CopyBasisOption(const tagBasisOption* source);
  // The boss combination of the current (or the default) basis block; its name stays.
  void SetBossKey(bool current, uint16_t modifiers, uint16_t key);
  // Writes the current blocks to the account's file when that account was the last one loaded;
  // false for an empty account, another account than the one loaded, no such load, or when the
  // file cannot be written.
  bool SaveOptionFile(const char* account);

  const char* GetFilePath() const { return m_szFilePath; }
  const tagHotKeyOption& DefaultHotKey() const { return m_DefaultHotKey; }
  const tagHotKeyOption& CurrentHotKey() const { return m_CurrentHotKey; }
  const tagBasisOption& DefaultBasis() const { return m_DefaultBasis; }
  const tagBasisOption& CurrentBasis() const { return m_CurrentBasis; }

 private:
  // "log\\option<account>.udb" of the program folder; false when the account names no file.
  bool OptionFilePath(const char* account, char* path, size_t size) const;

  char m_szProgramFolder[kPathSize];
  char m_szFilePath[kPathSize];
  tagHotKeyOption m_DefaultHotKey;
  tagHotKeyOption m_CurrentHotKey;
  tagBasisOption m_DefaultBasis;
  tagBasisOption m_CurrentBasis;
};

/*
 * Turns a game's module file name into the list of files a download fetches, then checks and
 * installs them. PlanModuleFiles validates the name through IsPlainName and ModuleStem and builds,
 * for each requested part bit, the file's URL, installed target, staging name and the name
 * Games.xml lists it under; AllStaged, InstallStagedFiles and DiscardStagedFiles all work on that
 * list. Installation checks every staged file's digest before it moves any of them, so a refused
 * file leaves all the targets as they were.
 */
#include "parlor/rooms/modules/module_install.h"

#include <cstdio>
#include <cstring>

#include "gadgets/games_xml.h"
#include "platform/win32/kernel/files/files.h"

namespace module_install {

namespace {

bool Allowed(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '.' ||
         c == '-';
}

// printf into a string of at most MAX_PATH - 1 bytes; false when it would be longer.
template <class... Args>
bool Format(std::string* out, const char* format, Args... args) {
  char buffer[MAX_PATH];
  // snprintf returns the length the full text needs, so a result of 260 characters, which needs
  // 261 bytes with its terminator, is refused and out is left unchanged.
  const int length = std::snprintf(buffer, sizeof buffer, format, args...);
  if (length < 0 || static_cast<size_t>(length) >= sizeof buffer) return false;
  out->assign(buffer, static_cast<size_t>(length));
  return true;
}

struct PartForm {
  uint8_t part;
  const char* extension;  // null: the module file itself
  const char* urlForm;
};

constexpr PartForm kParts[] = {
    {1, nullptr, "%sgames/%s"},
    {2, ".enc", "%sdata/%s.enc"},
    {4, ".aud", "%sdata/%s.aud"},
    {8, ".mfd", "%sdata/%s.mfd"},
};

}  // namespace

// The character loop alone would pass "." and "a..b", since '.' is allowed; the checks after it
// refuse both.
bool IsPlainName(const char* name) {
  if (!name || !name[0]) return false;
  for (const char* c = name; *c; ++c) {
    if (!Allowed(*c)) return false;
  }
  return std::strstr(name, "..") == nullptr && std::strcmp(name, ".") != 0;
}

bool ModuleStem(const char* moduleFile, std::string* stem) {
  if (!IsPlainName(moduleFile)) return false;
  const char* dot = std::strrchr(moduleFile, '.');
  // A name with no '.' (such as "sample") or with nothing before its last '.' (such as ".dll") has
  // no stem.
  if (!dot || dot == moduleFile) return false;
  const size_t length = static_cast<size_t>(dot - moduleFile);
  // The stem goes into the target path twice, as the folder and the file name.
  if (length > kMaxStem) return false;
  stem->assign(moduleFile, length);
  return true;
}

bool PlanModuleFiles(const char* programFolder, const char* downloadBase, const char* moduleFile, uint8_t parts,
                     std::vector<tagModuleFile>* out) {
  // Cleared first, so every false return leaves out empty.
  out->clear();
  std::string stem;
  if (!programFolder || !downloadBase || !downloadBase[0] || !ModuleStem(moduleFile, &stem)) return false;
  // Walking kParts gives the bit 1, 2, 4, 8 order; bits outside these four are ignored, and parts
  // 0 gives true with an empty list.
  for (const PartForm& form : kParts) {
    if (!(parts & form.part)) continue;
    tagModuleFile file;
    file.cbPart = form.part;
    // The library keeps the stem with ".dll" locally, whatever the server's extension.
    const char* extension = form.extension ? form.extension : ".dll";
    // Example: "Game.bin" with parts 1|4, base "B/" and folder "P\": bit 1 lists "Game.bin" at
    // "B/games/Game.bin" with target "P\games\Game\Game.dll"; bit 4 lists "Game.aud" at
    // "B/data/Game.aud" with target "P\games\Game\Game.aud"; each staging name is its target plus
    // ".new".
    file.strListName = form.extension ? stem + form.extension : std::string(moduleFile);
    const bool fits =
        Format(&file.strUrl, form.urlForm, downloadBase, form.extension ? stem.c_str() : moduleFile) &&
        Format(&file.strTarget, "%sgames\\%s\\%s%s", programFolder, stem.c_str(), stem.c_str(), extension) &&
        Format(&file.strStaging, "%s%s", file.strTarget.c_str(), kStagingSuffix);
    // One path that does not fit drops the whole plan, not just that part.
    if (!fits) {
      out->clear();
      return false;
    }
    out->push_back(file);
  }
  return true;
}

bool AllStaged(const std::vector<tagModuleFile>& files) {
  for (const tagModuleFile& file : files) {
    // Only the staging file's existence is tested; an empty list counts as all staged.
    if (GetFileAttributesA(file.strStaging.c_str()) == INVALID_FILE_ATTRIBUTES) return false;
  }
  return true;
}

void DiscardStagedFiles(const std::vector<tagModuleFile>& files) {
  for (const tagModuleFile& file : files) {
    // Failures to delete are ignored, so files that were never created are fine.
    DeleteFileA(file.strStaging.c_str());
    DeleteFileA((file.strStaging + ".part").c_str());
  }
}

bool InstallStagedFiles(const std::vector<tagModuleFile>& files, const CGamesXml& list) {
  for (const tagModuleFile& file : files) {
    // Every digest is checked before any move, so one mismatch discards all staged files and no
    // target is touched.
    if (!list.MatchesListedDigest(file.strListName.c_str(), file.strStaging.c_str())) {
      DiscardStagedFiles(files);
      return false;
    }
  }
  bool moved = true;
  for (const tagModuleFile& file : files) {
    // The call comes before "&& moved" so every move is still attempted after one fails.
    moved = MoveFileExA(file.strStaging.c_str(), file.strTarget.c_str(), MOVEFILE_REPLACE_EXISTING) && moved;
  }
  // Removes whatever is still staged; files already moved stay at their targets.
  if (!moved) DiscardStagedFiles(files);
  return moved;
}

}  // namespace module_install

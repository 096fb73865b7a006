// The files of a game module and their safe installation. A module's files land only under
// "<program folder>games\<module>\", named from the module file name of the server's game record,
// which must be a plain name ([A-Za-z0-9_.-], no "..", with an extension). Each file downloads to
// a staging name beside its target ("<target>.new"); only when every staged file is there and
// matches the digest Games.xml lists for it do the staged files replace the installed ones. A
// failed or refused download leaves the installed module as it was.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class CGamesXml;

// The parts of a module: bit 1 the module library, 2 the ".enc" picture pack, 4 the ".aud" sound
// pack, 8 the ".mfd" picture pack.
struct tagModuleFile {
  uint8_t cbPart;
  std::string strUrl;       // where the update server keeps it
  std::string strTarget;    // the installed file
  std::string strStaging;   // where the download goes first
  std::string strListName;  // the name Games.xml lists its digest under
};

namespace module_install {

// Longest module stem the updater keeps (its field holds 32 bytes).
constexpr size_t kMaxStem = 31;
constexpr char kStagingSuffix[] = ".new";

// Whether name is a plain file name of the allowed characters, not "." or "..", without "..".
bool IsPlainName(const char* name);
// The module file name's text before its last '.'; false for a name that is not plain, has no
// '.', or whose stem is empty or longer than kMaxStem.
bool ModuleStem(const char* moduleFile, std::string* stem);
// The files of the parts, in the order bit 1, 2, 4, 8. False (out empty) for a module file name
// that is not plain, an empty download base, or a path or URL longer than MAX_PATH - 1.
bool PlanModuleFiles(const char* programFolder, const char* downloadBase, const char* moduleFile, uint8_t parts,
                     std::vector<tagModuleFile>* out);
// Verifies every staged file against its listed digest, then moves each over its target. False,
// with every staged file removed and no target touched, when any file is missing, unlisted or
// different; a move that fails also reports false.
bool InstallStagedFiles(const std::vector<tagModuleFile>& files, const CGamesXml& list);
// Whether every staged file is there (the worker may report its queue empty between two files).
bool AllStaged(const std::vector<tagModuleFile>& files);
// Removes the staged files (and any part file the transfer left).
void DiscardStagedFiles(const std::vector<tagModuleFile>& files);

}  // namespace module_install

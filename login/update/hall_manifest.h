// The hall manifest of the update server: where the files are, and each file's name, folder and
// MD5_64 digest.
//
//   <config><Server><PATH>http://host/files/</PATH></Server>
//           <RELEASE><Info><SETUP name="Parlor.exe"><MD5>...</MD5><PATHCURRENT>0</PATHCURRENT></SETUP>
//           ...</Info></RELEASE></config>
//
// Login writes each listed file under the program folder, so only manifests whose every entry is
// safe to write are taken: names are plain file names (no folder parts, drive, device name or
// wildcard), folders come from a fixed set, texts fit their fields and there are at most 256
// entries with the server entry. A manifest that breaks any rule is refused whole: a manifest
// with one hostile entry cannot be trusted for the others either.
#pragma once

#include <cstddef>
#include <vector>

// One manifest entry as the manifest gives it; the first record holds only the base address.
struct tagKeyBlock {
  char szMD5[33];
  char szName[32];
  char szPathCurrent[32];
  char szServerPath[193];  // the server entry's base address
};

// One file to check and maybe download.
struct tagItemInfo {
  int nNeedUpdate;   // 1: download this file
  char szMD5[33];    // expected digest, 32 hexadecimal characters
  char szName[32];
  char szFolder[32]; // below the program folder; "0": the program folder itself
};

namespace hall_manifest {

constexpr size_t kMaxEntries = 256;       // the server entry included: the index travels as one byte
constexpr size_t kMaxTextBytes = 1 << 20; // larger answers are not manifests
constexpr size_t kMaxMarkup = kMaxEntries * 8 + 32;  // '<' characters: bounds the parser's depth

enum class Result {
  kOk,
  kNotXml,        // not XML, too large, or more markup than a manifest of 256 entries has
  kNoServerPath,  // config/Server/PATH missing, not http(s), longer than 192 or not ending in '/'
  kNoFileList,    // config/RELEASE/Info missing
  kBadEntry,      // a SETUP element without name, MD5 or PATHCURRENT, or with a text too long
  kHostileName,   // a name that is not a plain file name
  kUnknownFolder, // a folder outside the fixed set
  kBadDigest,     // an MD5 text that is not 32 hexadecimal digits
  kTooManyEntries,
};

// Parses the text; on kOk both lists start with the server entry ("server" in the item list) and
// hold one record per SETUP element, in order; otherwise both are left empty.
Result Parse(const char* text, size_t length, std::vector<tagKeyBlock>* blocks, std::vector<tagItemInfo>* items);

// Whether `name` is a plain file name Login may write: 1 to 31 bytes, no '\\', '/', ':', wildcard
// or control character, not "." or "..", no trailing dot or blank, no device name (CON, NUL,
// COM1, ...), with or without an extension.
bool IsPlainFileName(const char* name);
// Whether `folder` is one of the program folder's own folders: "0" (the folder itself), "data",
// "games", "QV" or "circus", without regard to case.
bool IsKnownFolder(const char* folder);

const char* ResultText(Result result);

}  // namespace hall_manifest

/*
 * Replaces Login.exe with Login1.exe only after checking the new file against the update manifest.
 * SwapLoginFile builds both paths, checks that Login1.exe exists and opens, asks
 * ManifestLoginDigest for the expected MD5 and has FileDigest hash the file in chunks. Only on a
 * match does it rename the new file over Login.exe; a stop at any earlier step leaves both files
 * as they were.
 */
#include "parlor/link/login_swap.h"

#include <tinyxml.h>

#include <cctype>
#include <cstdio>

#include "engine/net/md5_64.h"
#include "engine/system/file.h"
#include "parlor/app/common/xml_file.h"
#include "platform/win32/kernel/files/files.h"
#include "platform/win32/kernel/files/paths.h"

namespace {

constexpr size_t kPathSize = 260;
// Far larger than any login program; a bigger file is not one.
constexpr long kMaxLoginFileSize = 64L << 20;

bool JoinPath(char* out, const char* folder, const char* name) {
  const int written = std::snprintf(out, kPathSize, "%s\\%s", folder, name);
  // Both a negative result and output cut at the 260-byte buffer count as failure.
  return written > 0 && static_cast<size_t>(written) < kPathSize;
}

std::string Lower(const char* text) {
  std::string out = text ? text : "";
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

const char* ChildText(const TiXmlElement* element, const char* name) {
  const TiXmlElement* child = element->FirstChildElement(name);
  return child && child->GetText() ? child->GetText() : "";
}

// The file's digest, or empty when it cannot be read whole.
std::string FileDigest(const char* path) {
  FILE* file = qv_fopen(path, "rb");
  if (!file) return "";
  MD5_64 digest;
  char chunk[65536];
  long total = 0;
  size_t got = 0;
  bool ok = true;
  while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) {
    total += static_cast<long>(got);
    // The size is checked before hashing, so a file over 64 MiB gives an empty digest and can
    // never match.
    if (total > kMaxLoginFileSize) {
      ok = false;
      break;
    }
    digest.update(chunk, static_cast<int64_t>(got));
  }
  // A read error ends the loop just as end of file does, and ferror tells the two apart.
  ok = ok && !std::ferror(file);
  std::fclose(file);
  return ok ? digest.toString() : "";
}

}  // namespace

std::string ManifestLoginDigest(const char* folder) {
  char path[kPathSize];
  if (!folder || !JoinPath(path, folder, "Hall.xml")) return "";
  TiXmlDocument document;
  if (!parlor::LoadXmlFile(path, document)) return "";
  const TiXmlElement* config = document.RootElement();
  const TiXmlElement* release = config ? config->FirstChildElement("RELEASE") : nullptr;
  const TiXmlElement* info = release ? release->FirstChildElement("Info") : nullptr;
  const TiXmlElement* setup = info ? info->FirstChildElement("SETUP") : nullptr;
  // The first SETUP whose name is login.exe in any case and whose PATHCURRENT is exactly "0"
  // decides the result. A malformed MD5 there gives empty even if a later entry would match.
  for (; setup; setup = setup->NextSiblingElement("SETUP")) {
    if (Lower(setup->Attribute("name")) != "login.exe") continue;
    if (std::string(ChildText(setup, "PATHCURRENT")) != "0") continue;
    const std::string digest = Lower(ChildText(setup, "MD5"));
    return digest.size() == 32 ? digest : "";
  }
  return "";
}

LoginSwapResult SwapLoginFile(const char* folder, std::string* why) {
  std::string ignored;
  std::string& reason = why ? *why : ignored;
  char newFile[kPathSize], target[kPathSize];
  if (!folder || !JoinPath(newFile, folder, "Login1.exe") || !JoinPath(target, folder, "Login.exe")) {
    reason = "Login1.exe not installed: the program folder's path is too long";
    return LoginSwapResult::kPathTooLong;
  }
  NEngine::CFile probe;
  if (!probe.Open(newFile, 3, 0x1F01FF, 1, 128)) {
    // A file that exists but does not open counts as in use. These two results leave why
    // unchanged.
    return GetFileAttributesA(newFile) == INVALID_FILE_ATTRIBUTES ? LoginSwapResult::kNoNewFile : LoginSwapResult::kInUse;
  }
  probe.CloseFile();
  const std::string expected = ManifestLoginDigest(folder);
  if (expected.empty()) {
    reason = "Login1.exe not installed: the update manifest gives no digest for login.exe";
    return LoginSwapResult::kNoDigest;
  }
  // An unreadable file gives empty, which never equals the 32-character expected digest.
  const std::string actual = FileDigest(newFile);
  if (actual != expected) {
    reason = "Login1.exe not installed: its digest " + (actual.empty() ? std::string("(unreadable)") : actual) +
             " differs from the manifest's " + expected;
    return LoginSwapResult::kDigestMismatch;
  }
  // One step: Login.exe is either the old program or the verified new one, never missing.
  if (!MoveFileExA(newFile, target, MOVEFILE_REPLACE_EXISTING)) {
    reason = "Login1.exe not installed: it could not be renamed to Login.exe";
    return LoginSwapResult::kReplaceFailed;
  }
  return LoginSwapResult::kSwapped;
}

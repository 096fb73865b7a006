/*
 * Maps a manifest item to its local and remote paths, digests files with MD5_64, and installs a
 * download by checking the temporary file before renaming it over the target. ComparedPath gives
 * the file checked against the manifest digest, DownloadPlace and TemporaryPath where a download
 * goes, and InstallDownload puts it in place.
 */
#include "login/update/update_files.h"


#include <cstring>
#include <fstream>

#include "engine/net/md5_64.h"
#include "platform/win32/kernel/crt.h"
#include "platform/win32/kernel/files/files.h"
#include "platform/win32/kernel/files/paths.h"

namespace update_files {

namespace {

// Up to four characters after the last '.'; false without one.
bool Extension(const tagItemInfo& item, std::string* extension) {
  // strrchr takes the last dot: "a.tar.ZIP" gives "ZIP", which ExtensionIs matches against "zip"
  // without regard to case.
  const char* dot = std::strrchr(item.szName, '.');
  if (!dot) return false;
  *extension = std::string(dot + 1).substr(0, 4);
  return true;
}

bool ExtensionIs(const tagItemInfo& item, const char* wanted) {
  std::string extension;
  return Extension(item, &extension) && _stricmp(extension.c_str(), wanted) == 0;
}

}  // namespace

bool MovesToDataFolder(const tagItemInfo& item) {
  static const char* const kDataExtensions[] = {"hdd", "enc", "aud", "zip"};
  for (const char* extension : kDataExtensions) {
    if (ExtensionIs(item, extension)) return true;
  }
  return false;
}

bool IsArchive(const tagItemInfo& item) { return ExtensionIs(item, "zip"); }

bool IsLoginProgram(const tagItemInfo& item) { return _stricmp(item.szName, "login.exe") == 0; }

std::string ComparedPath(const char* folder, const tagItemInfo& item) {
  const std::string base = std::string(folder) + "\\";
  if (std::strcmp(item.szFolder, "0") == 0) return base + item.szName;
  // An archive is compared through gameinfo.zip, whatever its own name: "x.zip" in "games" is
  // checked as "<folder>\games\gameinfo.zip".
  if (IsArchive(item)) return base + item.szFolder + "\\gameinfo.zip";
  return base + item.szFolder + "\\" + item.szName;
}

void DownloadPlace(const char* folder, const char* base, const tagItemInfo& item, std::string* localPath,
                   std::string* address) {
  // Only the local copy is renamed; the address keeps the name the manifest gives.
  const char* stored = IsLoginProgram(item) ? "Login1.exe" : item.szName;
  if (std::strcmp(item.szFolder, "0") == 0) {
    *localPath = std::string(folder) + "\\" + stored;
    *address = std::string(base) + item.szName;
  } else {
    *localPath = std::string(folder) + "\\" + item.szFolder + "\\" + stored;
    *address = std::string(base) + item.szFolder + "/" + item.szName;
  }
}

std::string TemporaryPath(const std::string& localPath) { return localPath + ".dl"; }

bool GetFileDigest(const char* path, std::string* digest) {
  const std::string host = qvwin::HostPath(path);
  if (host.empty()) return false;
  std::ifstream file(host, std::ios::binary);
  if (!file) return false;
  MD5_64 md5;
  char piece[4096];
  while (file.read(piece, sizeof piece) || file.gcount() > 0) md5.update(piece, file.gcount());
  // bad() tells a read error apart from the end of file that ends the loop.
  if (file.bad()) return false;
  *digest = md5.toString();
  return true;
}

bool HasDigest(const char* path, const char* digest) {
  std::string actual;
  return GetFileDigest(path, &actual) && _stricmp(actual.c_str(), digest) == 0;
}

Install InstallDownload(const std::string& temporaryPath, const std::string& localPath, const char* digest) {
  if (GetFileAttributesA(temporaryPath.c_str()) == INVALID_FILE_ATTRIBUTES) return Install::kMissing;
  if (!HasDigest(temporaryPath.c_str(), digest)) {
    DeleteFileA(temporaryPath.c_str());
    return Install::kWrongDigest;
  }
  if (!MoveFileExA(temporaryPath.c_str(), localPath.c_str(), MOVEFILE_REPLACE_EXISTING)) {
    DeleteFileA(temporaryPath.c_str());
    return Install::kFileError;
  }
  return Install::kDone;
}

}  // namespace update_files

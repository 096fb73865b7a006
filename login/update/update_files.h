// The file side of the self-update: where a manifest item lives on disk and on the server,
// whether the file on disk is current, and putting a downloaded file in place only once it is
// known to be the one the manifest names.
#pragma once

#include <string>

#include "login/update/hall_manifest.h"

namespace update_files {

// The extensions whose files always live in the data folder: "hdd", "enc", "aud" and "zip"
// (up to four characters after the last '.', without regard to case) move the item's folder to
// "data". False for a name without '.'.
bool MovesToDataFolder(const tagItemInfo& item);
bool IsArchive(const tagItemInfo& item);  // the extension "zip"
bool IsLoginProgram(const tagItemInfo& item);  // "login.exe", without regard to case

// The file the item is compared with, below `folder` (the current directory): its name in the
// folder itself for "0"; "gameinfo.zip" in the item's folder for an archive; else its name in
// the item's folder. Windows-style paths.
std::string ComparedPath(const char* folder, const tagItemInfo& item);
// Where a download goes and where it comes from: "<folder>\\<name>" and "<base><name>" for folder
// "0", "<folder>\\<item folder>\\<name>" and "<base><item folder>/<name>" otherwise; "login.exe"
// is kept as "Login1.exe" in the same place.
void DownloadPlace(const char* folder, const char* base, const tagItemInfo& item, std::string* localPath,
                   std::string* address);
// The temporary file a download is written to before it is checked: the target with ".dl".
std::string TemporaryPath(const std::string& localPath);

// The MD5_64 of a whole file as lower-case hexadecimal; false when it cannot be read whole.
bool GetFileDigest(const char* path, std::string* digest);
// Whether the file at `path` has the digest, compared without regard to case.
bool HasDigest(const char* path, const char* digest);

// How putting a downloaded file in place ended.
enum class Install {
  kDone,         // the file had the digest and replaced the target
  kMissing,      // no temporary file: the download failed (status, length or connection)
  kWrongDigest,  // the content is not what the manifest names; the temporary file is deleted
  kFileError,    // the target could not be replaced; the temporary file is deleted
};
// Checks the temporary file's digest and, when it matches, renames it over the target in one
// step; a file that does not match is deleted, the target stays as it was.
Install InstallDownload(const std::string& temporaryPath, const std::string& localPath, const char* digest);

}  // namespace update_files

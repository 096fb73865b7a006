// Unpacks a zip archive into a folder for the download worker.
//
// Entries are written under their stored names below the folder, and only there: a name that is
// absolute, carries a drive or a colon, or has a ".." component (also one that Windows would
// read as "..", such as "..." or ".. ") is refused, as are control characters. Entries whose
// names are flagged UTF-8 are converted to GBK like every other path. Entries that cannot be
// read (encrypted, damaged, failing their CRC) leave no file behind. At most kMaxEntries entries
// and kMaxTotalBytes unpacked bytes are written, whatever the archive claims.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/base/base_string.h"

namespace detail {

constexpr uint64_t kMaxEntries = 65535;
constexpr uint64_t kMaxTotalBytes = 1024ull * 1024 * 1024;

// archive and baseFolder are Windows paths; the folder is created when missing. False when the
// archive cannot be opened; refused or unreadable entries are skipped silently.
bool UnpackZipArchive(const char* archive, const BaseString& baseFolder);

// Splits an entry name into the components of a safe relative path (separators '\\' and '/',
// GBK-aware; "." and empty components dropped); *folder tells whether the name ends with a
// separator (a folder entry). False for a name that must not be written.
bool SafeEntryComponents(const char* name, size_t length, std::vector<BaseString>* components, bool* folder);

}  // namespace detail

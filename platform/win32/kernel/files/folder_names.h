// The names of host folders, for matching a path component without regard to ASCII letter case.
//
// Windows programs name the same folder in several cases ("QV\\..." and "qv\\..."), and probe
// for files that are not there (the next frame of an animation); each such lookup has to list
// the folder. A folder's listing is kept while the folder's modification time stays what it
// was, so a lookup costs one stat instead of a listing. A listing taken within a second of the
// folder's last change is not kept: the file system's clock is coarse, and a change made in the
// same tick would leave the time as it was.
#pragma once

#include <sys/types.h>
#include <time.h>

#include <list>
#include <mutex>
#include <string>
#include <unordered_map>

namespace qvwin::detail {

class FolderNames {
 public:
  // The process's listings; they are what the system's own lookups would see.
  static FolderNames& Shared();

  // The entry of the host folder whose name equals the given one without regard to ASCII case;
  // the first such name in byte order, so the choice does not depend on the listing order.
  bool FindCaseVariant(const std::string& folder, const std::string& name, std::string* match);

  // Folders whose listings are kept at most; the least recently used one goes first.
  static constexpr size_t kMostFolders = 256;

 private:
  struct Listing {
    dev_t device = 0;
    ino_t inode = 0;
    timespec changed{};
    // Each name folded to lower case, with the first of its variants in byte order.
    std::unordered_map<std::string, std::string> byFoldedName;
    std::list<std::string>::iterator recent;
  };

  bool Read(const std::string& folder, Listing* listing);
  void Keep(const std::string& folder, Listing listing);

  std::mutex mutex_;
  std::unordered_map<std::string, Listing> listings_;
  std::list<std::string> recent_;  // most recently used first
};

}  // namespace qvwin::detail

/*
 * Matches a name against a host folder's entries without regard to ASCII case, keeping each
 * folder's listing as a map from folded name to one real name. A lookup stats the folder and,
 * under the mutex, reuses a kept listing only while device, inode and modification time all still
 * match. Otherwise it lists the folder with the lock released and passes the result to Keep. The
 * map and the recency list change together, each listing holding the iterator of its own list
 * node.
 */
#include "platform/win32/kernel/files/folder_names.h"

#include <dirent.h>
#include <sys/stat.h>

#include <utility>

namespace qvwin::detail {
namespace {

// How long a folder must have stood unchanged before its listing is kept: well above any file
// system's timestamp tick.
constexpr time_t kSettledSeconds = 1;

// Only A to Z change, so bytes of 0x80 and above, such as GBK bytes, stay as they are: "QV.Ini"
// becomes "qv.ini".
std::string FoldAscii(const std::string& name) {
  std::string folded = name;
  for (char& c : folded) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + ('a' - 'A'));
  }
  return folded;
}

bool SameTime(const timespec& a, const timespec& b) { return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec; }

// Whether the folder had stood unchanged long enough when it was listed.
bool Settled(const timespec& changed) {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  // Compares whole seconds only: changed at 100.9 and now 102.0 gives 2 > 1, so the listing is
  // kept; now 101.5 gives 1, so it is not.
  return now.tv_sec - changed.tv_sec > kSettledSeconds;
}

}  // namespace

FolderNames& FolderNames::Shared() {
  static FolderNames* names = new FolderNames;  // used until the process ends
  return *names;
}

bool FolderNames::FindCaseVariant(const std::string& folder, const std::string& name, std::string* match) {
  const std::string path = folder.empty() ? "/" : folder;
  struct stat info;
  if (stat(path.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return false;
  const std::string folded = FoldAscii(name);
  {
    std::lock_guard<std::mutex> lock(mutex_);
    auto kept = listings_.find(path);
    if (kept != listings_.end()) {
      Listing& listing = kept->second;
      if (listing.device == info.st_dev && listing.inode == info.st_ino && SameTime(listing.changed, info.st_mtim)) {
        // Moves this folder's node to the front, marking it most recently used; the iterator
        // stored in the listing stays valid because the node moves rather than being copied.
        recent_.splice(recent_.begin(), recent_, listing.recent);
        auto found = listing.byFoldedName.find(folded);
        if (found == listing.byFoldedName.end()) return false;
        *match = found->second;
        return true;
      }
      recent_.erase(listing.recent);
      listings_.erase(kept);
    }
  }
  Listing listing;
  listing.device = info.st_dev;
  listing.inode = info.st_ino;
  listing.changed = info.st_mtim;
  // Two threads missing on the same folder may both list it; Keep stores only the first.
  if (!Read(path, &listing)) return false;
  auto found = listing.byFoldedName.find(folded);
  const bool matched = found != listing.byFoldedName.end();
  if (matched) *match = found->second;
  if (Settled(listing.changed)) Keep(path, std::move(listing));
  return matched;
}

bool FolderNames::Read(const std::string& folder, Listing* listing) {
  DIR* dir = opendir(folder.c_str());
  if (dir == nullptr) return false;
  while (dirent* entry = readdir(dir)) {
    std::string name = entry->d_name;
    auto inserted = listing->byFoldedName.emplace(FoldAscii(name), name);
    // Of two names that fold alike, the smaller in byte order stays: "README" beats "Readme" since
    // 'E' is below 'e'.
    if (!inserted.second && name < inserted.first->second) inserted.first->second = std::move(name);
  }
  closedir(dir);
  return true;
}

void FolderNames::Keep(const std::string& folder, Listing listing) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (listings_.count(folder) != 0) return;  // another thread kept it meanwhile
  if (listings_.size() >= kMostFolders) {
    // Evicts the least recently used folder, the list's back, before the new one is added.
    listings_.erase(recent_.back());
    recent_.pop_back();
  }
  recent_.push_front(folder);
  listing.recent = recent_.begin();
  listings_.emplace(folder, std::move(listing));
}

}  // namespace qvwin::detail

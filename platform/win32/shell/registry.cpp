// The registry over per-user files.
#include "platform/win32/shell/registry.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <optional>
#include <set>
#include <vector>

#include "platform/win32/kernel/codepage.h"
#include "platform/win32/kernel/files/paths.h"

namespace qvwin::detail {
namespace {

// Its heap address is the HKEY handed to callers.
struct OpenKey {
  std::string folder;  // host folder of the key
};

// The lock and the set are allocated on first use and never destroyed, so they remain usable while
// static objects are being torn down.
std::mutex& KeysLock() {
  static auto* lock = new std::mutex;
  return *lock;
}
// The handles that are open; membership in this set is how a handle is recognised.
std::set<const OpenKey*>& Keys() {
  static auto* keys = new std::set<const OpenKey*>;
  return *keys;
}

// Only these two predefined keys have folders; any other value is looked up as an open key.
std::optional<std::string> RootFolder(HKEY root) {
  if (root == HKEY_LOCAL_MACHINE) return RegistryStoreFolder() + "/HKEY_LOCAL_MACHINE";
  if (root == HKEY_CURRENT_USER) return RegistryStoreFolder() + "/HKEY_CURRENT_USER";
  return std::nullopt;
}

// The host folder of an open key or a root; nothing for an unknown handle.
std::optional<std::string> FolderOf(HKEY key) {
  if (auto root = RootFolder(key)) return root;
  std::lock_guard<std::mutex> hold(KeysLock());
  // The pointer is only compared with the set's entries and is not read until membership has been
  // confirmed.
  auto* open = reinterpret_cast<const OpenKey*>(key);
  if (Keys().count(open) == 0) return std::nullopt;
  return open->folder;
}

// The components of a GBK key path in UTF-8, split at backslashes that are not trail bytes.
std::optional<std::vector<std::string>> KeyComponents(const char* path) {
  std::vector<std::string> components;
  // A null path yields no components, which names the key itself.
  if (path == nullptr) return components;
  std::string current;
  auto flush = [&]() -> bool {
    // Empty pieces from doubled, leading or trailing backslashes are skipped, so "\A\\B\" yields A
    // and B.
    if (current.empty()) return true;
    auto utf8 = GbkToUtf8(current);
    current.clear();
    // "=" starts value file names, and "." and ".." or a '/' would leave the key's folder, so such
    // components refuse the whole path.
    if (!utf8 || (*utf8)[0] == '=' || *utf8 == "." || *utf8 == ".." || utf8->find('/') != std::string::npos) {
      return false;
    }
    components.push_back(*utf8);
    return true;
  };
  for (size_t i = 0; path[i] != '\0'; ++i) {
    const unsigned char c = static_cast<unsigned char>(path[i]);
    // A GBK trail byte can equal '\', so it is kept as part of the character; the check for '\0'
    // stops before reading past the end.
    if (IsLeadByte(c) && path[i + 1] != '\0') {
      current += path[i];
      current += path[++i];
    } else if (c == '\\') {
      if (!flush()) return std::nullopt;
    } else {
      current += path[i];
    }
  }
  if (!flush()) return std::nullopt;
  return components;
}

// The entry of `folder` named `name` without regard to ASCII case (the exact name first).
std::string EntryIn(const std::string& folder, const std::string& name) {
  // When several entries differ only in case, the one that sorts first bytewise is taken, so the
  // choice does not depend on directory order; with no match the exact path is returned for
  // creation.
  const std::string exact = folder + "/" + name;
  struct stat info;
  if (lstat(exact.c_str(), &info) == 0) return exact;
  std::string found;
  if (DIR* dir = opendir(folder.c_str())) {
    while (dirent* entry = readdir(dir)) {
      const std::string candidate = entry->d_name;
      if (EqualsIgnoringAsciiCase(candidate, name) && (found.empty() || candidate < found)) found = candidate;
    }
    closedir(dir);
  }
  return found.empty() ? exact : folder + "/" + found;
}

bool IsFolder(const std::string& host) {
  struct stat info;
  // lstat, so a link to a folder does not count as a folder.
  return lstat(host.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool MakeFolders(const std::string& host) {
  // Makes each prefix in turn, as "/a/b/c" gives "/a", "/a/b" and "/a/b/c", with mode 0700;
  // existing ones are accepted, and the last must turn out to be a real folder.
  for (size_t slash = host.find('/', 1);; slash = host.find('/', slash + 1)) {
    const std::string part = host.substr(0, slash);
    if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
    if (slash == std::string::npos) return IsFolder(host);
  }
}

// The folder of `subKey` under `key`; with `create`, missing keys are made.
LONG Walk(HKEY key, LPCSTR subKey, bool create, std::string* folder, bool* created = nullptr) {
  auto base = FolderOf(key);
  if (!base) return ERROR_INVALID_HANDLE;
  auto components = KeyComponents(subKey);
  if (!components) return ERROR_INVALID_PARAMETER;
  std::string current = *base;
  if (created) *created = false;
  // The root folder is made only when creating; on open, a missing root shows up as not found
  // below.
  if (create && !MakeFolders(current)) return ERROR_ACCESS_DENIED;
  for (const std::string& name : *components) {
    std::string next = EntryIn(current, name);
    if (!IsFolder(next)) {
      if (!create) return ERROR_FILE_NOT_FOUND;
      // An entry in the way that is a file or a link makes mkdir fail, reported as access denied.
      if (mkdir(next.c_str(), 0700) != 0) return ERROR_ACCESS_DENIED;
      if (created) *created = true;
    }
    current = next;
  }
  // Covers an empty subkey, where the loop never ran and the root may be missing.
  if (!create && !IsFolder(current)) return ERROR_FILE_NOT_FOUND;
  *folder = current;
  return ERROR_SUCCESS;
}

// A value lives in the file "=" plus its name, so a null or empty name gives "=", the key's
// default value.
std::optional<std::string> ValueFile(const std::string& folder, LPCSTR valueName) {
  auto utf8 = GbkToUtf8(valueName ? valueName : "");
  if (!utf8 || utf8->find('/') != std::string::npos) return std::nullopt;
  return EntryIn(folder, "=" + *utf8);
}

bool ReadAll(const std::string& file, std::string* bytes) {
  // O_NOFOLLOW makes a value file that is a link fail to open, which callers report as not found.
  const int fd = open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return false;
  bytes->clear();
  char buffer[4096];
  for (;;) {
    const ssize_t got = read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) {
      close(fd);
      // Returns true at end of file and false on a read error, closing the descriptor in both
      // cases.
      return got == 0;
    }
    bytes->append(buffer, static_cast<size_t>(got));
  }
}

bool WriteWhole(const std::string& file, const std::string& bytes) {
  // Writes to a sibling file named with the process id, then renames it over the target, so
  // readers see either the old bytes or all of the new ones.
  const std::string fresh = file + ".new" + std::to_string(getpid());
  const int fd = open(fresh.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  bool ok = true;
  for (size_t done = 0; ok && done < bytes.size();) {
    const ssize_t put = write(fd, bytes.data() + done, bytes.size() - done);
    if (put < 0 && errno == EINTR) continue;
    ok = put > 0;
    if (ok) done += static_cast<size_t>(put);
  }
  // A failed close also counts as failure; on any failure the temporary file is removed and the
  // target is left untouched.
  ok = close(fd) == 0 && ok && rename(fresh.c_str(), file.c_str()) == 0;
  if (!ok) unlink(fresh.c_str());
  return ok;
}

// Removes a folder and everything in it without following links.
bool RemoveTree(const std::string& folder) {
  // IsFolder uses lstat, so links are unlinked, not followed; errors on single entries are ignored
  // and only the final rmdir decides the result.
  if (DIR* dir = opendir(folder.c_str())) {
    while (dirent* entry = readdir(dir)) {
      const std::string name = entry->d_name;
      if (name == "." || name == "..") continue;
      const std::string path = folder + "/" + name;
      if (IsFolder(path)) {
        RemoveTree(path);
      } else {
        unlink(path.c_str());
      }
    }
    closedir(dir);
  }
  return rmdir(folder.c_str()) == 0;
}

// Only folders count as subkeys; value files do not.
bool HasSubkeys(const std::string& folder) {
  bool found = false;
  if (DIR* dir = opendir(folder.c_str())) {
    while (dirent* entry = readdir(dir)) {
      const std::string name = entry->d_name;
      if (name != "." && name != ".." && IsFolder(folder + "/" + name)) found = true;
    }
    closedir(dir);
  }
  return found;
}

LONG Open(const std::string& folder, PHKEY result) {
  // Each open makes a new handle, even for a folder that is already open, and every one must be
  // closed with RegCloseKey.
  auto* key = new OpenKey{folder};
  {
    std::lock_guard<std::mutex> hold(KeysLock());
    Keys().insert(key);
  }
  *result = reinterpret_cast<HKEY>(key);
  return ERROR_SUCCESS;
}

}  // namespace

std::string RegistryStoreFolder() {
  // QV_REGISTRY_DIR takes precedence, then XDG_DATA_HOME, then HOME, and "/tmp" when HOME is unset
  // or empty.
  if (const char* own = std::getenv("QV_REGISTRY_DIR"); own && *own) return own;
  if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data) return std::string(data) + "/qvwin/registry";
  const char* home = std::getenv("HOME");
  return std::string(home && *home ? home : "/tmp") + "/.local/share/qvwin/registry";
}

}  // namespace qvwin::detail

using namespace qvwin::detail;

LONG RegOpenKeyExA(HKEY key, LPCSTR subKey, DWORD, REGSAM, PHKEY result) {
  if (result == nullptr) return ERROR_INVALID_PARAMETER;
  std::string folder;
  if (LONG error = Walk(key, subKey, false, &folder); error != ERROR_SUCCESS) return error;
  return Open(folder, result);
}

LONG RegCreateKeyExA(HKEY key, LPCSTR subKey, DWORD, LPSTR, DWORD, REGSAM, void*, PHKEY result,
                     LPDWORD disposition) {
  if (result == nullptr) return ERROR_INVALID_PARAMETER;
  std::string folder;
  bool created = false;
  if (LONG error = Walk(key, subKey, true, &folder, &created); error != ERROR_SUCCESS) return error;
  if (disposition) *disposition = created ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
  return Open(folder, result);
}

LONG RegQueryValueExA(HKEY key, LPCSTR valueName, LPDWORD, LPDWORD type, LPBYTE data, LPDWORD size) {
  auto folder = FolderOf(key);
  if (!folder) return ERROR_INVALID_HANDLE;
  if (data != nullptr && size == nullptr) return ERROR_INVALID_PARAMETER;
  auto file = ValueFile(*folder, valueName);
  std::string bytes;
  if (!file || !ReadAll(*file, &bytes)) return ERROR_FILE_NOT_FOUND;
  // A value file is a four-byte little-endian type followed by the data; anything shorter is
  // reported as invalid.
  if (bytes.size() < 4) return ERROR_INVALID_DATA;
  DWORD kind = 0;
  // The bytes 01 00 00 00 give type 1.
  for (int i = 3; i >= 0; --i) kind = (kind << 8) | static_cast<unsigned char>(bytes[static_cast<size_t>(i)]);
  const DWORD length = static_cast<DWORD>(bytes.size() - 4);
  if (type) *type = kind;
  // Without size only the type is reported; without data only the size; a buffer that is too small
  // gets ERROR_MORE_DATA with *size set to the length it needs, and nothing is copied.
  if (size == nullptr) return ERROR_SUCCESS;
  const DWORD room = *size;
  *size = length;
  if (data == nullptr) return ERROR_SUCCESS;
  if (room < length) return ERROR_MORE_DATA;
  memcpy(data, bytes.data() + 4, length);
  return ERROR_SUCCESS;
}

LONG RegSetValueExA(HKEY key, LPCSTR valueName, DWORD, DWORD type, const BYTE* data, DWORD size) {
  auto folder = FolderOf(key);
  if (!folder) return ERROR_INVALID_HANDLE;
  // Null data with a size of 0 stores an empty value.
  if (data == nullptr && size != 0) return ERROR_INVALID_PARAMETER;
  auto file = ValueFile(*folder, valueName);
  if (!file) return ERROR_INVALID_PARAMETER;
  std::string bytes(4, '\0');
  // The type is stored low byte first, the inverse of the decoding in RegQueryValueExA.
  for (int i = 0; i < 4; ++i) bytes[static_cast<size_t>(i)] = static_cast<char>((type >> (8 * i)) & 0xFF);
  if (size) bytes.append(reinterpret_cast<const char*>(data), size);
  return WriteWhole(*file, bytes) ? ERROR_SUCCESS : ERROR_ACCESS_DENIED;
}

LONG RegDeleteValueA(HKEY key, LPCSTR valueName) {
  auto folder = FolderOf(key);
  if (!folder) return ERROR_INVALID_HANDLE;
  auto file = ValueFile(*folder, valueName);
  if (!file) return ERROR_INVALID_PARAMETER;
  // Any unlink failure, not only a missing file, is reported as not found.
  return unlink(file->c_str()) == 0 ? ERROR_SUCCESS : ERROR_FILE_NOT_FOUND;
}

LONG RegDeleteKeyA(HKEY key, LPCSTR subKey) {
  std::string folder;
  // An empty subkey is refused, so a key cannot delete itself through this call.
  if (subKey == nullptr || *subKey == '\0') return ERROR_INVALID_PARAMETER;
  if (LONG error = Walk(key, subKey, false, &folder); error != ERROR_SUCCESS) return error;
  // The key's values go with it; only subkeys block the deletion.
  if (HasSubkeys(folder)) return ERROR_ACCESS_DENIED;
  return RemoveTree(folder) ? ERROR_SUCCESS : ERROR_ACCESS_DENIED;
}

LONG RegDeleteTreeA(HKEY key, LPCSTR subKey) {
  std::string folder;
  if (LONG error = Walk(key, subKey, false, &folder); error != ERROR_SUCCESS) return error;
  if (subKey == nullptr || *subKey == '\0') {
    // Without a subkey the key's own content goes and the key stays, as on Windows.
    RemoveTree(folder);
    return MakeFolders(folder) ? ERROR_SUCCESS : ERROR_ACCESS_DENIED;
  }
  return RemoveTree(folder) ? ERROR_SUCCESS : ERROR_ACCESS_DENIED;
}

LONG RegCloseKey(HKEY key) {
  // Closing a root succeeds and does nothing.
  if (RootFolder(key)) return ERROR_SUCCESS;
  auto* open = reinterpret_cast<const OpenKey*>(key);
  {
    std::lock_guard<std::mutex> hold(KeysLock());
    // The handle leaves the set before it is freed, so a second close reports ERROR_INVALID_HANDLE
    // instead of freeing it twice.
    if (Keys().erase(open) == 0) return ERROR_INVALID_HANDLE;
  }
  delete open;
  return ERROR_SUCCESS;
}

/*
 * Turns Windows paths into host paths and back. SplitWindowsPath checks a GBK path, starts from
 * the current directory's components when the path is relative, applies "." and ".." lexically,
 * and yields UTF-8 components with their GBK lengths. Resolve then walks those components on disk,
 * taking the exact name or else a case variant from FolderNames, and fills a TranslatedPath.
 * TranslatePath and FullWindowsPath chain these steps, and WindowsPathOf converts back through
 * Utf8ToGbk. Failures set the last error, which qv_fopen and qv_mkdir pair with errno.
 */
#include "platform/win32/kernel/files/paths.h"

#include <errno.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

#include "platform/win32/kernel/codepage.h"
#include "platform/win32/kernel/files/folder_names.h"
#include "platform/win32/kernel/handles.h"

namespace qvwin::detail {
namespace {

// windowsLength is kept so the MAX_PATH check counts GBK bytes, not the often longer UTF-8 bytes.
struct Component {
  std::string name;     // UTF-8
  size_t windowsLength;  // bytes of its GBK form
};

bool IsSeparator(unsigned char c) { return c == '\\' || c == '/'; }

bool IsAsciiLetter(unsigned char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

unsigned char FoldAscii(unsigned char c) { return (c >= 'A' && c <= 'Z') ? c + ('a' - 'A') : c; }

// The buffer doubles on ERANGE from 256 bytes and gives up once a buffer above 64 KiB has failed.
// Any other error also gives an empty string, which callers report as ERROR_PATH_NOT_FOUND.
std::string CurrentHostDirectory() {
  std::string buffer(256, '\0');
  for (;;) {
    if (getcwd(&buffer[0], buffer.size()) != nullptr) {
      buffer.resize(strlen(buffer.c_str()));
      return buffer;
    }
    if (errno != ERANGE || buffer.size() > (1u << 16)) return std::string();
    buffer.resize(buffer.size() * 2);
  }
}

// Splits a host path into its components; "." and ".." are taken lexically.
void AppendHostComponents(const std::string& host, std::vector<Component>* out) {
  size_t start = 0;
  // Using <= also takes the text after the last '/'. Empty names from a leading or doubled slash
  // are skipped, so "/a//b/" gives "a" and "b".
  while (start <= host.size()) {
    size_t end = host.find('/', start);
    if (end == std::string::npos) end = host.size();
    std::string name = host.substr(start, end - start);
    if (name == "..") {
      if (!out->empty()) out->pop_back();
    } else if (!name.empty() && name != ".") {
      std::optional<std::string> gbk = Utf8ToGbk(name);
      // A name with no GBK form is counted by its UTF-8 bytes.
      out->push_back({name, gbk ? gbk->size() : name.size()});
    }
    start = end + 1;
  }
}

// The components of a Windows path made full: the current directory's for a relative path,
// then the given ones, with "." and ".." applied. GBK text is split by characters, so a trail
// byte of 0x5C never separates.
bool SplitWindowsPath(const char* path, bool wildcardLeaf, std::vector<Component>* out) {
  if (path == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return false;
  }
  // strnlen stops at MAX_PATH, so input is never scanned past that bound.
  size_t length = strnlen(path, MAX_PATH);
  if (length >= MAX_PATH) {
    SetLastError(ERROR_FILENAME_EXCED_RANGE);
    return false;
  }
  if (length == 0) {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return false;
  }
  const unsigned char* text = reinterpret_cast<const unsigned char*>(path);
  size_t i = 0;
  // Any letter followed by ':' is skipped, so the drive is ignored. The path counts as absolute
  // only if a separator follows, so "C:name" is relative.
  if (IsAsciiLetter(text[0]) && text[1] == ':') i = 2;
  bool absolute = IsSeparator(text[i]);

  out->clear();
  if (!absolute) {
    std::string cwd = CurrentHostDirectory();
    if (cwd.empty()) {
      SetLastError(ERROR_PATH_NOT_FOUND);
      return false;
    }
    AppendHostComponents(cwd, out);
  }

  std::vector<std::string> given;
  std::vector<bool> wild;
  std::string current;
  bool currentWild = false;
  // The loop runs one step past the end with a made-up '\\' so that the last component is flushed.
  // Empty components from runs of separators are dropped.
  for (; i <= length; ++i) {
    unsigned char c = i < length ? text[i] : '\\';
    if (IsSeparator(c)) {
      if (!current.empty()) {
        given.push_back(current);
        wild.push_back(currentWild);
      }
      current.clear();
      currentWild = false;
    } else if (IsLeadByte(c)) {
      unsigned char trail = i + 1 < length ? text[i + 1] : 0;
      if (trail < 0x40 || trail == 0x7F || trail == 0xFF) {
        SetLastError(ERROR_INVALID_NAME);
        return false;
      }
      current.push_back(static_cast<char>(c));
      current.push_back(static_cast<char>(trail));
      ++i;
    } else if (c < 0x20 || c == '<' || c == '>' || c == ':' || c == '"' || c == '|') {
      SetLastError(ERROR_INVALID_NAME);
      return false;
    } else {
      if (c == '*' || c == '?') currentWild = true;
      current.push_back(static_cast<char>(c));
    }
  }
  for (size_t k = 0; k < given.size(); ++k) {
    // A wildcard is accepted only in the last component, and only when wildcardLeaf is set.
    if (wild[k] && !(wildcardLeaf && k + 1 == given.size())) {
      SetLastError(ERROR_INVALID_NAME);
      return false;
    }
    const std::string& name = given[k];
    if (name == ".") continue;
    if (name == "..") {
      if (!out->empty()) out->pop_back();
      continue;
    }
    std::optional<std::string> utf8 = GbkToUtf8(name);
    if (!utf8) {
      SetLastError(ERROR_INVALID_NAME);
      return false;
    }
    out->push_back({*utf8, name.size()});
  }

  // "Z:" and a separator before each component, and the terminating zero.
  size_t full = out->empty() ? 3 : 2;
  for (const Component& component : *out) full += 1 + component.windowsLength;
  // For "opt" and "qv", full is 2 + 4 + 3 = 9, the length of "Z:\opt\qv". Using >= leaves room for
  // the zero.
  if (full >= MAX_PATH) {
    SetLastError(ERROR_FILENAME_EXCED_RANGE);
    return false;
  }
  return true;
}

// Fast path: when the exact path exists, it is taken as is. lstat does not follow a final symlink.
void Resolve(const std::vector<Component>& components, bool lookUpLeaf, TranslatedPath* out) {
  struct stat info;
  std::string exact;
  for (const Component& component : components) exact += "/" + component.name;
  out->leaf = components.empty() ? std::string() : components.back().name;
  if (lookUpLeaf && lstat(exact.empty() ? "/" : exact.c_str(), &info) == 0) {
    out->host = exact.empty() ? "/" : exact;
    size_t slash = exact.rfind('/');
    out->parent = (slash == std::string::npos || slash == 0) ? "/" : exact.substr(0, slash);
    out->exists = true;
    out->parentExists = true;
    return;
  }

  std::string current;
  bool found = true;
  // Once a component is missing, found stays false and every later name is appended in the case
  // given. parent and parentExists are recorded just before the leaf is handled.
  for (size_t k = 0; k < components.size(); ++k) {
    bool leaf = k + 1 == components.size();
    const std::string& name = components[k].name;
    if (leaf) {
      out->parent = current.empty() ? "/" : current;
      out->parentExists = found;
    }
    // A wildcard leaf (lookUpLeaf false) is never looked up. It is appended as given, which also
    // leaves exists false.
    if (found && (!leaf || lookUpLeaf)) {
      std::string candidate = current + "/" + name;
      std::string variant;
      if (lstat(candidate.c_str(), &info) == 0) {
        current = candidate;
        continue;
      }
      if (FolderNames::Shared().FindCaseVariant(current, name, &variant)) {
        current += "/" + variant;
        continue;
      }
    }
    found = false;
    current += "/" + name;
  }
  // With no components the path is the root, and the loop never set parent.
  if (components.empty()) {
    out->parent = "/";
    out->parentExists = true;
  }
  out->host = current.empty() ? "/" : current;
  out->exists = found && lookUpLeaf;
}

}  // namespace

// The length check comes first, so the byte loop compares equal-length strings only.
bool EqualsIgnoringAsciiCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (FoldAscii(static_cast<unsigned char>(a[i])) != FoldAscii(static_cast<unsigned char>(b[i]))) {
      return false;
    }
  }
  return true;
}

// out is reset only after splitting succeeds, so a failure leaves it untouched.
bool TranslatePath(const char* windowsPath, TranslatedPath* out, bool wildcardLeaf) {
  std::vector<Component> components;
  if (!SplitWindowsPath(windowsPath, wildcardLeaf, &components)) return false;
  *out = TranslatedPath();
  Resolve(components, !wildcardLeaf, out);
  return true;
}

// No disk access here. The lexical components are joined and sent through WindowsPathOf, so every
// drive becomes Z:. For example "C:\opt\..\tmp" gives "Z:\tmp".
bool FullWindowsPath(const char* windowsPath, std::string* out) {
  std::vector<Component> components;
  if (!SplitWindowsPath(windowsPath, false, &components)) return false;
  std::string host;
  for (const Component& component : components) host += "/" + component.name;
  return WindowsPathOf(host.empty() ? "/" : host, out);
}

// A relative host path is prefixed with the current directory's components, and ".." is applied
// lexically. A name with no GBK form fails. The root gives "Z:\".
bool WindowsPathOf(const std::string& hostPath, std::string* out) {
  std::vector<Component> components;
  if (hostPath.empty() || hostPath[0] != '/') {
    std::string cwd = CurrentHostDirectory();
    if (cwd.empty()) {
      SetLastError(ERROR_PATH_NOT_FOUND);
      return false;
    }
    AppendHostComponents(cwd, &components);
  }
  AppendHostComponents(hostPath, &components);
  std::string windows = "Z:";
  for (const Component& component : components) {
    std::optional<std::string> gbk = Utf8ToGbk(component.name);
    if (!gbk) {
      SetLastError(ERROR_NO_UNICODE_TRANSLATION);
      return false;
    }
    windows += "\\" + *gbk;
  }
  if (components.empty()) windows += "\\";
  *out = windows;
  return true;
}

DWORD ErrorFromErrno(int error, const TranslatedPath* path) {
  switch (error) {
    case 0:
      return ERROR_SUCCESS;
    case ENOENT:
      // Without a TranslatedPath, a missing entry is reported as a missing file.
      return (path == nullptr || path->parentExists) ? ERROR_FILE_NOT_FOUND : ERROR_PATH_NOT_FOUND;
    case ENOTDIR:
    case ELOOP:
      return ERROR_PATH_NOT_FOUND;
    case EEXIST:
      return ERROR_FILE_EXISTS;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
      return ERROR_ACCESS_DENIED;
    case ETXTBSY:
    case EBUSY:
      return ERROR_SHARING_VIOLATION;
    case EAGAIN:
      return ERROR_LOCK_VIOLATION;
    case EMFILE:
    case ENFILE:
      return ERROR_TOO_MANY_OPEN_FILES;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return ERROR_DISK_FULL;
    case ENAMETOOLONG:
      return ERROR_FILENAME_EXCED_RANGE;
    case ENOTEMPTY:
      return ERROR_DIR_NOT_EMPTY;
    case EBADF:
      return ERROR_INVALID_HANDLE;
    case EINVAL:
      return ERROR_INVALID_PARAMETER;
    case ENOMEM:
      return ERROR_NOT_ENOUGH_MEMORY;
    case EIO:
      return ERROR_WRITE_FAULT;
    default:
      return ERROR_INVALID_FUNCTION;
  }
}

}  // namespace qvwin::detail

namespace qvwin {

// An empty result means failure, with the last error left by TranslatePath.
std::string HostPath(const char* windowsPath) {
  detail::TranslatedPath path;
  if (!detail::TranslatePath(windowsPath, &path)) return std::string();
  return path.host;
}

}  // namespace qvwin

FILE* qv_fopen(const char* windowsPath, const char* mode) {
  qvwin::detail::TranslatedPath path;
  if (mode == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    errno = EINVAL;
    return nullptr;
  }
  // On translation failure the last error from SplitWindowsPath stays, and errno is set to ENOENT.
  if (!qvwin::detail::TranslatePath(windowsPath, &path)) {
    errno = ENOENT;
    return nullptr;
  }
  FILE* file = fopen(path.host.c_str(), mode);
  if (file == nullptr) {
    // errno is saved and written back, so the caller sees fopen's own code next to the translated
    // last error.
    int error = errno;
    SetLastError(qvwin::detail::ErrorFromErrno(error, &path));
    errno = error;
  }
  return file;
}

int qv_mkdir(const char* windowsPath) {
  qvwin::detail::TranslatedPath path;
  if (!qvwin::detail::TranslatePath(windowsPath, &path)) {
    // Only a name that is too long maps to ENAMETOOLONG; every other translation failure becomes
    // ENOENT.
    errno = GetLastError() == ERROR_FILENAME_EXCED_RANGE ? ENAMETOOLONG : ENOENT;
    return -1;
  }
  // Resolve picks up case variants, so a folder that exists under another case also counts as
  // existing. mkdir on the given case would not detect that.
  if (path.exists) {
    SetLastError(ERROR_ALREADY_EXISTS);
    errno = EEXIST;
    return -1;
  }
  if (mkdir(path.host.c_str(), 0777) != 0) {
    int error = errno;
    SetLastError(qvwin::detail::ErrorFromErrno(error, &path));
    errno = error;
    return -1;
  }
  return 0;
}

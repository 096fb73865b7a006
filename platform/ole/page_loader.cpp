/*
 * Turns page addresses into bytes and UTF-8 text for the page view. ResolveAddress makes a link or
 * resource reference absolute against the page's address. It uses URL rules when the base is http
 * or https, and folder-relative Windows paths otherwise. LoadResource then reads the result
 * through WinINet or from a file, both capped at kMaxResourceBytes, and TextAsUtf8 converts the
 * bytes for litehtml. The helpers keep no state, so they can be called in any order.
 */
#include "platform/ole/page_loader.h"

#include <cctype>
#include <vector>

#include "platform/win32/kernel/codepage.h"
#include "platform/win32/kernel/files/files.h"
#include "platform/win32/kernel/handles.h"
#include "platform/wininet/wininet.h"

namespace qvwin::ole::detail {
namespace {

// Only the text side is lowered, so `prefix` must already be lowercase; text shorter than the
// prefix gives false.
bool StartsWithNoCase(const std::string& text, const char* prefix) {
  for (size_t i = 0; prefix[i] != '\0'; ++i) {
    if (i >= text.size() || std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
  }
  return true;
}

bool IsFileUrl(const std::string& address) { return StartsWithNoCase(address, "file:"); }

// "file:///C:/dir/a.html" and "file:///tmp/a.html" as Windows paths.
std::string FileUrlPath(const std::string& address) {
  std::string path = address.substr(5);
  while (path.size() > 1 && path[0] == '/' && path[1] == '/') path.erase(0, 1);
  if (path.size() >= 3 && path[0] == '/' && std::isalpha(static_cast<unsigned char>(path[1])) && path[2] == ':') {
    path.erase(0, 1);
  }
  for (char& c : path) {
    if (c == '/') c = '\\';
  }
  return path;
}

// "scheme://host[:port]" of a web address.
std::string Origin(const std::string& address) {
  size_t start = address.find("://");
  size_t end = address.find_first_of("/?#", start + 3);
  return address.substr(0, end);
}

// Resolves "." and ".." segments of a URL path ("/a/./b/../c" -> "/a/c").
std::string NormalisePath(const std::string& path) {
  std::vector<std::string> segments;
  // Starts after the path's leading '/'. Because the loop runs while start <= size, a trailing
  // slash yields a final empty segment, so "/a/" stays "/a/".
  size_t start = 1;
  while (start <= path.size()) {
    size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    std::string segment = path.substr(start, end - start);
    bool last = end == path.size();
    if (segment == "..") {
      if (!segments.empty()) segments.pop_back();
      // A ".." or "." at the end keeps a trailing slash: "/a/b/.." gives "/a/". A ".." at the root
      // just stays at the root.
      if (last) segments.push_back("");
    } else if (segment == ".") {
      if (last) segments.push_back("");
    } else {
      segments.push_back(segment);
    }
    start = end + 1;
  }
  std::string out;
  for (const std::string& segment : segments) out += "/" + segment;
  // An empty path, or one whose segments all cancel, yields "/".
  return out.empty() ? "/" : out;
}

std::string ResolveWeb(const std::string& base, std::string reference) {
  size_t fragment = reference.find('#');
  if (fragment != std::string::npos) reference.erase(fragment);
  std::string origin = Origin(base);
  if (reference.compare(0, 2, "//") == 0) return base.substr(0, base.find(':') + 1) + reference;
  std::string basePath = base.substr(origin.size());
  basePath = basePath.substr(0, basePath.find_first_of("?#"));
  if (basePath.empty()) basePath = "/";
  // An empty reference, including a bare "#frag" after the fragment is cut, names the base page
  // with its query.
  if (reference.empty()) return origin + basePath + (base.find('?') != std::string::npos ? base.substr(base.find('?')) : "");
  if (reference[0] == '?') return origin + basePath + reference;
  size_t query = reference.find('?');
  std::string refPath = reference.substr(0, query);
  std::string refQuery = query == std::string::npos ? "" : reference.substr(query);
  std::string path = refPath[0] == '/' ? refPath : basePath.substr(0, basePath.rfind('/') + 1) + refPath;
  return origin + NormalisePath(path) + refQuery;
}

bool IsAbsoluteWindowsPath(const std::string& path) {
  // A drive letter, or a leading slash or backslash (which also covers UNC paths), counts as
  // absolute.
  return (path.size() >= 2 && std::isalpha(static_cast<unsigned char>(path[0])) && path[1] == ':') ||
         (!path.empty() && (path[0] == '\\' || path[0] == '/'));
}

bool LoadWeb(const std::string& url, std::string* bytes) {
  // Uses the system's preconfigured proxy settings; the session and request handles are both
  // closed on every path below.
  HINTERNET session = InternetOpenA("QV page view", INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0);
  if (session == nullptr) return false;
  bool ok = false;
  HINTERNET request = InternetOpenUrlA(session, url.c_str(), nullptr, 0, INTERNET_FLAG_RELOAD, 0);
  if (request != nullptr) {
    DWORD status = 0, length = sizeof status;
    ok = HttpQueryInfoA(request, HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER, &status, &length, nullptr) &&
         status == 200;
    char piece[16384];
    DWORD read = 0;
    // Stops on a read failure, on a zero-byte read (the end), or at the size cap. On the cap `ok`
    // becomes false, and the bytes read so far stay in `bytes`.
    while (ok && (ok = InternetReadFile(request, piece, sizeof piece, &read) != FALSE) && read > 0) {
      if (bytes->size() + read > kMaxResourceBytes) ok = false;
      else bytes->append(piece, read);
    }
    InternetCloseHandle(request);
  }
  InternetCloseHandle(session);
  return ok;
}

bool LoadFile(const std::string& path, std::string* bytes) {
  HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                            nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  bool ok = true;
  char piece[16384];
  DWORD read = 0;
  // A zero-byte successful read marks end of file; exceeding the cap reports failure after the
  // partial content.
  while ((ok = ReadFile(file, piece, sizeof piece, &read, nullptr) != FALSE) && read > 0) {
    if (bytes->size() + read > kMaxResourceBytes) {
      ok = false;
      break;
    }
    bytes->append(piece, read);
  }
  CloseHandle(file);
  return ok;
}

// Checks only the structure: each lead byte's pattern fixes how many 10xxxxxx continuation bytes
// must follow.
bool IsValidUtf8(const std::string& text) {
  size_t i = 0;
  while (i < text.size()) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    size_t extra;
    if (c < 0x80) extra = 0;
    else if ((c & 0xE0) == 0xC0) extra = 1;
    else if ((c & 0xF0) == 0xE0) extra = 2;
    else if ((c & 0xF8) == 0xF0) extra = 3;
    else return false;
    // Rejects a sequence cut off at the end. For size 3 and a 3-byte lead at i = 1, 3 - 1 <= 2
    // fails.
    if (text.size() - i <= extra) return false;
    for (size_t k = 1; k <= extra; ++k) {
      if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
    }
    i += extra + 1;
  }
  return true;
}

}  // namespace

bool IsWebAddress(const std::string& address) {
  return StartsWithNoCase(address, "http://") || StartsWithNoCase(address, "https://");
}

bool HasForeignScheme(const std::string& address) {
  size_t colon = address.find(':');
  // A colon at index 0 or 1 is no scheme, so "C:\a" is a path. Any byte before the colon other
  // than letters, digits, '+', '-' or '.' also marks a path.
  if (colon == std::string::npos || colon < 2) return false;  // no scheme, or a drive letter
  for (size_t i = 0; i < colon; ++i) {
    unsigned char c = static_cast<unsigned char>(address[i]);
    if (!std::isalnum(c) && c != '+' && c != '-' && c != '.') return false;
  }
  return !IsWebAddress(address) && !IsFileUrl(address);
}

std::string ResolveAddress(const std::string& base, const std::string& reference) {
  // References that are already absolute, and any address with an empty base, are returned
  // unchanged.
  if (base.empty() || IsWebAddress(reference) || IsFileUrl(reference) || HasForeignScheme(reference)) return reference;
  if (IsWebAddress(base)) return ResolveWeb(base, reference);
  std::string path = reference.substr(0, reference.find_first_of("?#"));
  for (char& c : path) {
    if (c == '/') c = '\\';
  }
  // An empty reference names the base itself, which may still be a file: URL; LoadResource accepts
  // that form.
  if (path.empty() || IsAbsoluteWindowsPath(path)) return path.empty() ? base : path;
  std::string folder = IsFileUrl(base) ? FileUrlPath(base) : base;
  size_t slash = folder.find_last_of("\\/");
  folder = slash == std::string::npos ? std::string() : folder.substr(0, slash + 1);
  return folder + path;  // ".." is taken lexically when the path is opened
}

bool LoadResource(const std::string& address, std::string* bytes) {
  // Cleared first, so a failed load leaves at most what this call read.
  bytes->clear();
  if (IsWebAddress(address)) return LoadWeb(address, bytes);
  if (HasForeignScheme(address)) return false;
  return LoadFile(IsFileUrl(address) ? FileUrlPath(address) : address, bytes);
}

std::string TextAsUtf8(const std::string& bytes) {
  // A byte-order mark is trusted without further validation. Pure ASCII is valid UTF-8 and passes
  // through unchanged.
  if (bytes.compare(0, 3, "\xEF\xBB\xBF") == 0) return bytes.substr(3);
  if (IsValidUtf8(bytes)) return bytes;
  return qvwin::detail::GbkToUtf8Lossy(bytes);
}

}  // namespace qvwin::ole::detail

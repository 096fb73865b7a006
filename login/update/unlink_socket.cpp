/*
 * Fetches the manifest text over HTTP and hands it, or its failure, to the sink through Deliver,
 * which reports an empty text as failure. FetchHallXml does this at once; FetchHallXmlBehind
 * fetches on a detached thread into a shared Fetched record and posts a message, after which
 * DeliverFetched, called on the window's thread, takes the text out. The address comes from the
 * decoded szXml_hall value of the config file.
 */
#include "login/update/unlink_socket.h"

#include <cctype>
#include <cstring>
#include <string>
#include <thread>
#include <utility>

#include "login/core/http_get.h"
#include "login/update/hall_manifest.h"
#include "platform/win32/kernel/files/ini.h"
#include "platform/win32/user/messages.h"

namespace {

constexpr DWORD kPieceBytes = 2045;
constexpr DWORD kConfigValueBytes = 260;

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

int HexByte(const char* text) {
  const int high = HexDigit(text[0]), low = HexDigit(text[1]);
  return high < 0 || low < 0 ? -1 : high * 16 + low;
}

// The body of a GET for `address` when the answer is 200 and at most the manifest's size; empty
// otherwise.
std::string Fetch(const char* address) {
  InternetHandles net;
  DWORD status = 0;
  // Any status other than 200 gives an empty text, which Deliver reports as a failure.
  if (!SendHttpGet(address, &net, &status) || status != 200) return std::string();
  std::string text;
  char piece[kPieceBytes];
  DWORD read = 0;
  // Reading stops at a read of zero bytes, the end of the body, or at a failed read.
  while (InternetReadFile(net.request, piece, sizeof piece, &read) && read > 0) {
    // A body larger than any manifest is not one, and is not kept growing.
    if (text.size() + read > hall_manifest::kMaxTextBytes) return std::string();
    text.append(piece, read);
  }
  return text;
}

}  // namespace

bool CUnLinkSocket::SetSink(IUnlinkSocketSink* sink) {
  m_pSink = sink;
  return sink != nullptr;
}

int CUnLinkSocket::DecodeConfigText(const char* text, char* out, WORD size) {
  if (!text || !out || size == 0) return 0;
  out[0] = '\0';
  const size_t digits = std::strlen(text);
  const int n = digits >= 2 ? HexByte(text) : -1;
  // Worked lengths: n = 5 needs (9 / 5) * 20 = 20 digits and n = 7 needs 40; n = 0 asks for 0
  // digits and so always fails the 20-digit floor.
  if (n < 0 || digits < 20 || digits != static_cast<size_t>((n + 4) / 5 * 20)) return 0;
  // Too small a buffer gives n with the output left empty from above.
  if (n + 1 > size) return n;
  for (int i = 0; i < n; ++i) {
    // For i = 0 the key is the length byte itself.
    const int key = HexByte(text + 4 * i), value = HexByte(text + 4 * i + 2);
    if (key < 0 || value < 0) {
      out[0] = '\0';
      return 0;
    }
    out[i] = static_cast<char>(key ^ value);
  }
  out[n] = '\0';
  return n;
}

void CUnLinkSocket::ReadConfigValue(const char* configPath, const char* key, char* out, WORD size) {
  char stored[kConfigValueBytes] = {};
  // A missing key reads as a single blank, too short to carry a length, so the output stays empty.
  GetPrivateProfileStringA("hall_config", key, " ", stored, sizeof stored, configPath);
  DecodeConfigText(stored, out, size);
}

namespace {

std::string ManifestAddress(const char* configPath) {
  char address[kConfigValueBytes] = {};
  CUnLinkSocket::ReadConfigValue(configPath, "szXml_hall", address, sizeof address);
  if (address[0] == '\0') std::strcpy(address, CUnLinkSocket::kBuiltInManifest);
  return address;
}

}  // namespace

void CUnLinkSocket::FetchHallXml(const char* configPath) { Deliver(Fetch(ManifestAddress(configPath).c_str())); }

void CUnLinkSocket::FetchHallXmlBehind(const char* configPath, HWND window, UINT message) {
  auto fetched = std::make_shared<Fetched>();
  // A new record replaces any earlier one, so the result of an earlier fetch still running is
  // never delivered.
  m_pFetched = fetched;
  std::thread([fetched, address = ManifestAddress(configPath), window, message] {
    std::string text = Fetch(address.c_str());
    {
      std::lock_guard<std::mutex> lock(fetched->mutex);
      fetched->text = std::move(text);
      fetched->done = true;
    }
    PostMessageA(window, message, 0, 0);
  }).detach();
}

void CUnLinkSocket::DeliverFetched() {
  // Taking the record out means a second message finds nothing to deliver.
  std::shared_ptr<Fetched> fetched = std::move(m_pFetched);
  if (!fetched) return;
  std::string text;
  {
    std::lock_guard<std::mutex> lock(fetched->mutex);
    if (!fetched->done) {
      // Not done yet: put back for the message the thread will still post.
      m_pFetched = fetched;
      return;
    }
    text = std::move(fetched->text);
  }
  Deliver(text);
}

void CUnLinkSocket::Deliver(const std::string& text) {
  if (!m_pSink) return;
  if (text.empty()) {
    m_pSink->OnHallXml(kHallXmlFailed, nullptr, 0);
  } else {
    m_pSink->OnHallXml(kHallXmlDone, text.data(), static_cast<int>(text.size()));
  }
}

// The manifest fetcher: reads the hall manifest from the update server over HTTP and hands the
// text (or the failure) to its sink, either at once on the calling thread or from a thread of its
// own behind the shown window. It also reads the scrambled values of config.ini.
#pragma once

#include <memory>
#include <mutex>
#include <string>

#include "platform/mfc/afxwin.h"

class IUnlinkSocketSink {
 public:
  // code: 1 in the low 16 bits; 101 (success: data and length are the manifest) or 102 (failure,
  // no data) in the high 16 bits.
  virtual void OnHallXml(DWORD code, const char* data, int length) = 0;

 protected:
  virtual ~IUnlinkSocketSink() = default;
};

constexpr DWORD kHallXmlDone = 1u | 101u << 16;
constexpr DWORD kHallXmlFailed = 1u | 102u << 16;

class CUnLinkSocket : public CWnd {
 public:
  bool SetSink(IUnlinkSocketSink* sink);
  // Fetches the manifest named by config.ini's "szXml_hall" (in `configPath`), or the built-in
  // address when that does not decode; the sink hears the result before this returns. Only a
  // status of 200 with a body of at most 1 MiB counts.
  void FetchHallXml(const char* configPath);
  // The same fetch on a thread of its own, so the window that waits for it stays drawn and
  // usable however long the server takes: `message` is posted to `window` when it is done, and
  // the window's handler calls DeliverFetched, which hands the result to the sink on the
  // window's thread. A window gone meanwhile is simply not told.
  void FetchHallXmlBehind(const char* configPath, HWND window, UINT message);
  void DeliverFetched();

  // Unscrambles a config.ini value: hexadecimal text whose first two digits give the plain length
  // n, ((n + 4) / 5) * 20 digits long and at least 20; plain byte i is the exclusive-or of the
  // bytes written at 4i and 4i + 2. Returns n (the output stays empty when n + 1 exceeds
  // `size`), or 0 with an empty output for a null argument, a size of 0 or a malformed text.
  static int DecodeConfigText(const char* text, char* out, WORD size);
  // Reads and unscrambles one value of the "hall_config" section (empty when it does not decode).
  static void ReadConfigValue(const char* configPath, const char* key, char* out, WORD size);

  // The built-in manifest address, used when config.ini names none.
  static constexpr const char* kBuiltInManifest = "http://update.qvgame.example/update/hall.xml";

 private:
  // What the fetch's thread hands back; shared, so the thread never outlives what it writes to.
  struct Fetched {
    std::mutex mutex;
    bool done = false;
    std::string text;
  };

  void Deliver(const std::string& text);

  IUnlinkSocketSink* m_pSink = nullptr;
  std::shared_ptr<Fetched> m_pFetched;
};

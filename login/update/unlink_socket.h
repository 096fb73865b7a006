// The manifest fetcher: reads the hall manifest from the update server over HTTP, on the
// user-interface thread, and hands the text (or the failure) to its sink. It also reads the
// scrambled values of config.ini.
#pragma once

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
  IUnlinkSocketSink* m_pSink = nullptr;
};

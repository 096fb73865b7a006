// Data protection loads libsecret only once a session bus is there to ask.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/win32/kernel/handles.h"
#include "platform/win32/kernel/processes/mapped_library.h"
#include "platform/win32/kernel/processes/wide_command_line.h"
#include "platform/win32/security/data_protection.h"
#include "tests/platform/win32/scratch_folder.h"

namespace {

using qvtest::LibraryMapped;

bool SealAndOpen(const std::string& secret) {
  std::string text = secret;
  DATA_BLOB in{static_cast<DWORD>(text.size()), reinterpret_cast<BYTE*>(&text[0])}, sealed{}, opened{};
  if (!CryptProtectData(&in, "note", nullptr, nullptr, nullptr, 0, &sealed)) return false;
  const bool ok = CryptUnprotectData(&sealed, nullptr, nullptr, nullptr, nullptr, 0, &opened) &&
                  std::string(reinterpret_cast<char*>(opened.pbData), opened.cbData) == secret;
  LocalFree(sealed.pbData);
  if (opened.pbData) LocalFree(opened.pbData);
  return ok;
}

TEST(SecretServiceLibrary, IsLoadedOnlyOnceABusIsNamed) {
  qvtest::ScratchFolder folder;
  setenv("XDG_CONFIG_HOME", folder.Host("config").c_str(), 1);
  unsetenv("DBUS_SESSION_BUS_ADDRESS");
  setenv("XDG_RUNTIME_DIR", folder.Host("runtime").c_str(), 1);  // holds no bus socket
  EXPECT_FALSE(LibraryMapped("libsecret-1.so"));

  // No bus: the key file seals, and libsecret is never loaded.
  EXPECT_TRUE(SealAndOpen("first"));
  EXPECT_FALSE(LibraryMapped("libsecret-1.so"));

  // A bus named where none answers: libsecret is loaded to ask it, and the key file still seals.
  setenv("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + folder.Host("no-bus")).c_str(), 1);
  EXPECT_TRUE(SealAndOpen("second"));
  EXPECT_TRUE(LibraryMapped("libsecret-1.so.0"));
  unsetenv("DBUS_SESSION_BUS_ADDRESS");
  unsetenv("XDG_CONFIG_HOME");
}

}  // namespace

// The registry over the per-user file store: keys, values, sizes, deletion, and letter case.
#include "platform/win32/shell/registry.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "platform/win32/scratch_folder.h"

namespace {

// Points the registry store at the test's scratch folder, so keys created under HKEY_LOCAL_MACHINE
// land there and not in a shared store.
class Registry : public ::testing::Test {
 protected:
  void SetUp() override { setenv("QV_REGISTRY_DIR", folder.Host("store").c_str(), 1); }
  void TearDown() override { unsetenv("QV_REGISTRY_DIR"); }

  // Creates or opens the key with full access. On failure the EXPECT fails and nullptr is
  // returned.
  HKEY Create(const char* path) {
    HKEY key = nullptr;
    DWORD disposition = 0;
    EXPECT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, path, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, &disposition),
              ERROR_SUCCESS);
    return key;
  }
  static LONG SetText(HKEY key, const char* name, const char* text) {
    return RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text), static_cast<DWORD>(strlen(text) + 1));
  }

  qvtest::ScratchFolder folder;
};

TEST_F(Registry, AMissingKeyDoesNotOpen) {
  HKEY key = nullptr;
  EXPECT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Software\\Nothing", 0, KEY_READ, &key), static_cast<LONG>(ERROR_FILE_NOT_FOUND));
}

TEST_F(Registry, CreatedKeysAndValuesReadBackWithoutRegardToCase) {
  // The path holds non-ASCII letters, and it is opened again below with other letter case.
  HKEY key = Create("Software\\QV 游戏\\Remover");
  ASSERT_EQ(SetText(key, "InstallLocation", "Z:\\games\\QV"), static_cast<LONG>(ERROR_SUCCESS));
  const DWORD one = 1;
  ASSERT_EQ(RegSetValueExA(key, "NoModify", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&one), sizeof one),
            static_cast<LONG>(ERROR_SUCCESS));
  RegCloseKey(key);

  HKEY again = nullptr;
  DWORD disposition = 0;
  // Creating the key again under other letter case must open the existing key, reported as
  // REG_OPENED_EXISTING_KEY, not make a second one.
  ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, "software\\QV 游戏\\REMOVER", 0, nullptr, 0, KEY_READ, nullptr, &again,
                            &disposition),
            static_cast<LONG>(ERROR_SUCCESS));
  EXPECT_EQ(disposition, static_cast<DWORD>(REG_OPENED_EXISTING_KEY));
  char text[64] = {};
  DWORD size = sizeof text, type = 0;
  ASSERT_EQ(RegQueryValueExA(again, "installlocation", nullptr, &type, reinterpret_cast<LPBYTE>(text), &size),
            static_cast<LONG>(ERROR_SUCCESS));
  EXPECT_EQ(type, static_cast<DWORD>(REG_SZ));
  EXPECT_STREQ(text, "Z:\\games\\QV");
  EXPECT_EQ(size, 12u);
  DWORD number = 0;
  size = sizeof number;
  ASSERT_EQ(RegQueryValueExA(again, "NoModify", nullptr, &type, reinterpret_cast<LPBYTE>(&number), &size),
            static_cast<LONG>(ERROR_SUCCESS));
  EXPECT_EQ(type, static_cast<DWORD>(REG_DWORD));
  EXPECT_EQ(number, 1u);
  RegCloseKey(again);
}

TEST_F(Registry, AShortBufferGetsTheSizeNeeded) {
  HKEY key = Create("Software\\Sizes");
  // "0123456789" is 10 characters plus the NUL, which makes 11 bytes.
  SetText(key, "Text", "0123456789");
  char small[4] = {};
  DWORD size = sizeof small;
  // A 4-byte buffer is too small: the call returns ERROR_MORE_DATA and sets size to the 11 bytes
  // needed.
  EXPECT_EQ(RegQueryValueExA(key, "Text", nullptr, nullptr, reinterpret_cast<LPBYTE>(small), &size),
            static_cast<LONG>(ERROR_MORE_DATA));
  EXPECT_EQ(size, 11u);
  size = 0;
  // With no data buffer the call only reports the size, and it succeeds.
  EXPECT_EQ(RegQueryValueExA(key, "Text", nullptr, nullptr, nullptr, &size), static_cast<LONG>(ERROR_SUCCESS));
  EXPECT_EQ(size, 11u);
  EXPECT_EQ(RegQueryValueExA(key, "Missing", nullptr, nullptr, nullptr, &size), static_cast<LONG>(ERROR_FILE_NOT_FOUND));
  RegCloseKey(key);
}

TEST_F(Registry, DeletingKeysAndValues) {
  HKEY key = Create("Software\\Tree\\Leaf");
  SetText(key, "Name", "x");
  EXPECT_EQ(RegDeleteValueA(key, "Name"), static_cast<LONG>(ERROR_SUCCESS));
  // Both data and size pointers may be null; the call then only tells whether the value exists.
  EXPECT_EQ(RegQueryValueExA(key, "Name", nullptr, nullptr, nullptr, nullptr), static_cast<LONG>(ERROR_FILE_NOT_FOUND));
  RegCloseKey(key);
  // A key with subkeys is kept by RegDeleteKeyA and goes whole with RegDeleteTreeA.
  EXPECT_NE(RegDeleteKeyA(HKEY_LOCAL_MACHINE, "Software\\Tree"), static_cast<LONG>(ERROR_SUCCESS));
  EXPECT_EQ(RegDeleteTreeA(HKEY_LOCAL_MACHINE, "Software\\Tree"), static_cast<LONG>(ERROR_SUCCESS));
  HKEY gone = nullptr;
  EXPECT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Software\\Tree", 0, KEY_READ, &gone), static_cast<LONG>(ERROR_FILE_NOT_FOUND));
  HKEY software = nullptr;
  EXPECT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Software", 0, KEY_READ, &software), static_cast<LONG>(ERROR_SUCCESS));
  RegCloseKey(software);
}

TEST_F(Registry, NamesThatWouldLeaveTheKeyAreRefused) {
  HKEY key = nullptr;
  // A ".." component is refused, so no key name can climb out of the store's folder.
  EXPECT_NE(RegCreateKeyExA(HKEY_LOCAL_MACHINE, "Software\\..\\..\\x", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                            nullptr),
            static_cast<LONG>(ERROR_SUCCESS));
  HKEY open = Create("Software\\Safe");
  // A value name holding '/' is refused.
  EXPECT_NE(SetText(open, "a/b", "x"), static_cast<LONG>(ERROR_SUCCESS));
  RegCloseKey(open);
  // A handle that has been closed is no longer valid, so closing it again returns
  // ERROR_INVALID_HANDLE.
  EXPECT_EQ(RegCloseKey(open), static_cast<LONG>(ERROR_INVALID_HANDLE));
}

}  // namespace

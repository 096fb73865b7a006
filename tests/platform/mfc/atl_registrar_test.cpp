// The registrar: a script registered and unregistered, NoRemove, ForceRemove and Delete, the
// replacements, and scripts that cannot be read.
#include "platform/mfc/atl_registrar.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/win32/scratch_folder.h"
#include "platform/win32/shell/registry.h"

namespace {

// The HKCU part deletes Software\Old; the HKLM part force-creates a key under Software that holds
// a default string and values using %APPPATH%, a doubled quote ('' gives one quote), %% for a
// literal percent, a decimal 7, a quoted hex 0x10 (16), and a Child subkey.
constexpr char kScript[] =
    "HKCU\r\n{\r\n  NoRemove Software\r\n  {\r\n    Delete Old\r\n  }\r\n}\r\n"
    "HKLM\r\n{\r\n  NoRemove Software\r\n  {\r\n    ForceRemove 'QV 游戏' = s 'default'\r\n    {\r\n"
    "      val Path = s '%APPPATH%'\r\n      val Quote = s 'it''s 100%%'\r\n      val Number = d 7\r\n"
    "      val Hex = d '0x10'\r\n      Child { val Leaf = s 'x' }\r\n    }\r\n  }\r\n}\r\n";

// gtest builds a new fixture for each test, so every test starts with its own scratch folder and a
// freshly configured registrar.
class Registrar : public ::testing::Test {
 protected:
  void SetUp() override {
    // Points QV_REGISTRY_DIR at a store in the scratch folder before any registry call in the
    // test.
    setenv("QV_REGISTRY_DIR", folder.Host("store").c_str(), 1);
    // Without this replacement, %APPPATH% would be unknown, which the broken-scripts test shows to
    // fail.
    registrar.AddReplacement("APPPATH", "Z:\\games\\QV");
  }
  // Unsetting the variable keeps it from reaching later tests.
  void TearDown() override { unsetenv("QV_REGISTRY_DIR"); }
  // Succeeds only when the key can be opened for reading; it is closed again at once.
  static bool Has(HKEY root, const char* path) {
    HKEY key = nullptr;
    if (RegOpenKeyExA(root, path, 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
    RegCloseKey(key);
    return true;
  }
  // The two sentinel strings cannot be mistaken for real data, so a missing key and a missing
  // value show up plainly in the failure message.
  static std::string Text(const char* path, const char* name) {
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, path, 0, KEY_READ, &key) != ERROR_SUCCESS) return "<no key>";
    char text[128] = {};
    DWORD size = sizeof text;
    const LONG read = RegQueryValueExA(key, name, nullptr, nullptr, reinterpret_cast<LPBYTE>(text), &size);
    RegCloseKey(key);
    // size includes the terminating NUL, so the string keeps it; this is why the expected strings
    // are built with explicit lengths, such as "default" with 8.
    return read == ERROR_SUCCESS ? std::string(text, size) : "<no value>";
  }
  // Errors are not checked; a missing value comes back as the initial 0.
  static DWORD Number(const char* path, const char* name) {
    HKEY key = nullptr;
    DWORD number = 0, size = sizeof number;
    RegOpenKeyExA(HKEY_LOCAL_MACHINE, path, 0, KEY_READ, &key);
    RegQueryValueExA(key, name, nullptr, nullptr, reinterpret_cast<LPBYTE>(&number), &size);
    RegCloseKey(key);
    return number;
  }

  qvtest::ScratchFolder folder;
  CRegObject registrar;
};

TEST_F(Registrar, RegisterWritesKeysAndValuesWithReplacements) {
  HKEY old = nullptr;
  // Software\Old is created first so that the script's Delete has something to remove.
  RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\Old", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &old, nullptr);
  RegCloseKey(old);
  ASSERT_EQ(registrar.StringRegister(kScript), S_OK);
  EXPECT_EQ(Text("Software\\QV 游戏", ""), std::string("default", 8));
  // 12 is the 11 characters of the replacement path plus its NUL.
  EXPECT_EQ(Text("Software\\QV 游戏", "Path"), std::string("Z:\\games\\QV", 12));
  // "it's 100%" is 9 characters plus the NUL, from the doubled quote and the doubled percent.
  EXPECT_EQ(Text("Software\\QV 游戏", "Quote"), std::string("it's 100%", 10));
  EXPECT_EQ(Number("Software\\QV 游戏", "Number"), 7u);
  // The quoted '0x10' is read as hexadecimal, giving 16.
  EXPECT_EQ(Number("Software\\QV 游戏", "Hex"), 16u);
  EXPECT_EQ(Text("Software\\QV 游戏\\Child", "Leaf"), std::string("x", 2));
  EXPECT_FALSE(Has(HKEY_CURRENT_USER, "Software\\Old"));
}

TEST_F(Registrar, UnregisterRemovesAllButTheKeysMarkedToStay) {
  ASSERT_EQ(registrar.StringRegister(kScript), S_OK);
  HKEY old = nullptr;
  // Old gets a Deep subkey only after registering, so unregistering has to remove a key that has
  // children.
  RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\Old\\Deep", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &old, nullptr);
  RegCloseKey(old);
  ASSERT_EQ(registrar.StringUnregister(kScript), S_OK);
  EXPECT_FALSE(Has(HKEY_LOCAL_MACHINE, "Software\\QV 游戏"));
  EXPECT_FALSE(Has(HKEY_CURRENT_USER, "Software\\Old"));
  // Software is marked NoRemove in both hives, so it outlives unregistering even though keys below
  // it go.
  EXPECT_TRUE(Has(HKEY_LOCAL_MACHINE, "Software"));
  EXPECT_TRUE(Has(HKEY_CURRENT_USER, "Software"));
}

TEST_F(Registrar, AScriptThatCannotBeReadChangesNothing) {
  // In order: an undefined replacement, an unclosed quote, an unknown value type, a malformed
  // number with a missing closing brace, and an unknown root key.
  const char* broken[] = {
      "HKLM { NoRemove Software { ForceRemove A { val X = s '%MISSING%' } } }",
      "HKLM { NoRemove Software { ForceRemove A { val X = s 'open } } }",
      "HKLM { NoRemove Software { ForceRemove A { val X = q 1 } } }",
      "HKLM { NoRemove Software { ForceRemove A { val X = d 12x } }",
      "HKXX { A }",
  };
  for (const char* script : broken) {
    EXPECT_EQ(registrar.StringRegister(script), E_FAIL) << script;
    // Each script would force-create HKLM Software\A; its absence shows the script failed before
    // that write.
    EXPECT_FALSE(Has(HKEY_LOCAL_MACHINE, "Software\\A")) << script;
  }
}

}  // namespace

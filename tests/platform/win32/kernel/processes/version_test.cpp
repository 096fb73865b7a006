/*
 * Checks the version-information calls against several kinds of file: the platform's own loaded
 * library, a small ELF file built by SmallElf, and files that are damaged, cut short, not programs
 * or absent. ReadVersion runs the usual sequence of size query, block fetch and root query. The
 * tests either go through ReadVersion or call the three functions directly to check each failure
 * and its last-error code. Each test gets its own ScratchFolder, so files written under fixed
 * names such as bad.dll do not collide across tests.
 */
#include "platform/win32/kernel/processes/version.h"

#include <elf.h>
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "platform/win32/kernel/files/paths.h"
#include "platform/win32/kernel/handles.h"
#include "platform/win32/kernel/processes/module.h"
#include "platform/win32/scratch_folder.h"
#include "support/small_elf.h"

namespace {

using qvtest::ScratchFolder;
using qvtest::SmallElf;

// The version of a file as the suite's callers read it; false when it has none.
bool ReadVersion(const std::string& path, VS_FIXEDFILEINFO* info) {
  // Starting at 99 lets the check below prove that the size call writes zero into the handle
  // rather than leaving it alone.
  DWORD handle = 99;
  DWORD size = GetFileVersionInfoSizeA(path.c_str(), &handle);
  EXPECT_EQ(handle, 0u);
  // A zero size means there is no version data, so the block fetch and root query are skipped.
  if (size == 0) return false;
  std::vector<char> block(size);
  if (!GetFileVersionInfoA(path.c_str(), 0, size, block.data())) return false;
  void* fixed = nullptr;
  UINT length = 0;
  // The root query "\\" points into the block rather than copying, so the fixed record is copied
  // out before the block goes out of scope.
  if (!VerQueryValueA(block.data(), "\\", &fixed, &length)) return false;
  EXPECT_EQ(length, sizeof(VS_FIXEDFILEINFO));
  memcpy(info, fixed, sizeof *info);
  return true;
}

std::string PlatformLibraryPath() {
  // Finds the platform library by its loaded module name and turns that handle into a Windows path
  // through GetModuleFileNameA.
  HMODULE platform = GetModuleHandleA("libqvplatform.so");
  char path[MAX_PATH] = {};
  EXPECT_GT(GetModuleFileNameA(platform, path, sizeof path), 0u);
  return path;
}

TEST(Version, StampedLibraryReportsItsVersion) {
  VS_FIXEDFILEINFO info;
  ASSERT_TRUE(ReadVersion(PlatformLibraryPath(), &info));
  EXPECT_EQ(info.dwSignature, VS_FFI_SIGNATURE);
  // dwFileVersionMS holds the major number in its high word and the minor number in its low word,
  // and dwFileVersionLS holds the build and revision, so these four checks read as version
  // 1.0.0.1.
  EXPECT_EQ(HIWORD(info.dwFileVersionMS), 1);
  EXPECT_EQ(LOWORD(info.dwFileVersionMS), 0);
  EXPECT_EQ(HIWORD(info.dwFileVersionLS), 0);
  EXPECT_EQ(LOWORD(info.dwFileVersionLS), 1);
  EXPECT_EQ(info.dwFileType, VFT_DLL);
}

TEST(Version, SmallElfFileReadsWithoutLoading) {
  ScratchFolder folder;
  folder.Write("Game.dll", SmallElf().Text());
  VS_FIXEDFILEINFO info;
  // The file is written as Game.dll and read as GAME.DLL, so this also checks that the lookup
  // ignores the case of the name.
  ASSERT_TRUE(ReadVersion(folder.Windows("GAME.DLL"), &info));
  // By the same word split, 0x00020003 is 2.3 and 0x00040005 is 4.5, giving 2.3.4.5.
  EXPECT_EQ(info.dwFileVersionMS, 0x00020003u);
  EXPECT_EQ(info.dwFileVersionLS, 0x00040005u);
}

TEST(Version, MalformedElfFilesAreRefused) {
  struct Case {
    const char* what;
    // Each case spoils one field of an otherwise valid SmallElf, so a refusal can be traced to
    // that one fault.
    std::function<void(SmallElf&)> spoil;
  } cases[] = {
      {"table beyond the file", [](SmallElf& f) { f.Header().e_shoff = 100000; }},
      {"table offset wraps", [](SmallElf& f) { f.Header().e_shoff = UINT64_MAX - 8; }},
      {"more sections than the file holds", [](SmallElf& f) { f.Header().e_shnum = 0xFFFF; }},
      {"extended count beyond the file", [](SmallElf& f) {
         f.Header().e_shnum = 0;
         f.Section(0).sh_size = 1u << 30;
       }},
      {"names index out of range", [](SmallElf& f) { f.Header().e_shstrndx = 7; }},
      {"entries too small", [](SmallElf& f) { f.Header().e_shentsize = 10; }},
      {"names beyond the file", [](SmallElf& f) { f.Section(1).sh_offset = 1u << 30; }},
      {"name beyond the names", [](SmallElf& f) { f.Section(2).sh_name = 1000; }},
      {"other name", [](SmallElf& f) { f.bytes[SmallElf::kNamesAt + 20] = 'X'; }},
      {"record beyond the file", [](SmallElf& f) { f.Section(2).sh_offset = UINT64_MAX - 4; }},
      {"record too short", [](SmallElf& f) { f.Section(2).sh_size = 12; }},
      {"record without data", [](SmallElf& f) { f.Section(2).sh_type = SHT_NOBITS; }},
      {"wrong signature", [](SmallElf& f) { f.bytes[SmallElf::kVersionAt] ^= 1; }},
      {"big-endian", [](SmallElf& f) { f.bytes[EI_DATA] = ELFDATA2MSB; }},
      {"unknown class", [](SmallElf& f) { f.bytes[EI_CLASS] = 7; }},
      {"not ELF", [](SmallElf& f) { f.bytes[1] = 'e'; }},
  };
  ScratchFolder folder;
  for (const Case& c : cases) {
    // A fresh SmallElf for each case keeps one case's damage from carrying into the next, while
    // the same bad.dll is overwritten each time.
    SmallElf file;
    c.spoil(file);
    folder.Write("bad.dll", file.Text());
    // Clearing the last error first shows that the refusal itself sets
    // ERROR_RESOURCE_TYPE_NOT_FOUND.
    SetLastError(ERROR_SUCCESS);
    EXPECT_EQ(GetFileVersionInfoSizeA(folder.Windows("bad.dll").c_str(), nullptr), 0u) << c.what;
    EXPECT_EQ(GetLastError(), ERROR_RESOURCE_TYPE_NOT_FOUND) << c.what;
  }
}

TEST(Version, EveryCutShortCopyIsRefused) {
  ScratchFolder folder;
  std::string whole = SmallElf().Text();
  // Every prefix must be refused, from zero bytes up to one byte short of the whole file, so no
  // read may depend on bytes past the end of what is there.
  for (size_t length = 0; length < whole.size(); ++length) {
    folder.Write("cut.dll", whole.substr(0, length));
    EXPECT_EQ(GetFileVersionInfoSizeA(folder.Windows("cut.dll").c_str(), nullptr), 0u) << length;
    EXPECT_EQ(GetLastError(), ERROR_RESOURCE_TYPE_NOT_FOUND) << length;
  }
  std::string library = ScratchFolder::ReadHost(qvwin::HostPath(PlatformLibraryPath().c_str()));
  // The real library must be large enough that its half and one-short cuts test something beyond
  // the small file.
  ASSERT_GT(library.size(), 1000u);
  for (size_t length : {library.size() / 2, library.size() - 1}) {
    folder.Write("cut.dll", library.substr(0, length));
    EXPECT_EQ(GetFileVersionInfoSizeA(folder.Windows("cut.dll").c_str(), nullptr), 0u) << length;
  }
}

TEST(Version, FilesWithoutVersionFail) {
  ScratchFolder folder;
  folder.Write("readme.txt", "not a program");
  // Writing sub/x creates the directory sub, so the second case checks a directory rather than a
  // file.
  folder.Write("sub/x", "");
  struct Case {
    std::string path;
    DWORD error;
  } cases[] = {
      {folder.Windows("readme.txt"), ERROR_RESOURCE_TYPE_NOT_FOUND},
      {folder.Windows("sub"), ERROR_RESOURCE_TYPE_NOT_FOUND},
      {folder.Windows("Tourney.exe"), ERROR_FILE_NOT_FOUND},
      {folder.Windows("none\\Tourney.exe"), ERROR_PATH_NOT_FOUND},
  };
  for (const Case& c : cases) {
    VS_FIXEDFILEINFO info;
    EXPECT_EQ(GetFileVersionInfoSizeA(c.path.c_str(), nullptr), 0u) << c.path;
    EXPECT_EQ(GetLastError(), c.error) << c.path;
    char block[128];
    EXPECT_FALSE(GetFileVersionInfoA(c.path.c_str(), 0, sizeof block, block)) << c.path;
    EXPECT_FALSE(ReadVersion(c.path, &info));
  }
}

TEST(Version, QueriesOtherThanTheRootFail) {
  ScratchFolder folder;
  folder.Write("Game.dll", SmallElf().Text());
  char block[128];
  ASSERT_TRUE(GetFileVersionInfoA(folder.Windows("Game.dll").c_str(), 0, sizeof block, block));
  // value and length start non-null and non-zero, so the checks below show that a failed query
  // clears both.
  void* value = &block;
  UINT length = 5;
  EXPECT_FALSE(VerQueryValueA(block, "\\VarFileInfo\\Translation", &value, &length));
  EXPECT_EQ(value, nullptr);
  EXPECT_EQ(length, 0u);
  // 20 bytes is too small for the block, so the call must fail with ERROR_INSUFFICIENT_BUFFER.
  EXPECT_FALSE(GetFileVersionInfoA(folder.Windows("Game.dll").c_str(), 0, 20, block));
  EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
  // A zeroed block was never filled by GetFileVersionInfoA, so even the root query must refuse it.
  char garbage[128] = {};
  EXPECT_FALSE(VerQueryValueA(garbage, "\\", &value, &length));
}

}  // namespace

/*
 * Checks the file functions against a ScratchFolder. Files are reached through its Windows()
 * backslash paths and checked through Host(), Read, Write and Exists. Names match regardless of
 * letter case throughout. The tests cover CreateFileA dispositions and their last errors, reads,
 * writes, seeks and sizes, handle and access errors, and share modes between handles. They also
 * cover delete-on-close, folders, move, copy and delete, wildcard search and the current
 * directory. Open and ReadAll wrap repeated calls, and FindAll collects a search's names into a
 * set.
 */
#include "platform/win32/kernel/files/files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <set>
#include <string>

#include "platform/win32/kernel/handles.h"
#include "platform/win32/kernel/processes/module.h"
#include "platform/win32/scratch_folder.h"

namespace {

using qvtest::ScratchFolder;

// Opens with no security attributes or template file; the flags default to FILE_ATTRIBUTE_NORMAL.
HANDLE Open(const std::string& path, DWORD access, DWORD share, DWORD disposition, DWORD flags = FILE_ATTRIBUTE_NORMAL) {
  return CreateFileA(path.c_str(), access, share, nullptr, disposition, flags, nullptr);
}

// Reads 64 bytes at a time until a read fails or returns zero bytes, which is how end of file
// shows.
std::string ReadAll(HANDLE file) {
  std::string text;
  char chunk[64];
  DWORD got = 0;
  while (ReadFile(file, chunk, sizeof chunk, &got, nullptr) && got > 0) text.append(chunk, got);
  return text;
}

TEST(Files, CreateFileDispositionsFollowWindows) {
  struct Case {
    DWORD disposition;
    bool existed;
    bool opens;
    DWORD error;          // last error after the call
    const char* content;  // afterwards; null when the file must not exist
  } cases[] = {
      {CREATE_NEW, false, true, ERROR_SUCCESS, ""},
      {CREATE_NEW, true, false, ERROR_FILE_EXISTS, "old"},
      {CREATE_ALWAYS, false, true, ERROR_SUCCESS, ""},
      {CREATE_ALWAYS, true, true, ERROR_ALREADY_EXISTS, ""},
      {OPEN_EXISTING, false, false, ERROR_FILE_NOT_FOUND, nullptr},
      {OPEN_EXISTING, true, true, ERROR_SUCCESS, "old"},
      {OPEN_ALWAYS, false, true, ERROR_SUCCESS, ""},
      {OPEN_ALWAYS, true, true, ERROR_ALREADY_EXISTS, "old"},
      {TRUNCATE_EXISTING, false, false, ERROR_FILE_NOT_FOUND, nullptr},
      {TRUNCATE_EXISTING, true, true, ERROR_SUCCESS, ""},
  };
  ScratchFolder folder;
  int index = 0;
  for (const Case& c : cases) {
    // Each case uses its own file, so a file made by one case never counts as existing for the
    // next.
    std::string name = "f" + std::to_string(index++) + ".bin";
    if (c.existed) folder.Write(name, "old");
    // A value no case expects, so the check passes only if the call itself sets the error,
    // ERROR_SUCCESS included.
    SetLastError(ERROR_INVALID_FUNCTION);
    HANDLE file = Open(folder.Windows(name), GENERIC_READ | GENERIC_WRITE, 0, c.disposition);
    // Read at once, before Read or Exists could change it.
    DWORD error = GetLastError();
    EXPECT_EQ(file != INVALID_HANDLE_VALUE, c.opens) << c.disposition << " " << c.existed;
    EXPECT_EQ(error, c.error) << c.disposition << " " << c.existed;
    // A failing OPEN_EXISTING or TRUNCATE_EXISTING must not create the file. Every other case
    // leaves content to check; CREATE_ALWAYS on "old", for one, truncates it to empty and still
    // reports ERROR_ALREADY_EXISTS.
    if (c.content != nullptr) {
      EXPECT_EQ(folder.Read(name), c.content) << c.disposition << " " << c.existed;
    } else {
      EXPECT_FALSE(folder.Exists(name));
    }
    if (file != INVALID_HANDLE_VALUE) {
      EXPECT_TRUE(CloseHandle(file));
    }
  }
}

TEST(Files, OpenInMissingFolderGivesPathNotFound) {
  ScratchFolder folder;
  // The folder "nowhere" is missing, so the error is ERROR_PATH_NOT_FOUND rather than
  // ERROR_FILE_NOT_FOUND.
  HANDLE file = Open(folder.Windows("nowhere\\a.txt"), GENERIC_WRITE, 0, CREATE_ALWAYS);
  EXPECT_EQ(file, INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
}

TEST(Files, WriteThenReadGiveExactCountsAndReadAtEndSucceedsWithZero) {
  ScratchFolder folder;
  HANDLE file = Open(folder.Windows("Data.bin"), GENERIC_READ | GENERIC_WRITE, 0, CREATE_ALWAYS);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  // Preset to 99 so a count the call failed to write would show.
  DWORD count = 99;
  ASSERT_TRUE(WriteFile(file, "hello", 5, &count, nullptr));
  EXPECT_EQ(count, 5u);
  // Back to the start, since the write left the position at 5.
  EXPECT_EQ(SetFilePointer(file, 0, nullptr, FILE_BEGIN), 0u);
  char buffer[16] = {};
  ASSERT_TRUE(ReadFile(file, buffer, sizeof buffer, &count, nullptr));
  EXPECT_EQ(count, 5u);
  EXPECT_EQ(std::string(buffer, 5), "hello");
  count = 99;
  // At end of file ReadFile still succeeds and reports 0 bytes; ReadAll relies on this to stop.
  EXPECT_TRUE(ReadFile(file, buffer, sizeof buffer, &count, nullptr));
  EXPECT_EQ(count, 0u);
  EXPECT_TRUE(CloseHandle(file));
}

TEST(Files, WrongHandlesFailWithInvalidHandle) {
  char buffer[4];
  DWORD count = 7;
  // Both null and INVALID_HANDLE_VALUE are refused with ERROR_INVALID_HANDLE.
  EXPECT_FALSE(CloseHandle(nullptr));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
  EXPECT_FALSE(ReadFile(INVALID_HANDLE_VALUE, buffer, sizeof buffer, &count, nullptr));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
  // A failed read still sets the count to 0.
  EXPECT_EQ(count, 0u);
  EXPECT_FALSE(WriteFile(nullptr, "x", 1, &count, nullptr));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
  // The calls that return a position or size report failure through INVALID_SET_FILE_POINTER and
  // INVALID_FILE_SIZE.
  EXPECT_EQ(SetFilePointer(INVALID_HANDLE_VALUE, 0, nullptr, FILE_BEGIN), INVALID_SET_FILE_POINTER);
  EXPECT_EQ(GetFileSize(INVALID_HANDLE_VALUE, nullptr), INVALID_FILE_SIZE);
  EXPECT_FALSE(FindClose(INVALID_HANDLE_VALUE));

  ScratchFolder folder;
  HANDLE file = Open(folder.Windows("a"), GENERIC_WRITE, 0, CREATE_ALWAYS);
  ASSERT_TRUE(CloseHandle(file));
  // After CloseHandle the same value no longer names a file.
  EXPECT_FALSE(WriteFile(file, "x", 1, &count, nullptr));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
}

TEST(Files, AccessNotAskedForIsDenied) {
  ScratchFolder folder;
  folder.Write("a", "abc");
  HANDLE reader = Open(folder.Windows("a"), GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING);
  DWORD count = 0;
  // A handle opened only for reading cannot write, and one opened only for writing cannot read.
  EXPECT_FALSE(WriteFile(reader, "x", 1, &count, nullptr));
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
  CloseHandle(reader);
  HANDLE writer = Open(folder.Windows("a"), GENERIC_WRITE, 0, OPEN_EXISTING);
  char c;
  EXPECT_FALSE(ReadFile(writer, &c, 1, &count, nullptr));
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
  CloseHandle(writer);
}

TEST(Files, SetFilePointerSignExtendsWithoutHighPart) {
  ScratchFolder folder;
  folder.Write("ten", "0123456789");
  HANDLE file = Open(folder.Windows("ten"), GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  struct Case {
    LONG low;
    bool withHigh;
    LONG high;
    DWORD method;
    DWORD result;
    DWORD error;
    LONG highAfter;
  } cases[] = {
      {3, false, 0, FILE_BEGIN, 3, NO_ERROR, 0},
      {-1, false, 0, FILE_END, 9, NO_ERROR, 0},
      {2, false, 0, FILE_CURRENT, 11, NO_ERROR, 0},  // from 9: past the end is allowed
      {-1, false, 0, FILE_BEGIN, INVALID_SET_FILE_POINTER, ERROR_NEGATIVE_SEEK, 0},
      {-1, true, -1, FILE_END, 9, NO_ERROR, 0},                  // 64-bit -1
      {-1, true, 0, FILE_BEGIN, 0xFFFFFFFFu, NO_ERROR, 0},      // low half unsigned: 4 GiB - 1
      {0, true, 1, FILE_BEGIN, 0, NO_ERROR, 1},                 // 4 GiB
      {0, false, 0, 7, INVALID_SET_FILE_POINTER, ERROR_INVALID_PARAMETER, 0},
  };
  // On the ten-byte file, 3 from the start gives 3, -1 from the end gives 9, and +2 from 9 gives
  // 11, past the end. -1 from the start without a high part is a negative target. With high -1 the
  // pair is the 64-bit -1, giving 9 again. High 0 with low -1 reads the low half unsigned,
  // 0xFFFFFFFF. High 1 with low 0 is 4 GiB, returned as low 0 and high 1. Method 7 is no method.
  for (const Case& c : cases) {
    LONG high = c.high;
    // Seeded so succeeding cases must clear the error: the 0xFFFFFFFF case returns the same value
    // as INVALID_SET_FILE_POINTER, and only NO_ERROR tells it apart.
    SetLastError(ERROR_INVALID_FUNCTION);
    DWORD result = SetFilePointer(file, c.low, c.withHigh ? &high : nullptr, c.method);
    EXPECT_EQ(result, c.result) << c.low << " " << c.high << " " << c.method;
    EXPECT_EQ(GetLastError(), c.error) << c.low << " " << c.high << " " << c.method;
    if (c.withHigh) {
      EXPECT_EQ(high, c.highAfter);
    }
  }
  // A refused move leaves the position where it was (4 GiB from the last case).
  LARGE_INTEGER zero = {}, now = {};
  // A zero move from FILE_CURRENT reads the position without changing it: still 0x100000000 after
  // the refused method-7 case.
  EXPECT_TRUE(SetFilePointerEx(file, zero, &now, FILE_CURRENT));
  EXPECT_EQ(now.QuadPart, 0x100000000LL);
  CloseHandle(file);
}

TEST(Files, SizeAndEndOfFile) {
  ScratchFolder folder;
  folder.Write("f", "0123456789");
  // Written as "f" and opened as "F": the name matches regardless of case.
  HANDLE file = Open(folder.Windows("F"), GENERIC_READ | GENERIC_WRITE, 0, OPEN_EXISTING);
  // Preset to 5 so the high half is seen set to 0 for a ten-byte file.
  DWORD high = 5;
  EXPECT_EQ(GetFileSize(file, &high), 10u);
  EXPECT_EQ(high, 0u);
  EXPECT_EQ(SetFilePointer(file, 4, nullptr, FILE_BEGIN), 4u);
  // SetEndOfFile cuts the file at the position, 4, leaving "0123".
  EXPECT_TRUE(SetEndOfFile(file));
  LARGE_INTEGER size;
  EXPECT_TRUE(GetFileSizeEx(file, &size));
  EXPECT_EQ(size.QuadPart, 4);
  EXPECT_TRUE(FlushFileBuffers(file));
  CloseHandle(file);
  EXPECT_EQ(folder.Read("f"), "0123");
}

TEST(Files, AllAccessOnTheRunningProgramIsASharingViolation) {
  char self[MAX_PATH];
  ASSERT_GT(GetModuleFileNameA(nullptr, self, sizeof self), 0u);
  // The running program cannot be opened for all access even when reading is shared; a plain
  // reader opens it.
  EXPECT_EQ(Open(self, FILE_ALL_ACCESS, FILE_SHARE_READ, OPEN_EXISTING), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), ERROR_SHARING_VIOLATION);
  HANDLE reader = Open(self, GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING);
  EXPECT_NE(reader, INVALID_HANDLE_VALUE);
  CloseHandle(reader);
}

TEST(Files, AllAccessOnAReadOnlyFileFallsBackToReading) {
  // The superuser could write a 0444 file, which would defeat the test.
  if (geteuid() == 0) GTEST_SKIP() << "file modes do not bind the superuser";
  ScratchFolder folder;
  folder.Write("pack.enc", "abc");
  chmod(folder.Host("pack.enc").c_str(), 0444);
  // FILE_ALL_ACCESS on a file without write bits still opens, but for reading only: reads work and
  // writes fail with ERROR_ACCESS_DENIED.
  HANDLE file = Open(folder.Windows("pack.enc"), FILE_ALL_ACCESS, FILE_SHARE_READ, OPEN_EXISTING);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  EXPECT_EQ(ReadAll(file), "abc");
  DWORD count;
  EXPECT_FALSE(WriteFile(file, "x", 1, &count, nullptr));
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
  CloseHandle(file);
}

TEST(Files, ShareModesAreEnforcedBetweenHandles) {
  ScratchFolder folder;
  // The log: written with reading shared.
  HANDLE log = Open(folder.Windows("game.log"), FILE_ALL_ACCESS, FILE_SHARE_READ, OPEN_ALWAYS);
  ASSERT_NE(log, INVALID_HANDLE_VALUE);
  struct Case {
    DWORD access;
    DWORD share;
    bool opens;
  } cases[] = {
      {GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, true},
      {GENERIC_READ, FILE_SHARE_READ, false},  // would deny the log's writing
      {GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, false},
      {0, FILE_SHARE_READ | FILE_SHARE_WRITE, true},  // attributes only
  };
  for (const Case& c : cases) {
    // Each case opens the log by another spelling of its name. A reader that shares reading and
    // writing opens, but a reader that shares only reading fails, since the log already writes. A
    // writer fails, since the log shares no writing. Access 0 asks for nothing and opens.
    HANDLE other = Open(folder.Windows("GAME.LOG"), c.access, c.share, OPEN_EXISTING);
    EXPECT_EQ(other != INVALID_HANDLE_VALUE, c.opens) << c.access << " " << c.share;
    if (other != INVALID_HANDLE_VALUE) {
      CloseHandle(other);
    } else {
      // A refused open reports ERROR_SHARING_VIOLATION.
      EXPECT_EQ(GetLastError(), ERROR_SHARING_VIOLATION);
    }
  }
  // A refused CREATE_ALWAYS does not truncate behind the holder's back.
  DWORD count;
  ASSERT_TRUE(WriteFile(log, "line", 4, &count, nullptr));
  // The log's share mode refuses CREATE_ALWAYS, and the file keeps its "line".
  EXPECT_EQ(Open(folder.Windows("game.log"), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, CREATE_ALWAYS),
            INVALID_HANDLE_VALUE);
  EXPECT_EQ(folder.Read("game.log"), "line");
  CloseHandle(log);

  // The dump: written with no sharing at all.
  HANDLE dump = Open(folder.Windows("crash.dmp"), GENERIC_WRITE, 0, CREATE_ALWAYS);
  ASSERT_NE(dump, INVALID_HANDLE_VALUE);
  // With share mode 0, even a reader that shares everything is refused while the dump is open.
  EXPECT_EQ(Open(folder.Windows("crash.dmp"), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, OPEN_EXISTING),
            INVALID_HANDLE_VALUE);
  CloseHandle(dump);
  // Once the dump's handle is closed, an ordinary reader opens it.
  HANDLE after = Open(folder.Windows("crash.dmp"), GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING);
  EXPECT_NE(after, INVALID_HANDLE_VALUE);
  CloseHandle(after);
}

TEST(Files, DeleteOnCloseRemovesTheFile) {
  ScratchFolder folder;
  HANDLE file = Open(folder.Windows("tmp.part"), GENERIC_WRITE, 0, CREATE_ALWAYS, FILE_FLAG_DELETE_ON_CLOSE);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  EXPECT_TRUE(folder.Exists("tmp.part"));
  // The file exists while its handle is open and disappears when that handle closes.
  CloseHandle(file);
  EXPECT_FALSE(folder.Exists("tmp.part"));
}

TEST(Files, FolderOpensOnlyWithBackupSemantics) {
  ScratchFolder folder;
  // Without FILE_FLAG_BACKUP_SEMANTICS a folder gives ERROR_ACCESS_DENIED.
  EXPECT_EQ(Open(folder.Windows(), GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
  HANDLE dir = Open(folder.Windows(), GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS);
  EXPECT_NE(dir, INVALID_HANDLE_VALUE);
  CloseHandle(dir);
}

TEST(Files, MoveFileExReplacesAFileInOneStepButNeverAFolder) {
  ScratchFolder folder;
  folder.Write("Games.xml.part", "new");
  folder.Write("games.xml", "old");
  // The target "Games.xml" matches the existing "games.xml" regardless of case, so it is replaced:
  // the content is now "new" and the source is gone.
  EXPECT_TRUE(MoveFileExA(folder.Windows("Games.xml.part").c_str(), folder.Windows("Games.xml").c_str(),
                          MOVEFILE_REPLACE_EXISTING));
  EXPECT_EQ(folder.Read("games.xml"), "new");
  EXPECT_FALSE(folder.Exists("Games.xml.part"));

  folder.Write("other.part", "x");
  // Without MOVEFILE_REPLACE_EXISTING an existing target is refused.
  EXPECT_FALSE(MoveFileExA(folder.Windows("other.part").c_str(), folder.Windows("games.xml").c_str(), 0));
  EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
  ASSERT_TRUE(CreateDirectoryA(folder.Windows("sub").c_str(), nullptr));
  // A folder as target is refused even with MOVEFILE_REPLACE_EXISTING, and the source stays.
  EXPECT_FALSE(MoveFileExA(folder.Windows("other.part").c_str(), folder.Windows("sub").c_str(),
                           MOVEFILE_REPLACE_EXISTING));
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
  EXPECT_TRUE(folder.Exists("other.part"));
}

TEST(Files, DeleteMoveAndCopyFollowWindows) {
  ScratchFolder folder;
  folder.Write("Login1.exe", "new");
  folder.Write("Login.exe", "old");
  // A missing file gives ERROR_FILE_NOT_FOUND; a missing folder on the way gives
  // ERROR_PATH_NOT_FOUND.
  EXPECT_FALSE(DeleteFileA(folder.Windows("none.exe").c_str()));
  EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
  EXPECT_FALSE(DeleteFileA(folder.Windows("nodir\\none.exe").c_str()));
  EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
  // A read-only file is not deleted (the read-only attribute is the absence of write bits).
  folder.Write("locked.exe", "held");
  chmod(folder.Host("locked.exe").c_str(), 0555);
  EXPECT_FALSE(DeleteFileA(folder.Windows("locked.exe").c_str()));
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
  EXPECT_TRUE(folder.Exists("locked.exe"));

  // MoveFileA never replaces, even an entry named in another case.
  EXPECT_FALSE(MoveFileA(folder.Windows("login1.exe").c_str(), folder.Windows("LOGIN.EXE").c_str()));
  EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
  EXPECT_EQ(folder.Read("Login.exe"), "old");
  // Deleting the target first frees the name, so the rename then succeeds.
  EXPECT_TRUE(DeleteFileA(folder.Windows("login.exe").c_str()));
  EXPECT_TRUE(MoveFileA(folder.Windows("login1.exe").c_str(), folder.Windows("Login.exe").c_str()));
  EXPECT_EQ(folder.Read("Login.exe"), "new");
  EXPECT_FALSE(folder.Exists("Login1.exe"));
  // A change of letter case only is a rename of the same file.
  EXPECT_TRUE(MoveFileA(folder.Windows("Login.exe").c_str(), folder.Windows("login.EXE").c_str()));
  EXPECT_EQ(folder.Read("login.EXE"), "new");

  // With fail-if-exists TRUE, a copy to a new name works.
  EXPECT_TRUE(CopyFileA(folder.Windows("LOGIN.exe").c_str(), folder.Windows("copy.exe").c_str(), TRUE));
  EXPECT_EQ(folder.Read("copy.exe"), "new");
  folder.Write("copy.exe", "changed");
  // "Copy.exe" matches the existing "copy.exe", so TRUE refuses with ERROR_FILE_EXISTS, while
  // FALSE overwrites its "changed" with "new".
  EXPECT_FALSE(CopyFileA(folder.Windows("login.exe").c_str(), folder.Windows("Copy.exe").c_str(), TRUE));
  EXPECT_EQ(GetLastError(), ERROR_FILE_EXISTS);
  EXPECT_TRUE(CopyFileA(folder.Windows("login.exe").c_str(), folder.Windows("Copy.exe").c_str(), FALSE));
  EXPECT_EQ(folder.Read("copy.exe"), "new");
  // Copying a file onto itself under another letter case fails even when overwriting is allowed.
  EXPECT_FALSE(CopyFileA(folder.Windows("login.exe").c_str(), folder.Windows("LOGIN.exe").c_str(), FALSE));
}

TEST(Files, FoldersAndAttributes) {
  ScratchFolder folder;
  // Writing "data/x" also makes the folder "data".
  folder.Write("data/x", "1");
  // "Data" matches the folder "data", so creating it fails with ERROR_ALREADY_EXISTS.
  EXPECT_FALSE(CreateDirectoryA(folder.Windows("Data").c_str(), nullptr));
  EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
  // CreateDirectoryA makes one level only: with "a" missing, "a\b" fails with
  // ERROR_PATH_NOT_FOUND.
  EXPECT_FALSE(CreateDirectoryA(folder.Windows("a\\b").c_str(), nullptr));
  EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
  EXPECT_TRUE(CreateDirectoryA(folder.Windows("Log").c_str(), nullptr));
  // A folder's attributes are exactly FILE_ATTRIBUTE_DIRECTORY, with no other bits set.
  EXPECT_EQ(GetFileAttributesA(folder.Windows("LOG").c_str()), FILE_ATTRIBUTE_DIRECTORY);
  EXPECT_EQ(GetFileAttributesA(folder.Windows("data\\X").c_str()) & FILE_ATTRIBUTE_DIRECTORY, 0u);
  EXPECT_EQ(GetFileAttributesA(folder.Windows("none").c_str()), INVALID_FILE_ATTRIBUTES);
  EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);

  // A folder holding a file cannot be removed; a file given as a folder fails with
  // ERROR_DIRECTORY.
  EXPECT_FALSE(RemoveDirectoryA(folder.Windows("DATA").c_str()));
  EXPECT_EQ(GetLastError(), ERROR_DIR_NOT_EMPTY);
  EXPECT_FALSE(RemoveDirectoryA(folder.Windows("data\\x").c_str()));
  EXPECT_EQ(GetLastError(), ERROR_DIRECTORY);
  EXPECT_TRUE(RemoveDirectoryA(folder.Windows("log").c_str()));
  EXPECT_FALSE(folder.Exists("Log"));
}

// Collects every name FindFirstFileA and FindNextFileA give into a set, so order does not matter.
// When nothing is found it returns an empty set and, if error is given, stores the last error
// there.
std::set<std::string> FindAll(const std::string& pattern, DWORD* error = nullptr) {
  std::set<std::string> names;
  WIN32_FIND_DATAA data;
  HANDLE find = FindFirstFileA(pattern.c_str(), &data);
  if (find == INVALID_HANDLE_VALUE) {
    if (error != nullptr) *error = GetLastError();
    return names;
  }
  do {
    names.insert(data.cFileName);
  } while (FindNextFileA(find, &data));
  // The search must end with ERROR_NO_MORE_FILES rather than another failure, and its handle must
  // close.
  EXPECT_EQ(GetLastError(), ERROR_NO_MORE_FILES);
  EXPECT_TRUE(FindClose(find));
  return names;
}

TEST(Files, FindListsMatchingNamesInGbk) {
  ScratchFolder folder;
  folder.Write("games/ddz/ddz.dll", "x");
  folder.Write("games/mj/mj.dll", "x");
  folder.Write("games/readme", "x");
  folder.Write(u8"games/总等级.PNG", "x");
  using Names = std::set<std::string>;
  // "*.*" also matches names without a dot and includes "." and "..", though the folder is named
  // in another case.
  EXPECT_EQ(FindAll(folder.Windows("Games\\*.*")), (Names{".", "..", "ddz", "mj", "readme", "总等级.PNG"}));
  // "*.png" matches the ".PNG" extension regardless of case.
  EXPECT_EQ(FindAll(folder.Windows("games\\*.png")), (Names{"总等级.PNG"}));
  // ? stands for exactly one character, so only "mj" matches.
  EXPECT_EQ(FindAll(folder.Windows("games\\?j")), (Names{"mj"}));
  // A full name without wildcards returns the entry as stored, "ddz.dll", not as it was asked for.
  EXPECT_EQ(FindAll(folder.Windows("games\\DDZ\\DDZ.DLL")), (Names{"ddz.dll"}));
  DWORD error = 0;
  // No match in an existing folder gives ERROR_FILE_NOT_FOUND; a missing folder gives
  // ERROR_PATH_NOT_FOUND.
  EXPECT_TRUE(FindAll(folder.Windows("games\\*.exe"), &error).empty());
  EXPECT_EQ(error, ERROR_FILE_NOT_FOUND);
  EXPECT_TRUE(FindAll(folder.Windows("none\\*.*"), &error).empty());
  EXPECT_EQ(error, ERROR_PATH_NOT_FOUND);

  WIN32_FIND_DATAA data;
  // Searching for a folder's own name returns that folder, with attributes exactly
  // FILE_ATTRIBUTE_DIRECTORY.
  HANDLE find = FindFirstFileA(folder.Windows("games\\mj").c_str(), &data);
  ASSERT_NE(find, INVALID_HANDLE_VALUE);
  EXPECT_EQ(data.dwFileAttributes, FILE_ATTRIBUTE_DIRECTORY);
  FindClose(find);
}

TEST(Files, CurrentDirectoryInWindowsForm) {
  ScratchFolder folder;
  qvtest::CurrentDirectoryGuard guard;
  folder.Write("Data/a", "1");
  // "DATA" matches the folder written as "Data", and the current directory is then reported in the
  // stored case.
  ASSERT_TRUE(SetCurrentDirectoryA(folder.Windows("DATA").c_str()));
  std::string expected = folder.Windows("Data");
  char buffer[MAX_PATH];
  // On success the result is the length without the terminator.
  EXPECT_EQ(GetCurrentDirectoryA(sizeof buffer, buffer), expected.size());
  EXPECT_EQ(std::string(buffer), expected);
  EXPECT_EQ(GetCurrentDirectoryA(3, buffer), expected.size() + 1);  // the size needed

  char* filePart = nullptr;
  // The x\.. pair cancels out, so the result is the current directory, one separator and the
  // six-byte final name: expected.size() + 7.
  EXPECT_EQ(GetFullPathNameA("x\\..\\\x95\x5C.txt", sizeof buffer, buffer, &filePart), expected.size() + 7);
  EXPECT_EQ(std::string(buffer), expected + "\\\x95\x5C.txt");
  // filePart points at the final name inside buffer, its bytes kept as given.
  EXPECT_EQ(std::string(filePart), "\x95\x5C.txt");

  // A file is not a folder, so ERROR_DIRECTORY; a missing name gives ERROR_FILE_NOT_FOUND.
  EXPECT_FALSE(SetCurrentDirectoryA(folder.Windows("data\\a").c_str()));
  EXPECT_EQ(GetLastError(), ERROR_DIRECTORY);
  EXPECT_FALSE(SetCurrentDirectoryA(folder.Windows("none").c_str()));
  EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
}

}  // namespace

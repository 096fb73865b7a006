/*
 * Tests qvwin::HostPath, which turns a Windows path into a host path by matching each component
 * against the disk without regard to case. Also tested are its inverse, WindowsPathOf, and the
 * qv_fopen and qv_mkdir wrappers that take Windows paths. The cases cover mixed separators, "."
 * and "..", exact names against case variants, missing components, and GBK double-byte names whose
 * trail byte is a backslash or a letter. They also cover drive letters, relative paths, the
 * MAX_PATH limit and invalid names. An empty result means failure, with the reason left for
 * GetLastError.
 */
#include "platform/win32/kernel/files/paths.h"

#include <errno.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "platform/win32/kernel/handles.h"
#include "platform/win32/scratch_folder.h"

namespace {

using qvtest::ScratchFolder;

TEST(Paths, CaseVariantOfEveryComponentFindsTheFileOnDisk) {
  ScratchFolder folder;
  folder.Write("data/table.hdd", "x");
  struct Case {
    std::string given;
  } cases[] = {
      {"DATA\\Table.HDD"},
      {"Data/TABLE.hdd"},
      {"data\\\\\\table.hdd"},            // runs of separators collapse
      {"data\\.\\..\\DATA\\\\/table.hdd"},  // "." and ".." are taken lexically
  };
  for (const Case& c : cases) {
    // Every spelling must reach the one file that was written.
    EXPECT_EQ(qvwin::HostPath(folder.Windows(c.given).c_str()), folder.Host("data/table.hdd")) << c.given;
  }
}

TEST(Paths, ExactNameWinsOverItsCaseVariants) {
  ScratchFolder folder;
  folder.Write("Abc", "upper");
  folder.Write("abc", "lower");
  // When the exact spelling exists, it is taken even though a case variant exists too.
  EXPECT_EQ(qvwin::HostPath(folder.Windows("abc").c_str()), folder.Host("abc"));
  EXPECT_EQ(qvwin::HostPath(folder.Windows("Abc").c_str()), folder.Host("Abc"));
  // No exact match: the first variant in byte order, whatever the listing order.
  EXPECT_EQ(qvwin::HostPath(folder.Windows("ABC").c_str()), folder.Host("Abc"));
}

TEST(Paths, MissingComponentsKeepTheCaseGiven) {
  ScratchFolder folder;
  folder.Write("data/table.hdd", "x");
  // The existing folder takes its spelling from the disk, while the missing file keeps the case
  // given. When the folder is missing as well, every component keeps its given case.
  EXPECT_EQ(qvwin::HostPath(folder.Windows("DATA\\New.Txt").c_str()), folder.Host("data/New.Txt"));
  EXPECT_EQ(qvwin::HostPath(folder.Windows("NewDir\\File.TXT").c_str()), folder.Host("NewDir/File.TXT"));
}

TEST(Paths, GbkTrailByteBackslashNeitherSplitsNorFolds) {
  ScratchFolder folder;
  // "\x95\x5C" is one GBK character whose second byte is the backslash.
  folder.Write(u8"昞/x.txt", "x");
  // The first backslash after the lead byte belongs to the folder name, and only the second
  // separates components.
  EXPECT_EQ(qvwin::HostPath(folder.Windows("\x95\x5C\\X.TXT").c_str()), folder.Host(u8"昞/x.txt"));
}

TEST(Paths, GbkTrailByteThatLooksLikeALetterIsNotFolded) {
  ScratchFolder folder;
  // "\x95\x61" and "\x95\x41" are two characters that differ only in an ASCII-case trail byte.
  folder.Write(u8"昦", "x");
  EXPECT_EQ(qvwin::HostPath(folder.Windows("\x95\x61").c_str()), folder.Host(u8"昦"));
  // No file was written under this second name, so the result keeps its bytes instead of folding
  // onto the existing file.
  EXPECT_EQ(qvwin::HostPath(folder.Windows("\x95\x41").c_str()), folder.Host(u8"旳"));
}

TEST(Paths, EveryDriveLetterNamesTheHostRoot) {
  // Drive letters of either case, and a path with no drive, all map to the host root. ".." past
  // the root stays at the root.
  EXPECT_EQ(qvwin::HostPath("Z:\\tmp"), "/tmp");
  EXPECT_EQ(qvwin::HostPath("c:/TMP"), "/tmp");
  EXPECT_EQ(qvwin::HostPath("Z:\\"), "/");
  EXPECT_EQ(qvwin::HostPath("\\tmp\\..\\.."), "/");
}

TEST(Paths, RelativePathsStartAtTheCurrentDirectory) {
  ScratchFolder folder;
  // The guard is held for the whole test while chdir changes the process's current directory.
  qvtest::CurrentDirectoryGuard guard;
  folder.Write("data/table.hdd", "x");
  ASSERT_EQ(chdir(folder.Host("data").c_str()), 0);
  EXPECT_EQ(qvwin::HostPath("TABLE.HDD"), folder.Host("data/table.hdd"));
  // ".." is taken against the current directory before the components are matched.
  EXPECT_EQ(qvwin::HostPath("..\\Data\\table.hdd"), folder.Host("data/table.hdd"));
}

TEST(Paths, PathOfMaxPathCharactersOrMoreIsRefused) {
  struct Case {
    size_t length;  // of the full path, without the terminating zero
    bool accepted;
  } cases[] = {{MAX_PATH - 1, true}, {MAX_PATH, false}, {MAX_PATH + 40, false}};
  for (const Case& c : cases) {
    // "Z:\\" supplies three characters, so the path's length is exactly c.length. For example, 259
    // characters are accepted and 260 are refused, leaving no room for the terminator.
    std::string path = "Z:\\" + std::string(c.length - 3, 'a');
    // Clearing the error first keeps a stale value from satisfying the check.
    SetLastError(ERROR_SUCCESS);
    std::string host = qvwin::HostPath(path.c_str());
    EXPECT_EQ(!host.empty(), c.accepted) << c.length;
    if (!c.accepted) {
      EXPECT_EQ(GetLastError(), ERROR_FILENAME_EXCED_RANGE) << c.length;
    }
  }
}

TEST(Paths, RelativePathTooLongOnceMadeFullIsRefused) {
  ScratchFolder folder;
  qvtest::CurrentDirectoryGuard guard;
  ASSERT_EQ(chdir(folder.Host().c_str()), 0);
  // The folder's Windows form, one separator and this name come to size + 1 + (MAX_PATH - 2 -
  // size) = MAX_PATH - 1 characters. One more 'b' reaches MAX_PATH.
  std::string name(MAX_PATH - 2 - folder.Windows().size(), 'b');
  EXPECT_FALSE(qvwin::HostPath(name.c_str()).empty());
  name += "b";
  EXPECT_TRUE(qvwin::HostPath(name.c_str()).empty());
  EXPECT_EQ(GetLastError(), ERROR_FILENAME_EXCED_RANGE);
}

TEST(Paths, BadNamesFailWithWindowsErrors) {
  struct Case {
    const char* path;
    DWORD error;
  } cases[] = {
      {nullptr, ERROR_INVALID_PARAMETER},     {"", ERROR_PATH_NOT_FOUND},
      {"a<b", ERROR_INVALID_NAME},            {"a|b", ERROR_INVALID_NAME},
      {"dir\\a*b", ERROR_INVALID_NAME},       {"x\\y:z", ERROR_INVALID_NAME},
      {"\\tmp\\\x95", ERROR_INVALID_NAME},  // a lead byte with no trail byte
  };
  // A null path gives ERROR_INVALID_PARAMETER and an empty one ERROR_PATH_NOT_FOUND. Reserved
  // characters, a colon after the first component, and a dangling lead byte give
  // ERROR_INVALID_NAME.
  for (const Case& c : cases) {
    SetLastError(ERROR_SUCCESS);
    EXPECT_TRUE(qvwin::HostPath(c.path).empty()) << (c.path ? c.path : "null");
    EXPECT_EQ(GetLastError(), c.error) << (c.path ? c.path : "null");
  }
}

TEST(Paths, HostPathTurnsIntoWindowsFormInGbk) {
  struct Case {
    std::string host;
    std::string windows;
  } cases[] = {
      {"/opt/qv/Demo.exe", "Z:\\opt\\qv\\Demo.exe"},
      {"/", "Z:\\"},
      {u8"/tmp/宋体//x/", "Z:\\tmp\\宋体\\x"},  // narrow literal: GBK
  };
  // The reverse mapping adds "Z:", turns slashes into single backslashes, drops a trailing
  // separator except at the root, and turns UTF-8 names into GBK.
  for (const Case& c : cases) {
    std::string windows;
    ASSERT_TRUE(qvwin::detail::WindowsPathOf(c.host, &windows)) << c.host;
    EXPECT_EQ(windows, c.windows);
  }
}

TEST(Paths, FopenAndMkdirTakeWindowsPaths) {
  ScratchFolder folder;
  EXPECT_EQ(qv_mkdir(folder.Windows("Log").c_str()), 0);
  // A case variant of an existing folder counts as existing, and both errno and the Windows error
  // are set.
  EXPECT_EQ(qv_mkdir(folder.Windows("LOG").c_str()), -1);
  EXPECT_EQ(errno, EEXIST);
  EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);

  // "log" resolves to the existing "Log", so the file is created inside it.
  FILE* file = qv_fopen(folder.Windows("log\\Played.xml").c_str(), "wb");
  ASSERT_NE(file, nullptr);
  fputs("<x/>", file);
  fclose(file);
  EXPECT_EQ(folder.Read("Log/Played.xml"), "<x/>");

  // A missing folder gives ERROR_PATH_NOT_FOUND, while a missing file in an existing folder gives
  // ERROR_FILE_NOT_FOUND.
  EXPECT_EQ(qv_fopen(folder.Windows("missing\\a.xml").c_str(), "rb"), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
  EXPECT_EQ(qv_fopen(folder.Windows("a.xml").c_str(), "rb"), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
}

}  // namespace

/*
 * Tests GetPrivateProfileStringA, GetPrivateProfileIntA and WritePrivateProfileStringA on INI
 * files in a scratch folder, named by Windows paths whose case may differ from the disk. kConfig
 * gathers the reading rules into one file for table-driven cases: section and key names compared
 * without regard to case, the first duplicate winning, blanks trimmed, matched quotes stripped,
 * and comment lines skipped. Further cases cover truncation to the buffer size, name lists when
 * the section or key is null, and defaults for missing files. Write tests compare the whole file
 * after each step, so any change beyond the touched line fails. They also check file creation,
 * kept line ends and Windows error codes.
 */
#include "platform/win32/kernel/files/ini.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/win32/kernel/handles.h"
#include "platform/win32/scratch_folder.h"

namespace {

using qvtest::ScratchFolder;

// Narrow literals are GBK bytes.
const char kConfig[] =
    "; the lobby's settings\r\n"
    "[Hall_Config]\r\n"
    "  Server = 10.0.0.1  \r\n"
    "quoted = \"  spaced  \"\r\n"
    "single='x'\r\n"
    "mismatch=\"abc'\r\n"
    "face=宋体\r\n"
    ";hidden=1\r\n"
    "num=-42abc\r\n"
    "plus=+7\r\n"
    "nonnum=abc\r\n"
    "empty=\r\n"
    "server=second\r\n"
    "\r\n"
    "[flag_cusor]\r\n"
    "1=5\r\n"
    "[\x95\x61]\r\n"
    "k=lower-trail\r\n"
    "[\x95\x41]\r\n"
    "k=upper-trail\r\n";

TEST(Ini, StringReadsFollowWindowsRules) {
  ScratchFolder folder;
  folder.Write("config.ini", kConfig);
  std::string file = folder.Windows("CONFIG.INI");
  // size is the buffer length passed in. The expected return is strlen(value), the count without
  // the terminating zero.
  struct Case {
    const char* section;
    const char* key;
    const char* fallback;
    DWORD size;
    const char* value;
  } cases[] = {
      {"hall_config", "SERVER", "d", 260, "10.0.0.1"},  // names without regard to case; first wins
      {" HALL_CONFIG ", "quoted", "d", 260, "  spaced  "},
      {"Hall_Config", "single", "d", 260, "x"},
      {"Hall_Config", "mismatch", "d", 260, "\"abc'"},
      {"Hall_Config", "face", "d", 260, "宋体"},
      {"Hall_Config", ";hidden", "dflt", 260, "dflt"},  // a comment is no key
      {"Hall_Config", "empty", "d", 260, ""},
      {"Hall_Config", "missing", "dflt", 260, "dflt"},
      {"nosection", "Server", "dflt", 260, "dflt"},
      {"Hall_Config", "missing", "d  \t", 260, "d"},  // the default loses trailing blanks
      {"Hall_Config", "missing", " ", 260, ""},
      {"Hall_Config", "missing", nullptr, 260, ""},
      {"Hall_Config", "Server", "d", 4, "10."},  // cut to size - 1
      {"Hall_Config", "Server", "d", 1, ""},
      {"\x95\x41", "k", "d", 260, "upper-trail"},  // a trail byte is never folded
      {"\x95\x61", "k", "d", 260, "lower-trail"},
  };
  // The buffer starts full of '#', so a missing terminator or a write past the value shows up in
  // the string comparison.
  for (const Case& c : cases) {
    char buffer[300];
    memset(buffer, '#', sizeof buffer);
    // For example, Server with size 4 yields three characters plus the zero and returns 3. With
    // size 1, only the zero fits and it returns 0.
    DWORD result = GetPrivateProfileStringA(c.section, c.key, c.fallback, buffer, c.size, file.c_str());
    EXPECT_STREQ(buffer, c.value) << c.section << "/" << c.key;
    EXPECT_EQ(result, strlen(c.value)) << c.section << "/" << c.key;
  }
  char buffer[16];
  // A file that does not exist still yields the default, and the return is 7, the length of
  // "default".
  EXPECT_EQ(GetPrivateProfileStringA("a", "b", "default", buffer, sizeof buffer, folder.Windows("none.ini").c_str()), 7u);
  EXPECT_STREQ(buffer, "default");
}

TEST(Ini, IntegerReadsSignAndDigitsOnly) {
  ScratchFolder folder;
  folder.Write("config.ini", kConfig);
  std::string file = folder.Windows("config.ini");
  // value is a UINT because GetPrivateProfileIntA returns unsigned, so negative results are
  // compared after a cast. For example, "-42abc" stops at 'a' and gives -42. "abc" gives 0 rather
  // than the fallback, while an empty value gives the fallback 9.
  struct Case {
    const char* section;
    const char* key;
    INT fallback;
    UINT value;
  } cases[] = {
      {"hall_config", "num", 9, static_cast<UINT>(-42)},
      {"hall_config", "plus", 9, 7},
      {"hall_config", "nonnum", 9, 0},
      {"hall_config", "empty", 9, 9},
      {"hall_config", "missing", -1, static_cast<UINT>(-1)},
      {"FLAG_CUSOR", "1", 0, 5},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(GetPrivateProfileIntA(c.section, c.key, c.fallback, file.c_str()), c.value) << c.key;
  }
  // A missing file returns the fallback, 12.
  EXPECT_EQ(GetPrivateProfileIntA("a", "b", 12, folder.Windows("none.ini").c_str()), 12u);
}

TEST(Ini, NullSectionOrKeyListsNames) {
  ScratchFolder folder;
  // "[ONE]" repeats "[One]" without regard to case, and "A" repeats "a". Only the first spelling
  // of each is listed, and the keys under the later "[ONE]" are not listed for "one".
  folder.Write("config.ini", "[One]\na=1\nB=2\nA=3\n[two]\n[ONE]\nc=4\n");
  std::string file = folder.Windows("config.ini");
  char buffer[64];
  DWORD result = GetPrivateProfileStringA(nullptr, "x", "d", buffer, sizeof buffer, file.c_str());
  // The return excludes the final zero of the list, so result + 1 bytes take in both terminators.
  EXPECT_EQ(std::string(buffer, result + 1), std::string("One\0two\0\0", 9));
  EXPECT_EQ(buffer[result], '\0');
  result = GetPrivateProfileStringA("one", nullptr, "d", buffer, sizeof buffer, file.c_str());
  EXPECT_EQ(std::string(buffer, result + 1), std::string("a\0B\0\0", 5));
  // Too small: the list is cut and ends with two zeros.
  result = GetPrivateProfileStringA(nullptr, nullptr, "d", buffer, 6, file.c_str());
  EXPECT_EQ(result, 4u);
  EXPECT_EQ(std::string(buffer, 6), std::string("One\0\0\0", 6));
  // An unknown section lists nothing: the return is 0 and two zeros are written.
  result = GetPrivateProfileStringA("none", nullptr, "d", buffer, sizeof buffer, file.c_str());
  EXPECT_EQ(result, 0u);
  EXPECT_EQ(buffer[0], '\0');
  EXPECT_EQ(buffer[1], '\0');
}

TEST(Ini, WritesChangeOnlyTheirLine) {
  ScratchFolder folder;
  folder.Write("gameinfo.ini",
               "; sound settings\r\n[game]\r\nMusic = 0 \r\n  Sound=1\r\n\r\n[other]\r\nx=y\r\n");
  std::string file = folder.Windows("GameInfo.ini");
  // after is the whole file expected once the step's write is done.
  struct Step {
    const char* section;
    const char* key;
    const char* value;
    const char* after;
  } steps[] = {
      {"GAME", "music", "1", "; sound settings\r\n[game]\r\nMusic=1\r\n  Sound=1\r\n\r\n[other]\r\nx=y\r\n"},
      {"game", "CloseSound", "0",
       "; sound settings\r\n[game]\r\nMusic=1\r\n  Sound=1\r\nCloseSound=0\r\n\r\n[other]\r\nx=y\r\n"},
      {"game", "sound", nullptr, "; sound settings\r\n[game]\r\nMusic=1\r\nCloseSound=0\r\n\r\n[other]\r\nx=y\r\n"},
      {"Other", nullptr, nullptr, "; sound settings\r\n[game]\r\nMusic=1\r\nCloseSound=0\r\n\r\n"},
      {"新", "名", "值", "; sound settings\r\n[game]\r\nMusic=1\r\nCloseSound=0\r\n\r\n[新]\r\n名=值\r\n"},
      {"none", "none", nullptr, "; sound settings\r\n[game]\r\nMusic=1\r\nCloseSound=0\r\n\r\n[新]\r\n名=值\r\n"},
  };
  for (const Step& step : steps) {
    // Each step works on the file left by the one before. A changed key keeps its spelling on disk
    // but loses its blanks, and a new key goes after the section's last key, before the blank
    // line. A null value deletes the key's line. A null key deletes the section with its header,
    // and a new section is appended at the end. Deleting a key that is absent leaves the file as
    // it was.
    EXPECT_TRUE(WritePrivateProfileStringA(step.section, step.key, step.value, file.c_str()));
    // The writes name "GameInfo.ini" while this reads "gameinfo.ini", so a write that made a
    // second file instead of changing this one would fail here.
    EXPECT_EQ(folder.Read("gameinfo.ini"), step.after) << step.section << "/" << (step.key ? step.key : "null");
  }
}

TEST(Ini, WriteCreatesFileAndKeepsItsLineEnds) {
  ScratchFolder folder;
  std::string file = folder.Windows("new.ini");
  EXPECT_TRUE(WritePrivateProfileStringA("game", "Music", "1", file.c_str()));
  // A file created by a write uses CRLF line ends.
  EXPECT_EQ(folder.Read("new.ini"), "[game]\r\nMusic=1\r\n");

  folder.Write("unix.ini", "[a]\nx=1");  // LF line ends, no final line end
  EXPECT_TRUE(WritePrivateProfileStringA("a", "y", "2", folder.Windows("unix.ini").c_str()));
  // The file's LF line ends are kept, and the last line gains a line end before the new key is
  // added.
  EXPECT_EQ(folder.Read("unix.ini"), "[a]\nx=1\ny=2\n");
  char buffer[8];
  EXPECT_EQ(GetPrivateProfileStringA("a", "y", "", buffer, sizeof buffer, folder.Windows("unix.ini").c_str()), 1u);
  EXPECT_STREQ(buffer, "2");

  // A path through a folder that does not exist fails with ERROR_PATH_NOT_FOUND.
  EXPECT_FALSE(WritePrivateProfileStringA("a", "b", "c", folder.Windows("nodir\\x.ini").c_str()));
  EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
  // A value holding a line break is refused, since it would split into two lines.
  EXPECT_FALSE(WritePrivateProfileStringA("a", "b", "two\r\nlines", file.c_str()));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  // Deleting a section of a missing file reports success without creating the file.
  EXPECT_TRUE(WritePrivateProfileStringA("a", nullptr, nullptr, folder.Windows("absent.ini").c_str()));
  EXPECT_FALSE(folder.Exists("absent.ini"));
}

}  // namespace

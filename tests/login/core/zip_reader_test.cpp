/*
 * Exercises the zip reader's handle API against archives that WriteZip builds in a scratch folder.
 * Each fixture test opens the archive through Open, which also points the reader's base folder at
 * "data", then reads entry records, extracts entries and checks the files that result on the host
 * side. The reader is always given Windows-style paths, while the checks read back through host
 * paths. Every handle is ended with ZipClose, and the error tests check which result code each bad
 * handle, index, name or archive gives.
 */
#include "login/core/zip_reader.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "engine/net/zip_writer.h"
#include "login/core/zip_fixture.h"
#include "platform/win32/kernel/files/files.h"
#include "platform/win32/scratch_folder.h"

namespace {

using qvtest::ExtendedTimestamp;
using qvtest::ScratchFolder;
using qvtest::WriteZip;
using qvtest::ZipItem;

// Joins the two FILETIME halves into one count of 100 ns ticks, so times compare as plain
// integers.
uint64_t Ticks(const FILETIME& time) { return (static_cast<uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime; }
// Converts Unix seconds to FILETIME ticks: 11644473600 is the number of seconds from 1601 to 1970,
// and each second is 10^7 ticks. For example, 0 seconds gives 116444736000000000.
uint64_t UnixTicks(uint64_t seconds) { return (seconds + 11644473600ull) * 10000000ull; }

class ZipReader : public ::testing::Test {
 protected:
  // Uses EXPECT rather than ASSERT, so a failed open returns null and the caller's own ASSERTs
  // stop the test. The base folder is set only on a live handle.
  HZIPREADER Open(const std::vector<ZipItem>& items) {
    EXPECT_TRUE(WriteZip(folder_.Host("a.zip"), items));
    HZIPREADER zip = ZipOpenArchive(folder_.Windows("a.zip").c_str());
    EXPECT_NE(zip, nullptr);
    if (zip) {
      EXPECT_EQ(ZipSetBaseDir(zip, folder_.Windows("data").c_str()), ZR_OK);
    }
    return zip;
  }

  ScratchFolder folder_;
};

// Index -1 asks for the entry count, returned in record.index. The 77 preset shows that the other
// fields are overwritten: the size comes back as 0 and the name as empty.
TEST_F(ZipReader, EntryMinusOneCountsTheEntries) {
  HZIPREADER zip = Open({{"1.txt", "a"}, {"2.txt", "b"}, {"3.txt", "c"}, {"4.txt", "d"}, {"5.txt", "e"}});
  ZipEntryRecord record;
  record.compressedSize = 77;
  ASSERT_EQ(ZipGetEntry(zip, -1, &record), ZR_OK);
  EXPECT_EQ(record.index, 5);
  EXPECT_EQ(record.compressedSize, 0);
  EXPECT_EQ(record.name[0], '\0');
  EXPECT_TRUE(ZipIsReader(zip));
  EXPECT_EQ(ZipClose(zip), ZR_OK);
}

TEST_F(ZipReader, RecordsCarryNameSizesAttributesAndTimes) {
  std::string data(3000, 'z');
  // A stored attribute byte of 0x21 comes back unchanged as the Windows attributes.
  ZipItem dos{"docs\\readme.txt", data, 0x21};  // archive, read-only
  ZipItem unixFolder{"pics/", "", 0x41ED0000u, 3};  // drwxr-xr-x
  ZipItem unixReadOnly{"ro.txt", "r", 0x81240000u, 3};  // -r--r--r--
  // The DOS date sits in the high word: year-1980 from bit 25, month from bit 21, day from bit 16,
  // so 46/1/1 is 1 January 2026. Flag 7 carries three Unix times, which are checked as
  // modification, access and creation in that order.
  ZipItem stamped{"t.txt", "t", 0x20, 10, (46u << 25) | (1u << 21) | (1u << 16),
                  ExtendedTimestamp(7, {1000000000u, 1000000100u, 1000000200u})};
  // Flag 1 carries only the modification time, so the access time keeps its DOS-derived value.
  ZipItem modifiedOnly{"m.txt", "m", 0x20, 0, (46u << 25) | (1u << 21) | (1u << 16), ExtendedTimestamp(1, {1234567890u})};
  HZIPREADER zip = Open({dos, unixFolder, unixReadOnly, stamped, modifiedOnly});

  ZipEntryRecord record;
  ASSERT_EQ(ZipGetEntry(zip, 0, &record), ZR_OK);
  EXPECT_EQ(record.index, 0);
  EXPECT_STREQ(record.name, "docs\\readme.txt");
  EXPECT_EQ(record.attributes, 0x21);
  EXPECT_EQ(record.uncompressedSize, 3000);
  EXPECT_LT(record.compressedSize, 3000);
  // Without an extended timestamp, the access time is copied from the modification time, which
  // comes from the DOS date.
  EXPECT_EQ(Ticks(record.modificationTime), Ticks(record.accessTime));
  EXPECT_NE(Ticks(record.modificationTime), 0u);

  ASSERT_EQ(ZipGetEntry(zip, 1, &record), ZR_OK);
  EXPECT_EQ(record.attributes, FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_ARCHIVE);
  ASSERT_EQ(ZipGetEntry(zip, 2, &record), ZR_OK);
  EXPECT_EQ(record.attributes, FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_ARCHIVE);

  ASSERT_EQ(ZipGetEntry(zip, 3, &record), ZR_OK);
  EXPECT_EQ(Ticks(record.modificationTime), UnixTicks(1000000000u));
  EXPECT_EQ(Ticks(record.accessTime), UnixTicks(1000000100u));
  EXPECT_EQ(Ticks(record.creationTime), UnixTicks(1000000200u));
  ASSERT_EQ(ZipGetEntry(zip, 4, &record), ZR_OK);
  EXPECT_EQ(Ticks(record.modificationTime), UnixTicks(1234567890u));
  EXPECT_NE(Ticks(record.accessTime), UnixTicks(1234567890u)) << "only the flagged time is replaced";

  // Backwards: the reader rewinds; the same index again comes from the cache.
  ASSERT_EQ(ZipGetEntry(zip, 0, &record), ZR_OK);
  EXPECT_STREQ(record.name, "docs\\readme.txt");
  ASSERT_EQ(ZipGetEntry(zip, 0, &record), ZR_OK);
  EXPECT_STREQ(record.name, "docs\\readme.txt");
  ZipClose(zip);
}

TEST_F(ZipReader, ExtractsBelowTheBaseFolderReportingProgressAndSettingTheTime) {
  std::string big;
  // Builds 40000 bytes of a repeating 26-letter pattern, enough to need several write blocks and
  // small enough once compressed.
  for (int i = 0; i < 40000; ++i) big += static_cast<char>('a' + (i * 7) % 26);
  HZIPREADER zip = Open({{"sub\\big.bin", big}, {"empty/", ""}, {"small.txt", "hello"}});
  ZipEntryRecord record;
  ASSERT_EQ(ZipGetEntry(zip, 0, &record), ZR_OK);
  std::vector<std::pair<DWORD, DWORD>> progress;
  ASSERT_EQ(ZipExtractEntry(zip, 0, record.name, [&](DWORD done, DWORD total) { progress.push_back({done, total}); }),
            ZR_OK);
  EXPECT_EQ(folder_.Read("data/sub/big.bin"), big);
  ASSERT_FALSE(progress.empty());
  // The last progress call reports done equal to total, here 40000 of 40000.
  EXPECT_EQ(progress.back(), std::make_pair(DWORD{40000}, DWORD{40000}));
  for (size_t i = 1; i < progress.size(); ++i) EXPECT_GT(progress[i].first, progress[i - 1].first);
  // Blocks of at most 16384 bytes mean 40000 bytes take at least three progress calls, each larger
  // than the one before.
  EXPECT_LE(progress.front().first, 16384u) << "written in blocks of 16384 bytes";

  ASSERT_EQ(ZipGetEntry(zip, 1, &record), ZR_OK);
  // A name ending in a slash creates a folder instead of a file.
  ASSERT_EQ(ZipExtractEntry(zip, 1, record.name), ZR_OK);
  struct stat info;
  ASSERT_EQ(stat(folder_.Host("data/empty").c_str(), &info), 0);
  EXPECT_TRUE(S_ISDIR(info.st_mode));
  // Extraction without a look-up first works too.
  ASSERT_EQ(ZipExtractEntry(zip, 2, "small.txt"), ZR_OK);
  EXPECT_EQ(folder_.Read("data/small.txt"), "hello");
  ASSERT_EQ(stat(folder_.Host("data/small.txt").c_str(), &info), 0);
  ASSERT_EQ(ZipGetEntry(zip, 2, &record), ZR_OK);
  // Turns the record's ticks back into Unix seconds, the inverse of UnixTicks, so the file's mtime
  // must equal the entry's time.
  EXPECT_EQ(static_cast<uint64_t>(info.st_mtim.tv_sec), Ticks(record.modificationTime) / 10000000ull - 11644473600ull);
  ZipClose(zip);
}

TEST_F(ZipReader, HostileNamesAreRefusedAndWriteNothingOutsideTheBaseFolder) {
  // Each name uses a parent step, a drive, a rooted path, a colon, a trailing "..", or a control
  // character. Every one must give ZR_NOFILE.
  const char* hostile[] = {
      "..\\Login.exe", "../Login.exe",    "a/../../escaped.txt", "folder\\..\\inside.txt", "C:\\drive.txt",
      "C:drive2.txt",  "\\rooted.txt",    "/rooted2.txt",        "x:y.txt",                "...\\dots.txt",
      "sub/..",        "tab\tname.txt",
  };
  std::vector<ZipItem> items;
  for (const char* name : hostile) items.push_back({name, "attack"});
  HZIPREADER zip = Open(items);
  for (int i = 0; i < static_cast<int>(items.size()); ++i) {
    ZipEntryRecord record;
    ASSERT_EQ(ZipGetEntry(zip, i, &record), ZR_OK) << hostile[i];
    // Refused whether given its cleaned name or its stored one.
    EXPECT_EQ(ZipExtractEntry(zip, i, record.name), ZR_NOFILE) << hostile[i];
    // ZipLastResult repeats the code of the call just made.
    EXPECT_EQ(ZipLastResult(), ZR_NOFILE);
    EXPECT_EQ(ZipExtractEntry(zip, i, hostile[i]), ZR_NOFILE) << hostile[i];
  }
  // A safe entry refuses a hostile target name as well.
  ZipClose(zip);
  zip = Open({{"good.txt", "fine"}});
  EXPECT_EQ(ZipExtractEntry(zip, 0, "..\\good.txt"), ZR_NOFILE);
  EXPECT_EQ(ZipExtractEntry(zip, 0, "good.txt"), ZR_OK);
  ZipClose(zip);

  // Checks that nothing was written at the scratch root or beside data.
  for (const char* name : {"Login.exe", "escaped.txt", "inside.txt", "drive.txt", "drive2.txt", "rooted.txt",
                           "rooted2.txt", "dots.txt", "data/inside.txt", "data/drive.txt", "good.txt"}) {
    EXPECT_FALSE(folder_.Exists(name)) << name;
  }
  EXPECT_FALSE(folder_.Exists("/rooted2.txt"));
  EXPECT_EQ(folder_.Read("data/good.txt"), "fine");
}

// Nothing is written through a symbolic link: not through one on the way in the folder (a
// "gameinfo" folder that is a link to a folder outside), not through one at the file's own place,
// and no entry the archive stores as a link. Each such entry is refused and logged; the others
// still come out.
TEST_F(ZipReader, NothingIsWrittenThroughASymbolicLink) {
  std::filesystem::create_directories(folder_.Host("data"));
  std::filesystem::create_directories(folder_.Host("outside"));
  // data/gameinfo is a directory link to a sibling folder, so writing gameinfo/1.html would land
  // in outside.
  std::filesystem::create_directory_symlink(folder_.Host("outside"), folder_.Host("data/gameinfo"));
  folder_.Write("outside/target.txt", "kept");
  std::filesystem::create_symlink(folder_.Host("outside/target.txt"), folder_.Host("data/linked.txt"));
  HZIPREADER zip = Open({{"gameinfo/1.html", "planted"},
                         {"linked.txt", "planted"},
                         {"stored-link", "../outside/x", 0120777u << 16, 3},
                         {"plain.txt", "fine"}});
  const char* refused[] = {"gameinfo/1.html", "linked.txt", "stored-link"};
  for (int i = 0; i < 3; ++i) {
    ZipEntryRecord record;
    ASSERT_EQ(ZipGetEntry(zip, i, &record), ZR_OK) << refused[i];
    EXPECT_EQ(ZipExtractEntry(zip, i, record.name), ZR_NOFILE) << refused[i];
  }
  ZipEntryRecord record;
  ASSERT_EQ(ZipGetEntry(zip, 3, &record), ZR_OK);
  EXPECT_EQ(ZipExtractEntry(zip, 3, record.name), ZR_OK);
  ZipClose(zip);
  EXPECT_FALSE(folder_.Exists("outside/1.html"));
  EXPECT_EQ(folder_.Read("outside/target.txt"), "kept");
  // symlink_status also sees a link whose target is missing, which exists() would report as
  // absent.
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(folder_.Host("data/stored-link"))));
  EXPECT_EQ(folder_.Read("data/plain.txt"), "fine");
}

TEST(ZipEntryName, DisplayNameDropsDrivesSlashesAndParentPrefixes) {
  struct Case {
    const char* stored;
    const char* shown;
  } cases[] = {
      {"folder\\..\\file.txt", "file.txt"}, {"C:\\dir\\f.txt", "dir\\f.txt"}, {"/x/y", "x/y"},
      {"a/../b/..\\c", "c"},                {"D:/../e", "../e"},                   {"plain\\name", "plain\\name"},
      {"..\\up", "..\\up"},
  };
  for (const Case& c : cases) {
    char out[MAX_PATH];
    detail::CleanZipEntryName(c.stored, out, sizeof out);
    EXPECT_STREQ(out, c.shown) << c.stored;
  }
}

TEST_F(ZipReader, DamagedDataIsRemovedAgain) {
  qvtest::ZipWriter writer;
  // The entry's stored checksum does not match its data, as the test name says.
  writer.Add("bad.txt", "checksum does not match", false, true);
  folder_.Write("bad.zip", writer.Bytes());
  HZIPREADER zip = ZipOpenArchive(folder_.Windows("bad.zip").c_str());
  ASSERT_NE(zip, nullptr);
  ZipSetBaseDir(zip, folder_.Windows("data").c_str());
  // Extraction fails with ZR_FLATE, and the partly written file must be deleted.
  EXPECT_EQ(ZipExtractEntry(zip, 0, "bad.txt"), ZR_FLATE);
  EXPECT_FALSE(folder_.Exists("data/bad.txt"));
  ZipClose(zip);
}

TEST_F(ZipReader, BadHandlesIndexesAndArchivesGiveTheirCodes) {
  // A missing archive gives ZR_READ. A file that is not an archive also returns null, though its
  // code is not checked here.
  EXPECT_EQ(ZipOpenArchive(folder_.Windows("missing.zip").c_str()), nullptr);
  EXPECT_EQ(ZipLastResult(), ZR_READ);
  folder_.Write("junk.zip", "this is no archive");
  EXPECT_EQ(ZipOpenArchive(folder_.Windows("junk.zip").c_str()), nullptr);

  ZipEntryRecord record;
  EXPECT_EQ(ZipGetEntry(nullptr, 0, &record), ZR_ARGS);
  EXPECT_FALSE(ZipIsReader(nullptr));
  // A handle record whose first field is 2 is of another kind. It gives ZR_NOTINITED, whereas a
  // null handle gives ZR_ARGS.
  ZipHandleRecord other{2, nullptr};  // a handle of another kind
  EXPECT_FALSE(ZipIsReader(&other));
  EXPECT_EQ(ZipGetEntry(&other, 0, &record), ZR_NOTINITED);
  EXPECT_EQ(ZipClose(&other), ZR_NOTINITED);

  HZIPREADER zip = Open({{"1.txt", "a"}, {"2.txt", "b"}});
  // Valid entry indexes run from 0 to count-1; ZipGetEntry also accepts -1, while ZipExtractEntry
  // rejects it.
  EXPECT_EQ(ZipGetEntry(zip, 2, &record), ZR_ARGS);
  EXPECT_EQ(ZipGetEntry(zip, -2, &record), ZR_ARGS);
  EXPECT_EQ(ZipExtractEntry(zip, -1, "x"), ZR_ARGS);
  EXPECT_EQ(ZipExtractEntry(zip, 0, nullptr), ZR_ARGS);
  // A 300-character base folder is longer than MAX_PATH and is refused with ZR_ARGS.
  EXPECT_EQ(ZipSetBaseDir(zip, std::string(300, 'd').c_str()), ZR_ARGS);
  ZipClose(zip);
}

}  // namespace

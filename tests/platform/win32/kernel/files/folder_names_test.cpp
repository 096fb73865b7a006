/*
 * Tests the shared FolderNames lookup, which finds the name in a host folder that matches a given
 * name without regard to case. Folder times are set an hour back so a listing can be kept. Files
 * are then added or removed, or times pinned to the current tick, to check that a kept listing
 * still follows the folder. Other tests check that byte order picks among several variants, and
 * that more folders than kMostFolders still resolve. The last test goes through qvwin::HostPath,
 * so kept listings are also checked on the Windows path route.
 */
#include "platform/win32/kernel/files/folder_names.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <string>

#include "platform/win32/kernel/files/paths.h"
#include "platform/win32/scratch_folder.h"

namespace {

using qvtest::ScratchFolder;
using qvwin::detail::FolderNames;

// Sets a folder's modification time, as the file system would have left it at that time.
void SetChanged(const std::string& folder, const timespec& when) {
  // Sets both the access and modification times to the same value, resolving relative paths
  // against the current directory. The ASSERT returns from this helper only, so callers keep
  // running after a failure.
  const timespec times[2] = {when, when};
  ASSERT_EQ(utimensat(AT_FDCWD, folder.c_str(), times, 0), 0);
}

// Current wall-clock time less 3600 seconds, with the nanoseconds kept.
timespec HourAgo() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  now.tv_sec -= 3600;
  return now;
}

std::string Variant(const std::string& folder, const std::string& name) {
  std::string match;
  return FolderNames::Shared().FindCaseVariant(folder, name, &match) ? match : std::string("<none>");
}

TEST(FolderNames, AKeptListingFollowsTheFolderWhenItChanges) {
  ScratchFolder folder;
  folder.Write("pictures/Frame1.png", "1");
  const std::string pictures = folder.Host("pictures");
  SetChanged(pictures, HourAgo());  // long settled: its listing is kept
  EXPECT_EQ(Variant(pictures, "FRAME1.PNG"), "Frame1.png");
  EXPECT_EQ(Variant(pictures, "frame2.png"), "<none>");

  // Writing the file moves the folder's time off the hour-old value, and the lookup must see the
  // new name.
  folder.Write("pictures/Frame2.png", "2");
  EXPECT_EQ(Variant(pictures, "frame2.png"), "Frame2.png");
  // A removal must likewise drop the name from the answer.
  ASSERT_EQ(std::remove(folder.Host("pictures/Frame1.png").c_str()), 0);
  EXPECT_EQ(Variant(pictures, "frame1.png"), "<none>");
}

TEST(FolderNames, AFolderChangedWithinTheClocksTickIsListedAgain) {
  ScratchFolder folder;
  folder.Write("data/Old.ini", "x");
  const std::string data = folder.Host("data");
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  // Pinning the time to now puts the folder inside the current clock tick.
  SetChanged(data, now);
  EXPECT_EQ(Variant(data, "NEW.INI"), "<none>");
  // A change in the same tick leaves the folder's time as it was.
  folder.Write("data/New.ini", "y");
  // Putting the same time back means the folder's time alone cannot show that New.ini appeared,
  // yet the lookup must still find it.
  SetChanged(data, now);
  EXPECT_EQ(Variant(data, "new.ini"), "New.ini");
}

TEST(FolderNames, TheFirstVariantInByteOrderWinsFromAKeptListing) {
  ScratchFolder folder;
  folder.Write("set/abc", "lower");
  folder.Write("set/ABC", "upper");
  folder.Write("set/Abc", "mixed");
  SetChanged(folder.Host("set"), HourAgo());
  // The first pass may build the listing and the second reads the kept one. Both must give "ABC",
  // since uppercase letters have lower byte values than lowercase.
  for (int pass = 0; pass < 2; ++pass) EXPECT_EQ(Variant(folder.Host("set"), "aBC"), "ABC") << pass;
}

TEST(FolderNames, LookupsStayRightPastTheNumberOfKeptFolders) {
  ScratchFolder folder;
  // Eight more folders than can be kept, so some listings must be dropped and built again.
  const size_t count = FolderNames::kMostFolders + 8;
  for (size_t n = 0; n < count; ++n) {
    folder.Write("f" + std::to_string(n) + "/Name" + std::to_string(n), "x");
    SetChanged(folder.Host("f" + std::to_string(n)), HourAgo());
  }
  // The second pass repeats the walk, reaching folders whose listings may have been dropped.
  for (int pass = 0; pass < 2; ++pass) {
    for (size_t n = 0; n < count; ++n) {
      const std::string name = "Name" + std::to_string(n);
      ASSERT_EQ(Variant(folder.Host("f" + std::to_string(n)), "name" + std::to_string(n)), name) << pass;
    }
  }
}

TEST(FolderNames, WindowsPathsInAnotherCaseFindFilesAddedToASettledFolder) {
  ScratchFolder folder;
  folder.Write("QV/tool/1/1.png", "1");
  // Every folder on the path is settled. The second lookup asks for "2.png" while the disk holds
  // "2.PNG", so it only succeeds if the last folder is listed afresh.
  for (const char* settled : {"QV", "QV/tool", "QV/tool/1"}) SetChanged(folder.Host(settled), HourAgo());
  EXPECT_EQ(qvwin::HostPath(folder.Windows("qv\\TOOL\\1\\1.png").c_str()), folder.Host("QV/tool/1/1.png"));
  folder.Write("QV/tool/1/2.PNG", "2");
  EXPECT_EQ(qvwin::HostPath(folder.Windows("qv\\tool\\1\\2.png").c_str()), folder.Host("QV/tool/1/2.PNG"));
}

}  // namespace

/*
 * Tests where update_files puts each manifest item and how a finished download is installed.
 * DownloadPlace turns the install folder, server path and item into a local file and a download
 * address. ComparedPath gives the file whose digest is checked. InstallDownload moves the
 * downloaded temporary file over the target only when its MD5 equals the manifest digest.
 */
#include "login/update/update_files.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/net/md5_64.h"
#include "platform/win32/kernel/files/paths.h"

namespace {

namespace fs = std::filesystem;

// Only name and folder are set; every other field stays zero from the value-initialization.
tagItemInfo Item(const char* name, const char* folder) {
  tagItemInfo item{};
  std::snprintf(item.szName, sizeof item.szName, "%s", name);
  std::snprintf(item.szFolder, sizeof item.szFolder, "%s", folder);
  return item;
}

TEST(UpdateFiles, PlacesEachItemWhereLoginKeepsIt) {
  struct Case {
    const char* name;
    const char* folder;
    const char* local;
    const char* address;
    const char* compared;
  };
  // Folder "0" means the install folder itself. LOGIN.EXE downloads to Login1.exe but is compared
  // as LOGIN.EXE. pages.zip downloads under its own name but is compared against
  // data\gameinfo.zip.
  const Case cases[] = {
      {"Parlor.exe", "0", "C:\\qv\\Parlor.exe", "http://h/f/Parlor.exe", "C:\\qv\\Parlor.exe"},
      {"LOGIN.EXE", "0", "C:\\qv\\Login1.exe", "http://h/f/LOGIN.EXE", "C:\\qv\\LOGIN.EXE"},
      {"hall.aud", "data", "C:\\qv\\data\\hall.aud", "http://h/f/data/hall.aud", "C:\\qv\\data\\hall.aud"},
      {"pages.zip", "data", "C:\\qv\\data\\pages.zip", "http://h/f/data/pages.zip", "C:\\qv\\data\\gameinfo.zip"},
  };
  for (const Case& c : cases) {
    std::string local, address;
    const tagItemInfo item = Item(c.name, c.folder);
    update_files::DownloadPlace("C:\\qv", "http://h/f/", item, &local, &address);
    EXPECT_EQ(local, c.local) << c.name;
    EXPECT_EQ(address, c.address) << c.name;
    EXPECT_EQ(update_files::ComparedPath("C:\\qv", item), c.compared) << c.name;
  }
  // An item named with an extension, here ".HDD", moves to the data folder; a name without an
  // extension does not.
  EXPECT_TRUE(update_files::MovesToDataFolder(Item("x.HDD", "0")));
  EXPECT_FALSE(update_files::MovesToDataFolder(Item("noextension", "0")));
}

TEST(UpdateFiles, PutsADownloadInPlaceOnlyWhenItsDigestIsTheManifests) {
  // The process id keeps concurrent runs in separate folders.
  const fs::path folder = fs::temp_directory_path() / ("qv-install-" + std::to_string(getpid()));
  fs::create_directories(folder);
  std::string windows;
  // The update functions take Windows-form paths, so the host folder is converted first.
  ASSERT_TRUE(qvwin::detail::WindowsPathOf(folder.string(), &windows));
  const std::string target = windows + "\\Parlor.exe", temporary = update_files::TemporaryPath(target);
  std::ofstream(folder / "Parlor.exe") << "old";
  MD5_64 digest(std::string("new content"));
  const std::string expected = digest.toString();

  // Before any temporary file exists the result is kMissing.
  EXPECT_EQ(update_files::InstallDownload(temporary, target, expected.c_str()), update_files::Install::kMissing);
  std::ofstream(folder / "Parlor.exe.dl") << "an error page";
  // A digest mismatch deletes the download and leaves the old target content "old" untouched.
  EXPECT_EQ(update_files::InstallDownload(temporary, target, expected.c_str()), update_files::Install::kWrongDigest);
  EXPECT_FALSE(fs::exists(folder / "Parlor.exe.dl"));
  std::ifstream kept(folder / "Parlor.exe");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "old");

  std::ofstream(folder / "Parlor.exe.dl") << "new content";
  // On a match the target is replaced and the temporary file is gone.
  EXPECT_EQ(update_files::InstallDownload(temporary, target, expected.c_str()), update_files::Install::kDone);
  std::ifstream replaced(folder / "Parlor.exe");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(replaced), {}), "new content");
  EXPECT_FALSE(fs::exists(folder / "Parlor.exe.dl"));
  fs::remove_all(folder);
}

}  // namespace

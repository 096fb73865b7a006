// Which names at the top of the install folder are the suite's: its programs, settings and
// folders, and what its programs leave there while they run (crash dumps by their own name form,
// Login's kept manifest); nothing that only looks like them.
#include "remover/installed_files.h"

#include <gtest/gtest.h>

namespace {

TEST(InstalledFiles, TheSuitesNamesAndWhatItsProgramsLeaveAreItsOwn) {
  for (const char* name : {"Login.exe", "parlor.exe", "config.ini", "data", "Hall.xml", "hall.XML",
                           "dt2026-01-02-03-04-05.dmp", "bs2011-03-07-09-05-02.dmp", "DT2026-01-02-03-04-05.DMP"}) {
    EXPECT_TRUE(remover::IsInstalledName(name)) << name;
  }
}

TEST(InstalledFiles, NamesThatOnlyLookLikeTheSuitesStay) {
  for (const char* name : {"my notes.txt", "dt.dmp", "dtreport.dmp", "dt2026-01-02-03-04-05.dmp.txt",
                           "dt2026-01-02-03-04.dmp", "dt2026-01-02-03-04-055.dmp", "xx2026-01-02-03-04-05.dmp",
                           "dt2026-01-02-03-04-0x.dmp", "dt2026_01-02-03-04-05.dmp", "bs2026-01-02-03-04-05.dmpx",
                           "Hall.xml.bak", "Hall", ""}) {
    EXPECT_FALSE(remover::IsInstalledName(name)) << name;
  }
}

}  // namespace

// Memory-backed file mappings: names, sizes, lifetime, views, and what a second process sees.
#include "platform/win32/kernel/files/file_mapping.h"

#include <dirent.h>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "platform/win32/kernel/handles.h"
#include "tests/platform/win32/child_process.h"

namespace {

// Joins the suite and test names with a dot, so each test uses its own section name; RunChild
// passes the same name to the child process.
std::string TestName() {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  return std::string(info->test_suite_name()) + "." + info->name();
}

HANDLE Create(const std::string& name, DWORD size, DWORD protect = PAGE_READWRITE) {
  // INVALID_HANDLE_VALUE as the file asks for a memory-backed section; the size goes in the low
  // half with the high half 0.
  return CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, protect, 0, size, name.c_str());
}

TEST(FileMapping, NewSectionStartsZeroedAndReportsSuccess) {
  // Preset to ERROR_ALREADY_EXISTS, so the check below passes only if creating a new section sets
  // ERROR_SUCCESS itself.
  SetLastError(ERROR_ALREADY_EXISTS);
  HANDLE section = Create(TestName(), 153600);
  ASSERT_NE(section, nullptr);
  EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
  // Size 0 maps the whole section, all 153600 bytes.
  auto* view = static_cast<unsigned char*>(MapViewOfFile(section, FILE_MAP_ALL_ACCESS, 0, 0, 0));
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view[0], 0);
  EXPECT_EQ(view[153599], 0);
  view[153599] = 0x5A;  // the whole section is usable
  EXPECT_TRUE(UnmapViewOfFile(view));
  EXPECT_TRUE(CloseHandle(section));
}

// The channel's order: the smaller side created it first, the larger side gets it as it is.
TEST(FileMapping, CreatingAnExistingSectionKeepsItsSizeAndSaysSo) {
  // The first side creates 2046 bytes and writes a string that the second side must then see.
  HANDLE small = Create(TestName(), 2046);
  ASSERT_NE(small, nullptr);
  auto* writer = static_cast<char*>(MapViewOfFile(small, FILE_MAP_ALL_ACCESS, 0, 0, 2046));
  ASSERT_NE(writer, nullptr);
  std::strcpy(writer, "from the first side");

  // Same name with a larger size returns the existing section unchanged and reports
  // ERROR_ALREADY_EXISTS.
  HANDLE large = Create(TestName(), 153600);
  ASSERT_NE(large, nullptr);
  EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
  EXPECT_EQ(MapViewOfFile(large, FILE_MAP_ALL_ACCESS, 0, 0, 153600), nullptr) << "larger than the section";
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
  // One byte past the 2046-byte section already fails, though the view's page would hold it: the
  // limit is the section's size, not a page.
  EXPECT_EQ(MapViewOfFile(large, FILE_MAP_ALL_ACCESS, 0, 0, 2047), nullptr);
  // Size 0 maps exactly what exists, so the larger side gets the first side's 2046 bytes.
  auto* whole = static_cast<char*>(MapViewOfFile(large, FILE_MAP_ALL_ACCESS, 0, 0, 0));
  ASSERT_NE(whole, nullptr);
  EXPECT_STREQ(whole, "from the first side");
  whole[0] = 'F';
  EXPECT_EQ(writer[0], 'F') << "both views show the same memory";

  EXPECT_TRUE(UnmapViewOfFile(whole));
  EXPECT_TRUE(UnmapViewOfFile(writer));
  CloseHandle(large);
  CloseHandle(small);
}

TEST(FileMapping, OpenFindsOnlyLiveSectionsOfThatExactName) {
  // Before any creation the name is unknown: null and ERROR_FILE_NOT_FOUND.
  EXPECT_EQ(OpenFileMappingA(FILE_MAP_ALL_ACCESS, FALSE, TestName().c_str()), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
  HANDLE section = Create(TestName(), 4096);
  ASSERT_NE(section, nullptr);
  HANDLE opened = OpenFileMappingA(FILE_MAP_ALL_ACCESS, FALSE, TestName().c_str());
  EXPECT_NE(opened, nullptr);
  std::string other = TestName();
  // Lowercasing the first letter turns "FileMapping." into "fileMapping.", which must not match.
  other[0] = static_cast<char>(tolower(other[0]));
  EXPECT_EQ(OpenFileMappingA(FILE_MAP_ALL_ACCESS, FALSE, other.c_str()), nullptr) << "names are case-sensitive";
  HANDLE local = OpenFileMappingA(FILE_MAP_READ, FALSE, ("Local\\" + TestName()).c_str());
  EXPECT_NE(local, nullptr);
  CloseHandle(local);
  CloseHandle(opened);
  CloseHandle(section);
  EXPECT_EQ(OpenFileMappingA(FILE_MAP_ALL_ACCESS, FALSE, TestName().c_str()), nullptr) << "the last close removes it";
  EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
}

TEST(FileMapping, AViewKeepsTheSectionAfterItsHandleCloses) {
  HANDLE section = Create(TestName(), 100);
  auto* view = static_cast<char*>(MapViewOfFile(section, FILE_MAP_WRITE, 0, 0, 0));
  ASSERT_NE(view, nullptr);
  view[99] = 'z';
  // Closing the only handle while the view is mapped must keep the section and its name alive.
  CloseHandle(section);
  HANDLE again = OpenFileMappingA(FILE_MAP_READ, FALSE, TestName().c_str());
  ASSERT_NE(again, nullptr);
  auto* reader = static_cast<const char*>(MapViewOfFile(again, FILE_MAP_READ, 0, 0, 100));
  ASSERT_NE(reader, nullptr);
  EXPECT_EQ(reader[99], 'z');
  UnmapViewOfFile(reader);
  CloseHandle(again);
  UnmapViewOfFile(view);
  // Once the last view is unmapped as well, the section is gone.
  EXPECT_EQ(OpenFileMappingA(FILE_MAP_READ, FALSE, TestName().c_str()), nullptr);
}

TEST(FileMapping, ViewsStartOnTheAllocationGranularity) {
  // 0x30000 is three steps of 0x10000, so views may start at 0, 0x10000 and 0x20000.
  HANDLE section = Create(TestName(), 0x30000);
  auto* first = static_cast<char*>(MapViewOfFile(section, FILE_MAP_ALL_ACCESS, 0, 0, 0));
  // A view at offset 0x10000 sees the same bytes as the whole view from that point on: second[5]
  // is first[0x10005].
  auto* second = static_cast<char*>(MapViewOfFile(section, FILE_MAP_ALL_ACCESS, 0, 0x10000, 0x10000));
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  second[5] = 'q';
  EXPECT_EQ(first[0x10005], 'q');
  // 0x1000 is a page but not a multiple of 0x10000, so the offset is refused with
  // ERROR_MAPPED_ALIGNMENT.
  EXPECT_EQ(MapViewOfFile(section, FILE_MAP_ALL_ACCESS, 0, 0x1000, 0), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_MAPPED_ALIGNMENT);
  // An offset equal to the size leaves nothing to map and fails with ERROR_ACCESS_DENIED, not the
  // alignment error.
  EXPECT_EQ(MapViewOfFile(section, FILE_MAP_ALL_ACCESS, 0, 0x30000, 0), nullptr) << "an offset past the end";
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
  UnmapViewOfFile(second);
  UnmapViewOfFile(first);
  CloseHandle(section);
}

TEST(FileMapping, BadArgumentsFailWithWindowsErrors) {
  struct Case {
    HANDLE file;
    DWORD protect;
    DWORD sizeLow;
    DWORD error;
  } cases[] = {
      {nullptr, PAGE_READWRITE, 10, ERROR_INVALID_HANDLE},
      {INVALID_HANDLE_VALUE, PAGE_READWRITE, 0, ERROR_INVALID_PARAMETER},
      {INVALID_HANDLE_VALUE, PAGE_NOACCESS, 10, ERROR_INVALID_PARAMETER},
      {INVALID_HANDLE_VALUE, 0, 10, ERROR_INVALID_PARAMETER},
  };
  // A null file handle is refused as invalid, unlike INVALID_HANDLE_VALUE. A memory-backed section
  // needs a nonzero size. PAGE_NOACCESS and a protection of 0 are both refused.
  for (const Case& c : cases) {
    EXPECT_EQ(CreateFileMappingA(c.file, nullptr, c.protect, 0, c.sizeLow, TestName().c_str()), nullptr);
    EXPECT_EQ(GetLastError(), c.error) << c.protect << " " << c.sizeLow;
  }
  // A high size word of 1 asks for 4 GiB, refused with ERROR_NOT_ENOUGH_MEMORY.
  EXPECT_EQ(CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 1, 0, TestName().c_str()), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_NOT_ENOUGH_MEMORY);
  EXPECT_EQ(OpenFileMappingA(FILE_MAP_READ, FALSE, nullptr), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  // A value that was never a handle is refused.
  EXPECT_EQ(MapViewOfFile(reinterpret_cast<HANDLE>(0x1234), FILE_MAP_READ, 0, 0, 0), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
  int local = 0;
  // An address at which no view starts is refused with ERROR_INVALID_ADDRESS.
  EXPECT_FALSE(UnmapViewOfFile(&local));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_ADDRESS);
}

TEST(FileMapping, ReadOnlySectionsRefuseWritableViews) {
  HANDLE section = Create(TestName(), 64, PAGE_READONLY);
  ASSERT_NE(section, nullptr);
  // A read-only section refuses a writable view and an open for all access, each with
  // ERROR_ACCESS_DENIED, yet still gives a read view.
  EXPECT_EQ(MapViewOfFile(section, FILE_MAP_WRITE, 0, 0, 0), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
  EXPECT_EQ(OpenFileMappingA(FILE_MAP_ALL_ACCESS, FALSE, TestName().c_str()), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
  void* view = MapViewOfFile(section, FILE_MAP_READ, 0, 0, 0);
  EXPECT_NE(view, nullptr);
  UnmapViewOfFile(view);
  CloseHandle(section);
}

TEST(FileMapping, QueryTellsHowFarAViewMayBeRead) {
  HANDLE section = Create(TestName(), 2046);
  auto* view = static_cast<char*>(MapViewOfFile(section, FILE_MAP_ALL_ACCESS, 0, 0, 0));
  ASSERT_NE(view, nullptr);
  const SIZE_T page = 4096;
  MEMORY_BASIC_INFORMATION info{};
  ASSERT_EQ(VirtualQuery(view, &info, sizeof info), sizeof info);
  // The region starts at the view itself, and its 2046 bytes are rounded up to one whole 4096-byte
  // page.
  EXPECT_EQ(info.AllocationBase, view);
  EXPECT_EQ(info.BaseAddress, view);
  EXPECT_EQ(info.RegionSize, page) << "a view's region ends on a page boundary";
  EXPECT_EQ(info.Protect, PAGE_READWRITE);
  EXPECT_EQ(info.Type, MEM_MAPPED);
  EXPECT_EQ(view[page - 1], 0) << "and all of it can be read";
  // An address inside the page still reports the page from the view's start, 4096 bytes.
  ASSERT_EQ(VirtualQuery(view + 100, &info, sizeof info), sizeof info);
  EXPECT_EQ(info.RegionSize, page);
  // The byte just past the page belongs to no view, so the query returns 0.
  EXPECT_EQ(VirtualQuery(view + page, &info, sizeof info), 0u);
  // A buffer one byte short of MEMORY_BASIC_INFORMATION is refused with ERROR_INVALID_PARAMETER.
  EXPECT_EQ(VirtualQuery(view, &info, sizeof info - 1), 0u);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  UnmapViewOfFile(view);
  // After unmapping, the address is no longer reported.
  EXPECT_EQ(VirtualQuery(view, &info, sizeof info), 0u);
  CloseHandle(section);
}

TEST(FileMapping, UnnamedSectionsAreSeparate) {
  // Without a name each create makes its own section: writing one view leaves the other zero.
  HANDLE a = CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 16, nullptr);
  HANDLE b = CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 16, nullptr);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  auto* viewA = static_cast<char*>(MapViewOfFile(a, FILE_MAP_ALL_ACCESS, 0, 0, 0));
  auto* viewB = static_cast<char*>(MapViewOfFile(b, FILE_MAP_ALL_ACCESS, 0, 0, 0));
  viewA[0] = 'a';
  EXPECT_EQ(viewB[0], 0);
  UnmapViewOfFile(viewA);
  UnmapViewOfFile(viewB);
  CloseHandle(a);
  CloseHandle(b);
}

// The second process: opens the section the first one made, checks its contents and answers,
// or makes one and dies holding it.
TEST(FileMappingChild, PlaysTheOtherProcess) {
  // The role and name arrive through the environment; without a role the test is skipped, so an
  // ordinary run does nothing here.
  const std::string role = qvtest::ChildRole("QV_MAPPING_ROLE");
  if (role.empty()) GTEST_SKIP() << "runs only as the second process of FileMapping tests";
  const std::string name = qvtest::ChildRole("QV_MAPPING_NAME");
  // absent: opening the name must fail with ERROR_FILE_NOT_FOUND.
  if (role == "absent") {
    EXPECT_EQ(OpenFileMappingA(FILE_MAP_ALL_ACCESS, FALSE, name.c_str()), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    // The exit code carries the result to the parent: kChildPassed only when no check failed.
    exit(HasFailure() ? 1 : qvtest::kChildPassed);
  }
  if (role == "answer") {
    // answer: the parent wrote "question"; the child checks it and overwrites it with "answer" for
    // the parent to see.
    HANDLE section = OpenFileMappingA(FILE_MAP_ALL_ACCESS, FALSE, name.c_str());
    ASSERT_NE(section, nullptr);
    auto* view = static_cast<char*>(MapViewOfFile(section, FILE_MAP_ALL_ACCESS, 0, 0, 0));
    ASSERT_NE(view, nullptr);
    EXPECT_STREQ(view, "question");
    std::strcpy(view, "answer");
    UnmapViewOfFile(view);
    CloseHandle(section);
    exit(HasFailure() ? 1 : qvtest::kChildPassed);
  }
  // hold and crash both create a 2046-byte section and write to it, then exit while still holding
  // the handle and view.
  HANDLE section = Create(name, 2046);
  ASSERT_NE(section, nullptr);
  auto* view = static_cast<char*>(MapViewOfFile(section, FILE_MAP_ALL_ACCESS, 0, 0, 0));
  ASSERT_NE(view, nullptr);
  std::strcpy(view, "left behind");
  if (role == "hold") exit(HasFailure() ? 1 : qvtest::kChildPassed);  // exits holding handle and view
  _exit(HasFailure() ? 1 : qvtest::kChildPassed);  // no close, no exit handlers: a crash
}

// Whether the system still keeps a shared-memory object for the name.
bool SystemKeeps(const std::string& name) {
  // An entry matches when it ends with a dash and the name and is longer than that suffix, so
  // something comes before the dash.
  const std::string suffix = "-" + name;
  bool found = false;
  if (DIR* dir = opendir("/dev/shm")) {
    while (dirent* entry = readdir(dir)) {
      const std::string file = entry->d_name;
      // Every entry is read, and found stays true once any entry has matched; a /dev/shm that
      // cannot be opened gives false.
      found = found || (file.size() > suffix.size() && file.compare(file.size() - suffix.size(), suffix.size(), suffix) == 0);
    }
    closedir(dir);
  }
  return found;
}

int RunChild(const std::string& role, const std::string& name, const std::string& extra = "") {
  // The role and name go to the child as environment entries; extra, when given, adds one more,
  // such as another runtime folder.
  std::vector<std::string> environment = {"QV_MAPPING_ROLE=" + role, "QV_MAPPING_NAME=" + name};
  if (!extra.empty()) environment.push_back(extra);
  // Runs this file's child test in a new process and returns what WaitChildTest gives for it,
  // which callers compare with kChildPassed.
  return qvtest::WaitChildTest(qvtest::StartChildTest("FileMappingChild.PlaysTheOtherProcess", environment));
}

TEST(FileMapping, AnotherProcessOfTheSameRuntimeFolderSharesTheSection) {
  HANDLE section = Create(TestName(), 2046);
  auto* view = static_cast<char*>(MapViewOfFile(section, FILE_MAP_ALL_ACCESS, 0, 0, 0));
  ASSERT_NE(view, nullptr);
  // The child reads this text and answers through the same memory.
  std::strcpy(view, "question");
  EXPECT_EQ(RunChild("answer", TestName()), qvtest::kChildPassed);
  // The parent's own view shows the child's write once the child is done.
  EXPECT_STREQ(view, "answer");
  UnmapViewOfFile(view);
  CloseHandle(section);
}

TEST(FileMapping, ProcessesOfAnotherRuntimeFolderNeverMeetTheSection) {
  HANDLE section = Create(TestName(), 2046);
  ASSERT_NE(section, nullptr);
  // QV_RUNTIME_DIR plus "-other" gives the child a separate runtime folder.
  const std::string folder = std::string(getenv("QV_RUNTIME_DIR")) + "-other";
  EXPECT_EQ(RunChild("absent", TestName(), "QV_RUNTIME_DIR=" + folder), qvtest::kChildPassed);
  CloseHandle(section);
  // The error_code overload of remove_all reports failure through ignored instead of throwing.
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
}

TEST(FileMapping, AProcessThatExitsLetsGoOfWhatItHolds) {
  // The child held the section until it exited normally; afterwards no object remains and the name
  // opens nothing.
  ASSERT_EQ(RunChild("hold", TestName()), qvtest::kChildPassed);
  EXPECT_FALSE(SystemKeeps(TestName()));
  EXPECT_EQ(OpenFileMappingA(FILE_MAP_ALL_ACCESS, FALSE, TestName().c_str()), nullptr);
}

TEST(FileMapping, ASectionWhoseUsersAllDiedIsGoneAndMadeAnew) {
  // The child exits without closing, so its shared-memory object stays behind.
  ASSERT_EQ(RunChild("crash", TestName()), qvtest::kChildPassed);
  EXPECT_TRUE(SystemKeeps(TestName())) << "a crash leaves the object behind";
  EXPECT_EQ(OpenFileMappingA(FILE_MAP_ALL_ACCESS, FALSE, TestName().c_str()), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
  EXPECT_FALSE(SystemKeeps(TestName())) << "until someone looks for it";

  // A second dead section of 2046 bytes: creating the name now must make a new section rather than
  // reopen that one.
  ASSERT_EQ(RunChild("crash", TestName()), qvtest::kChildPassed);
  HANDLE fresh = Create(TestName(), 153600);
  ASSERT_NE(fresh, nullptr);
  EXPECT_EQ(GetLastError(), ERROR_SUCCESS) << "not the dead process's section";
  // 153600 bytes map only if the section was made anew at the new size.
  auto* view = static_cast<char*>(MapViewOfFile(fresh, FILE_MAP_ALL_ACCESS, 0, 0, 153600));
  ASSERT_NE(view, nullptr) << "the new size, not the dead one's 2046 bytes";
  EXPECT_EQ(view[0], 0);
  UnmapViewOfFile(view);
  CloseHandle(fresh);
  // Closing the only handle of the new section removes its object.
  EXPECT_FALSE(SystemKeeps(TestName()));
}

}  // namespace

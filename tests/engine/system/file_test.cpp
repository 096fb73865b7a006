/*
 * Checks the engine's CFile wrapper over the Win32 file calls. Each test gets its own folder under
 * the gtest temporary folder, named after the test, and works on one data.bin inside it. Create
 * opens that path with CREATE_ALWAYS for reading and writing, so every test starts from an empty
 * file. TearDown deletes the file before the folder because RemoveDirectoryA only removes an empty
 * folder.
 */
#include "engine/system/file.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/win32/kernel/files/files.h"

namespace {

using NEngine::CFile;

class CFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // The test's name keeps two tests of one run from sharing a file.
    m_folder = ::testing::TempDir() + "qv_cfile_" + info->name();
    // If the folder is left from an earlier run, this call fails and the folder is used as it is.
    CreateDirectoryA(m_folder.c_str(), nullptr);
    m_path = m_folder + "/data.bin";
  }
  void TearDown() override {
    DeleteFileA(m_path.c_str());
    RemoveDirectoryA(m_folder.c_str());
  }
  bool Create(CFile& file) {
    // Both share flags are set so that the copy test can open the same path a second time while
    // this handle is still open.
    return file.Open(m_path.c_str(), CREATE_ALWAYS, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                     FILE_ATTRIBUTE_NORMAL);
  }
  std::string m_folder;
  std::string m_path;
};

TEST_F(CFileTest, WritesSeeksAndReads) {
  CFile file;
  // GetVisible tells whether a handle is held. It is false before Open and again after CloseFile.
  EXPECT_FALSE(file.GetVisible());
  ASSERT_TRUE(Create(file));
  EXPECT_TRUE(file.GetVisible());
  EXPECT_TRUE(file.Write("hello", 5));
  file.Flush();
  EXPECT_EQ(file.GetLength(), 5u);
  // After five bytes are written the position is at the end. Seek(1) followed by a 3-byte read
  // then yields bytes 1 to 3, "ell", and leaves the position at 4.
  EXPECT_EQ(file.GetPos(), 5);
  EXPECT_TRUE(file.Seek(1));
  char buffer[16] = {};
  EXPECT_TRUE(file.Read(buffer, 3));
  EXPECT_EQ(std::string(buffer, 3), "ell");
  EXPECT_EQ(file.GetPos(), 4);
  EXPECT_FALSE(file.Seek(-1));
  EXPECT_TRUE(file.CloseFile());
  EXPECT_FALSE(file.GetVisible());
  // Closing a file that is already closed is still expected to report success.
  EXPECT_TRUE(file.CloseFile());
}

TEST_F(CFileTest, ReadingPastTheEndFailsAfterReadingWhatIsThere) {
  CFile file;
  ASSERT_TRUE(Create(file));
  ASSERT_TRUE(file.Write("abc", 3));
  ASSERT_TRUE(file.Seek(1));
  char buffer[8] = {};
  // The file holds 3 bytes and the position is 1. Asking for 8 bytes returns false, yet the 2
  // remaining bytes are copied. Because the buffer was zeroed, std::string(buffer) stops after
  // "bc".
  EXPECT_FALSE(file.Read(buffer, 8));
  EXPECT_EQ(std::string(buffer), "bc");
  EXPECT_EQ(file.GetPos(), 3);
}

TEST_F(CFileTest, OpeningAMissingFileFails) {
  CFile file;
  EXPECT_FALSE(file.Open((m_folder + "/missing").c_str(), OPEN_EXISTING, GENERIC_READ, FILE_SHARE_READ,
                         FILE_ATTRIBUTE_NORMAL));
  EXPECT_FALSE(file.GetVisible());
  // A null path is expected to fail without touching the file system.
  EXPECT_FALSE(file.Open(nullptr, OPEN_EXISTING, GENERIC_READ, 0, 0));
}

TEST_F(CFileTest, ClosedFileReportsFailureAndZero) {
  // This object was never opened. Every call either fails or reports 0, and Flush only has to
  // return.
  CFile file;
  char c = 0;
  EXPECT_FALSE(file.Read(&c, 1));
  EXPECT_FALSE(file.Write(&c, 1));
  EXPECT_FALSE(file.Seek(0));
  EXPECT_EQ(file.GetPos(), 0);
  EXPECT_EQ(file.GetLength(), 0u);
  file.Flush();
}

TEST_F(CFileTest, CopiesHandTheHandleOver) {
  CFile first;
  ASSERT_TRUE(Create(first));
  // Copy construction moves the handle rather than sharing it, so the source stops being visible.
  CFile second(first);
  EXPECT_FALSE(first.GetVisible());
  EXPECT_TRUE(second.GetVisible());
  EXPECT_TRUE(second.Write("x", 1));

  CFile third;
  ASSERT_TRUE(third.Open(m_path.c_str(), OPEN_EXISTING, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                         FILE_ATTRIBUTE_NORMAL));
  third = second;  // closes its own handle, takes second's
  EXPECT_FALSE(second.GetVisible());
  EXPECT_TRUE(third.GetVisible());
  // A position of 1 shows that third now holds second's handle, just after the "x" write, and not
  // its own handle, which it opened at 0.
  EXPECT_EQ(third.GetPos(), 1);
  const CFile& same = third;
  third = same;  // self-assignment keeps the handle
  EXPECT_TRUE(third.GetVisible());
}

}  // namespace

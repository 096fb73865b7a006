// Batch files opened through the shell: the commands they become, the ones refused, and a batch
// that outlives its starter.
#include "platform/win32/shell/batch_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "platform/win32/shell/shell.h"
#include "platform/win32/scratch_folder.h"

namespace {

// The scratch folder names one place in two forms: Windows() as a drive-letter path with
// backslashes, Host() as the host path, as the expected script shows.
class BatchFile : public ::testing::Test {
 protected:
  qvtest::ScratchFolder folder;
};

TEST_F(BatchFile, TheSelfRemovalBatchBecomesAShellScript) {
  // The batch uses CRLF line ends and "@ echo off" with a space. The expected script turns "ping
  // -n 2" into "sleep 1", del into rm -f, and rmdir into rmdir with its errors silenced.
  folder.Write("remover.bat", "@ echo off\r\nping 127.0.0.1 -n 2\r\ndel \"" + folder.Windows("QV\\Remover.exe") +
                                  "\"\r\nrmdir \"" + folder.Windows("QV") + "\"\r\n");
  std::string script;
  ASSERT_TRUE(qvwin::detail::TranslateBatchFile(folder.Windows("remover.bat").c_str(), &script));
  EXPECT_EQ(script, "sleep 1\nrm -f -- '" + folder.Host("QV/Remover.exe") + "'\nrmdir -- '" + folder.Host("QV") +
                        "' 2>/dev/null\n");
}

TEST_F(BatchFile, AnyOtherCommandRefusesTheWholeBatch) {
  // Each line alone must refuse the whole batch: an unknown command, a del chained with &, an
  // unquoted path, a ping count of 1000 where 2 is taken, and rmdir with a switch.
  const char* lines[] = {"format c:", "del \"a\" & calc", "del a", "ping 127.0.0.1 -n 1000", "rmdir /s \"x\""};
  for (const char* line : lines) {
    folder.Write("bad.bat", std::string("@echo off\r\n") + line + "\r\n");
    std::string script;
    EXPECT_FALSE(qvwin::detail::TranslateBatchFile(folder.Windows("bad.bat").c_str(), &script)) << line;
  }
}

TEST_F(BatchFile, OpenedThroughTheShellItRunsDetachedAndKeepsFoldersThatHoldSomething) {
  folder.Write("QV/Remover.exe", "x");
  folder.Write("Kept/file.txt", "x");
  folder.Write("run.bat", "@echo off\r\nping 127.0.0.1 -n 1\r\ndel \"" + folder.Windows("QV\\Remover.exe") +
                              "\"\r\nrmdir \"" + folder.Windows("QV") + "\"\r\nrmdir \"" + folder.Windows("Kept") +
                              "\"\r\n");
  // The last argument shows no window. A result above 32 means the shell accepted the call.
  const auto result = reinterpret_cast<intptr_t>(
      ShellExecuteA(nullptr, "Open", folder.Windows("run.bat").c_str(), nullptr, folder.Windows().c_str(), 0));
  EXPECT_GT(result, 32);
  // The batch belongs to no process of the test: wait for what it does (at most half a minute).
  for (int i = 0; i < 300 && std::filesystem::exists(folder.Host("QV")); ++i) usleep(100 * 1000);
  EXPECT_FALSE(std::filesystem::exists(folder.Host("QV")));
  // The rmdir of the non-empty folder fails quietly, so Kept and its file remain while QV, emptied
  // by del, is gone.
  EXPECT_TRUE(std::filesystem::exists(folder.Host("Kept/file.txt")));
}

}  // namespace

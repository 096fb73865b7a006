/*
 * Tests CPipeConnect over a named file mapping, where the test creates the mapping as the lobby
 * end would and the channel opens it by name. WriteBlock places an 8-byte head of four WORDs
 * (total size, zero, main code, sub code) and the data at the start of the view. OnPipeNotify then
 * hands the block to the sink as main | sub << 16 with total - 8 bytes of data, but only when the
 * size fits. Without a connected peer, SendData must leave the mapping untouched.
 */
#include "login/lobby/pipe_connect.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/windows.h"

namespace {

struct Received {
  DWORD code;
  std::string data;
};

class RecordingSink : public IConnectSink {
 public:
  void OnConnectData(DWORD code, const void* data, int size) override {
    blocks.push_back({code, std::string(static_cast<const char*>(data), static_cast<size_t>(size))});
  }
  std::vector<Received> blocks;
};

// Writes a head with the given total (and data) at the mapping's start, as the lobby does.
void WriteBlock(HANDLE mapping, WORD total, WORD main, WORD sub, const std::string& data = "") {
  auto* view = static_cast<unsigned char*>(MapViewOfFile(mapping, FILE_MAP_ALL_ACCESS, 0, 0, kPipeViewBytes));
  ASSERT_NE(view, nullptr);
  // The total counts the 8-byte head, so 13 carries 5 bytes of data.
  const WORD head[4] = {total, 0, main, sub};
  std::memcpy(view, head, sizeof head);
  std::memcpy(view + 8, data.data(), data.size());
  UnmapViewOfFile(view);
}

TEST(PipeConnect, HandsOnlyBlocksWhoseSizeFitsTheView) {
  HANDLE lobbyEnd = CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 153600, "IPC_QV_TEST");
  ASSERT_NE(lobbyEnd, nullptr);
  CPipeConnect channel;
  RecordingSink sink;
  // With no sink and no channel yet, there is nothing to hand a block to.
  EXPECT_FALSE(channel.OnPipeNotify());
  ASSERT_TRUE(channel.SetConnectSink(&sink));
  ASSERT_TRUE(channel.OpenChannel("IPC_QV_TEST"));

  struct Case {
    WORD total;
    bool handed;
  };
  // Totals below the 8-byte head are refused, a bare head hands empty data, and the largest
  // accepted total is 2046 (2047 and 65535 are refused).
  const Case cases[] = {{8 + 5, true}, {8, true}, {7, false}, {0, false}, {2046, true}, {2047, false}, {65535, false}};
  for (const Case& c : cases) {
    sink.blocks.clear();
    WriteBlock(lobbyEnd, c.total, PIPE_MAIN_HALL, SUB_HALL_BAD_PASSWORD, "hello");
    EXPECT_EQ(channel.OnPipeNotify(), c.handed) << c.total;
    ASSERT_EQ(sink.blocks.size(), c.handed ? 1u : 0u) << c.total;
    if (c.handed) {
      // The main code fills the low 16 bits and the sub code the high 16 bits.
      EXPECT_EQ(sink.blocks[0].code, PIPE_MAIN_HALL | static_cast<DWORD>(SUB_HALL_BAD_PASSWORD) << 16);
      EXPECT_EQ(sink.blocks[0].data.size(), c.total - 8u);
    }
  }
  channel.CloseChannel("IPC_QV_TEST");
  CloseHandle(lobbyEnd);
}

TEST(PipeConnect, SendsNothingWithoutAPeer) {
  CPipeConnect channel;
  ASSERT_TRUE(channel.OpenChannel("IPC_QV_TEST2"));
  EXPECT_FALSE(channel.IsConnected());
  HWND none = nullptr;
  // Setting a null target window fails, so the channel has no peer.
  EXPECT_FALSE(channel.SetTargetWnd(&none));
  channel.SendData(PIPE_MAIN_LOGIN, SUB_LOGIN_CANCEL);
  HANDLE mapping = OpenFileMappingA(FILE_MAP_ALL_ACCESS, FALSE, "IPC_QV_TEST2");
  ASSERT_NE(mapping, nullptr);
  auto* view = static_cast<const WORD*>(MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, kPipeViewBytes));
  ASSERT_NE(view, nullptr);
  // The total in the first WORD is still zero, so SendData wrote nothing into the mapping.
  EXPECT_EQ(view[0], 0);
  UnmapViewOfFile(view);
  CloseHandle(mapping);
}

}  // namespace

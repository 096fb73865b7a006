// The lobby's end of the channel to Login: interface queries, creation, sends, notifications
// with good and bad blocks, and a whole exchange with Login's end played by a second process.
#include "engine/net/piping_socket.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/net/pipe_block.h"
#include "platform/test/msgbox_hook.h"
#include "platform/windows.h"

// Passed to posix_spawn so the Login peer runs with this process's environment.
extern char** environ;

namespace {

// Main command numbers as they appear in bytes 4 and 5 of a block: 200 for what Login sends, 100
// for what the lobby sends.
constexpr WORD kMainLogin = 200;
constexpr WORD kMainHall = 100;
// Must equal login_peer's kPeerReady, the message it posts to the lobby window once its own window
// exists.
constexpr UINT kPeerReady = WM_USER + 100;

// Same layout as login_peer's record: 32 + 33 + 33 = 98 bytes, with no padding between char
// arrays. The two layouts must stay identical for the exchange test to read the record field by
// field.
struct AccountOption {
  char szAccount[32];
  char szPassword[33];
  char szPassMD5[33];
};
static_assert(sizeof(AccountOption) == 98, "the account record is 98 bytes");

struct Delivered {
  DWORD command;
  std::vector<uint8_t> data;
};

// The lobby's sink, recording what the channel hands it.
class RecordingSink : public IPipeSink {
 public:
  bool IsValid() override { return true; }
  bool Release() override { return true; }  // lives on the test's stack
  // Answers both the sink id and the base id, so SetPipeSink accepts it. Stranger below answers
  // only the base id and is refused.
  void* QueryInterface(const GUID& id, DWORD version) override {
    if (InterfaceMatches(id, version, IID_IPipeSink) || InterfaceMatches(id, version, IID_IUnknownEx)) {
      return static_cast<IPipeSink*>(this);
    }
    return nullptr;
  }
  // Copies the bytes at once, so later checks read the sink's own vector. It then calls onData
  // while still inside the socket's notification handling, which lets the exchange test reply from
  // within.
  bool OnPipeData(DWORD command, const void* data, int size) override {
    const auto* bytes = static_cast<const uint8_t*>(data);
    delivered.push_back({command, std::vector<uint8_t>(bytes, bytes + size)});
    if (onData) onData(command, data, size);
    return true;
  }

  std::vector<Delivered> delivered;
  std::function<void(DWORD, const void*, int)> onData;
};

// An object that is no sink.
class Stranger : public IUnknownEx {
 public:
  bool IsValid() override { return true; }
  bool Release() override { return true; }
  void* QueryInterface(const GUID& id, DWORD version) override {
    return InterfaceMatches(id, version, IID_IUnknownEx) ? this : nullptr;
  }
};

struct Box {
  std::string text;
  std::string caption;
};

LRESULT CALLBACK PlainProc(HWND w, UINT m, WPARAM wp, LPARAM lp) { return DefWindowProcA(w, m, wp, lp); }

// main_ is the parent under which PipeCreate makes the "PIPEINFO" child, and peer_ is the
// top-level window the socket posts WM_PIPE_CREATED and WM_PIPE_NOTIFY to. Boxes are caught and
// answered with IDOK, so none waits for a click.
class PipingSocketTest : public ::testing::Test {
 protected:
  void SetUp() override {
    qvwin::test::SetMessageBoxHandler([this](HWND, const char* text, const char* caption, UINT) {
      boxes_.push_back({text, caption});
      return IDOK;
    });
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = &PlainProc;
    windowClass.lpszClassName = "PipingSocketTest";
    RegisterClassA(&windowClass);
    main_ = CreateWindowExA(0, "PipingSocketTest", "lobby", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
    peer_ = CreateWindowExA(0, "PipingSocketTest", "login", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
    // A mapping name of each test's own, so no test opens a mapping another test left behind.
    name_ = std::string("IPC_") + ::testing::UnitTest::GetInstance()->current_test_info()->name();
  }
  void TearDown() override {
    // The windows go before the class is unregistered, because a class that still has windows
    // cannot be unregistered.
    DestroyWindow(peer_);
    DestroyWindow(main_);
    UnregisterClassA("PipingSocketTest", nullptr);
    qvwin::test::ClearMessageBoxHandler();
  }

  HWND PipeWindow() { return FindWindowExA(main_, nullptr, "PIPEINFO", "PIPEINFO"); }

  // Writes raw bytes at offset 0 of the channel's mapping, as the other end would.
  void WriteRaw(const std::vector<uint8_t>& bytes) {
    // A view size of 0 maps the whole mapping, whatever size it was made with.
    HANDLE mapping = OpenFileMappingA(FILE_MAP_ALL_ACCESS, FALSE, name_.c_str());
    ASSERT_NE(mapping, nullptr);
    void* view = MapViewOfFile(mapping, FILE_MAP_ALL_ACCESS, 0, 0, 0);
    ASSERT_NE(view, nullptr);
    std::memcpy(view, bytes.data(), bytes.size());
    UnmapViewOfFile(view);
    CloseHandle(mapping);
  }
  std::vector<uint8_t> ReadRaw(size_t count) {
    HANDLE mapping = OpenFileMappingA(FILE_MAP_READ, FALSE, name_.c_str());
    EXPECT_NE(mapping, nullptr);
    const auto* view = static_cast<const uint8_t*>(MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, count));
    std::vector<uint8_t> bytes(view, view + count);
    UnmapViewOfFile(view);
    CloseHandle(mapping);
    return bytes;
  }
  // Delivers the notification the way the other end does: posted to the "PIPEINFO" window.
  void Notify() {
    // Posting and then draining the queue runs the socket's handler before Notify returns.
    ASSERT_TRUE(PostMessageA(PipeWindow(), WM_PIPE_NOTIFY, 0, 0));
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
  }
  // Removes only peer_'s queued messages, in order. Calling it also discards them, which several
  // tests use to clear the WM_PIPE_CREATED left by PipeCreate.
  std::vector<UINT> PeerMessages() {
    std::vector<UINT> taken;
    MSG msg;
    while (PeekMessageA(&msg, peer_, 0, 0, PM_REMOVE)) taken.push_back(msg.message);
    return taken;
  }

  HWND main_ = nullptr;
  HWND peer_ = nullptr;
  std::string name_;
  std::vector<Box> boxes_;
  RecordingSink sink_;
};

// In these cases the socket answers exactly when the top three bytes of the version are 01 01 01.
// For example, 0x010101FF answers, while 0x01010000 (third byte 00) and 0x01020100 (second byte
// 02) do not.
TEST_F(PipingSocketTest, QueryAnswersItsIdsWhateverTheLowByteOfTheVersion) {
  CPipingSocket socket;
  struct Case {
    DWORD version;
    bool answers;
  } cases[] = {{0x01010100, true}, {0x010101FF, true}, {0x01010107, true}, {0x01010000, false},
               {0x02010100, false}, {0x01020100, false}, {0x00010100, false}};
  for (const Case& c : cases) {
    void* expected = c.answers ? static_cast<IPipeSocket*>(&socket) : nullptr;
    EXPECT_EQ(socket.QueryInterface(IID_IPipeSocket, c.version), expected) << std::hex << c.version;
    EXPECT_EQ(socket.QueryInterface(IID_IUnknownEx, c.version), expected) << std::hex << c.version;
  }
  // The socket is no sink, so the sink id gets nothing even at the current version.
  EXPECT_EQ(socket.QueryInterface(IID_IPipeSink, kInterfaceVersion), nullptr);
}

TEST_F(PipingSocketTest, ReleaseDeletesTheObject) {
  auto* socket = new CPipingSocket;  // a leak would fail the sanitised run
  EXPECT_TRUE(socket->IsValid());
  EXPECT_TRUE(socket->Release());
}

TEST_F(PipingSocketTest, SinkIsTakenOnlyFromObjectsThatAnswerItsId) {
  CPipingSocket socket;
  Stranger stranger;
  EXPECT_TRUE(socket.SetPipeSink(&sink_));
  EXPECT_FALSE(socket.SetPipeSink(&stranger));
  EXPECT_FALSE(socket.SetPipeSink(nullptr));
}

// A missing name or peer fails quietly: unlike a missing parent, it shows no box and creates or
// posts nothing.
TEST_F(PipingSocketTest, CreateWithoutNameOrPeerMakesNothing) {
  CPipingSocket socket;
  EXPECT_FALSE(socket.PipeCreate("", peer_, main_));
  EXPECT_FALSE(socket.PipeCreate(nullptr, peer_, main_));
  EXPECT_FALSE(socket.PipeCreate(name_.c_str(), nullptr, main_));
  EXPECT_EQ(PipeWindow(), nullptr);
  EXPECT_EQ(OpenFileMappingA(FILE_MAP_READ, FALSE, name_.c_str()), nullptr);
  EXPECT_TRUE(PeerMessages().empty());
  EXPECT_TRUE(boxes_.empty());
}

TEST_F(PipingSocketTest, CreateMakesTheHiddenChildAndTheMappingAndTellsThePeer) {
  CPipingSocket socket;
  ASSERT_TRUE(socket.PipeCreate(name_.c_str(), peer_, main_));
  HWND pipe = PipeWindow();
  ASSERT_NE(pipe, nullptr);
  EXPECT_EQ(GetParent(pipe), main_);
  // Exactly WS_CHILD, without WS_VISIBLE, so the child stays hidden.
  EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(pipe, GWL_STYLE)), static_cast<DWORD>(WS_CHILD));
  EXPECT_EQ(GetWindowLongPtrA(pipe, GWLP_USERDATA), reinterpret_cast<LONG_PTR>(&socket));
  char className[16];
  GetClassNameA(pipe, className, sizeof className);
  EXPECT_STREQ(className, "PIPEINFO");
  // 8 is the length of the title "PIPEINFO", returned by the default procedure.
  EXPECT_EQ(SendMessageA(pipe, WM_GETTEXTLENGTH, 0, 0), 8) << "other messages go to the default procedure";
  EXPECT_EQ(PeerMessages(), std::vector<UINT>{WM_PIPE_CREATED});
  HANDLE mapping = OpenFileMappingA(FILE_MAP_READ, FALSE, name_.c_str());
  ASSERT_NE(mapping, nullptr);
  void* view = MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, kPipeMappingSize);
  EXPECT_NE(view, nullptr) << "153600 bytes";
  UnmapViewOfFile(view);
  CloseHandle(mapping);
  socket.PipeDestory(name_.c_str());
}

TEST_F(PipingSocketTest, CreateWithoutParentWindowFailsWithItsBox) {
  CPipingSocket socket;
  // A child window cannot be created without a parent. The failure shows one box with the same
  // text and caption, and nothing is posted to the peer.
  EXPECT_FALSE(socket.PipeCreate(name_.c_str(), peer_, nullptr));
  ASSERT_EQ(boxes_.size(), 1u);
  EXPECT_EQ(boxes_[0].text, "Pipe窗口创建失败");
  EXPECT_EQ(boxes_[0].caption, "Pipe窗口创建失败");
  EXPECT_TRUE(PeerMessages().empty());
}

TEST_F(PipingSocketTest, SendBeforeCreateFailsWithoutABox) {
  CPipingSocket socket;
  uint8_t data[4] = {1, 2, 3, 4};
  EXPECT_FALSE(socket.SendData(kMainHall, 3, data, sizeof data));
  EXPECT_FALSE(socket.SendData(kMainHall, 2));
  EXPECT_TRUE(boxes_.empty());
}

TEST_F(PipingSocketTest, SendsWriteTheBlockAtOffsetZeroAndNotifyThePeer) {
  CPipingSocket socket;
  ASSERT_TRUE(socket.PipeCreate(name_.c_str(), peer_, main_));
  PeerMessages();
  EXPECT_TRUE(socket.SendData(kMainHall, 36));
  // The head is four little-endian WORDs: total (size + 8), a zero word, main, sub. For main 100,
  // sub 36 and no data this gives 8,0 0,0 100,0 36,0.
  EXPECT_EQ(ReadRaw(8), (std::vector<uint8_t>{8, 0, 0, 0, 100, 0, 36, 0})) << "an empty block has total 8";
  EXPECT_EQ(PeerMessages(), std::vector<UINT>{WM_PIPE_NOTIFY});
  char data[] = "abc";
  EXPECT_TRUE(socket.SendData(kMainHall, 0x1203, data, 3));
  // Sub 0x1203 is written low byte first as 0x03, 0x12, and the three data bytes follow the head,
  // making the total 11.
  EXPECT_EQ(ReadRaw(11), (std::vector<uint8_t>{11, 0, 0, 0, 100, 0, 0x03, 0x12, 'a', 'b', 'c'}));
  EXPECT_EQ(PeerMessages(), std::vector<UINT>{WM_PIPE_NOTIFY});
  socket.PipeDestory(name_.c_str());
  EXPECT_FALSE(socket.SendData(kMainHall, 36)) << "after PipeDestory nothing is sent";
  EXPECT_TRUE(boxes_.empty());
}

TEST_F(PipingSocketTest, NotificationsHandTheSinkTheCommandAndTheData) {
  CPipingSocket socket;
  ASSERT_TRUE(socket.SetPipeSink(&sink_));
  ASSERT_TRUE(socket.PipeCreate(name_.c_str(), peer_, main_));
  // Raw blocks as Login writes them: first total 8 with main 200 and sub 5, then total 10 carrying
  // two data bytes whose second word is 0xBBAA.
  WriteRaw({8, 0, 0, 0, 200, 0, 5, 0});
  Notify();
  WriteRaw({10, 0, 0xAA, 0xBB, 200, 0, 1, 0, 'x', 'y'});
  Notify();
  ASSERT_EQ(sink_.delivered.size(), 2u);
  // The sink's command packs main into the low 16 bits and sub into the high 16: 200 | 5 << 16 is
  // 0x000500C8.
  EXPECT_EQ(sink_.delivered[0].command, 200u | 5u << 16);
  EXPECT_TRUE(sink_.delivered[0].data.empty()) << "a total of 8 hands on a size of 0";
  EXPECT_EQ(sink_.delivered[1].command, 200u | 1u << 16);
  EXPECT_EQ(sink_.delivered[1].data, (std::vector<uint8_t>{'x', 'y'}));
  EXPECT_TRUE(boxes_.empty());
  socket.PipeDestory(name_.c_str());
}

TEST_F(PipingSocketTest, BlocksWhoseTotalIsBelowTheHeadAreRefused) {
  CPipingSocket socket;
  ASSERT_TRUE(socket.SetPipeSink(&sink_));
  ASSERT_TRUE(socket.PipeCreate(name_.c_str(), peer_, main_));
  // Totals 0, 1 and 7 are each shorter than the 8-byte head, so OnPipeNotify returns false, hands
  // nothing on and shows no box.
  for (uint8_t total : {0, 1, 7}) {
    WriteRaw({total, 0, 0, 0, 200, 0, 1, 0});
    EXPECT_FALSE(socket.OnPipeNotify(0, 0)) << int(total);
  }
  EXPECT_TRUE(sink_.delivered.empty());
  EXPECT_TRUE(boxes_.empty());
  socket.PipeDestory(name_.c_str());
}

// Login made the channel first: its 2046 bytes are what both ends get.
TEST_F(PipingSocketTest, BlocksLargerThanASmallMappingAreNeitherReadNorWritten) {
  // Held open for the whole test, so the name already exists with 2046 bytes when PipeCreate runs.
  HANDLE small = CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 2046, name_.c_str());
  ASSERT_NE(small, nullptr);
  CPipingSocket socket;
  ASSERT_TRUE(socket.SetPipeSink(&sink_));
  ASSERT_TRUE(socket.PipeCreate(name_.c_str(), peer_, main_));
  PeerMessages();
  std::vector<uint8_t> large(5000, 0x11);
  // A total of 5000 + 8 does not fit in 2046 bytes, so the send fails and no notification is
  // posted.
  EXPECT_FALSE(socket.SendData(kMainHall, 3, large.data(), static_cast<WORD>(large.size())));
  EXPECT_TRUE(PeerMessages().empty());
  // 0x88, 0x13 read little-endian is 0x1388, which is 5000.
  WriteRaw({0x88, 0x13, 0, 0, 200, 0, 1, 0});  // total 5000
  EXPECT_FALSE(socket.OnPipeNotify(0, 0));
  EXPECT_TRUE(sink_.delivered.empty());
  WriteRaw({0xFE, 0x07, 0, 0, 200, 0, 1, 0});  // total 2046: the largest block Login can take
  EXPECT_TRUE(socket.OnPipeNotify(0, 0));
  ASSERT_EQ(sink_.delivered.size(), 1u);
  // 2046 - 8 leaves 2038 data bytes to hand on.
  EXPECT_EQ(sink_.delivered[0].data.size(), 2038u);
  socket.PipeDestory(name_.c_str());
  CloseHandle(small);
}

TEST_F(PipingSocketTest, NotificationWithoutSinkOrMappingShowsItsBox) {
  CPipingSocket socket;
  ASSERT_TRUE(socket.PipeCreate(name_.c_str(), peer_, main_));
  WriteRaw({8, 0, 0, 0, 200, 0, 5, 0});
  // No sink is set yet, so this notification fails with the box. The second one fails because
  // PipeDestory removed the mapping, even though a sink exists by then.
  EXPECT_FALSE(socket.OnPipeNotify(0, 0));
  ASSERT_TRUE(socket.SetPipeSink(&sink_));
  socket.PipeDestory(name_.c_str());
  EXPECT_FALSE(socket.OnPipeNotify(0, 0));
  ASSERT_EQ(boxes_.size(), 2u);
  for (const Box& box : boxes_) {
    EXPECT_EQ(box.text, "ERROR_INVALID_HANDLE");
    EXPECT_EQ(box.caption, "数据接收");
  }
  EXPECT_TRUE(sink_.delivered.empty());
}

TEST_F(PipingSocketTest, CreateAfterDestroyMakesANewWindowAndMapping) {
  auto* socket = new CPipingSocket;
  ASSERT_TRUE(socket->PipeCreate(name_.c_str(), peer_, main_));
  HWND first = PipeWindow();
  socket->PipeDestory(name_.c_str());
  EXPECT_TRUE(IsWindow(first)) << "the window stays until the object goes";
  EXPECT_EQ(OpenFileMappingA(FILE_MAP_READ, FALSE, name_.c_str()), nullptr) << "the mapping went";
  ASSERT_TRUE(socket->PipeCreate(name_.c_str(), peer_, main_));
  HWND second = PipeWindow();
  EXPECT_NE(second, nullptr);
  EXPECT_NE(second, first);
  socket->PipeDestory(name_.c_str());
  socket->Release();
  EXPECT_FALSE(IsWindow(second)) << "the destructor destroys the window";
}

// The whole hand-over with Login's end in its own process: Login announces its window, the
// lobby opens the channel, Login sends the account record, the lobby answers that the login
// succeeded, and Login asks for the swap of its program.
class PipingSocketExchange : public PipingSocketTest, public ::testing::WithParamInterface<const char*> {};

// Runs three times: account, guest, and small-first. Small-first is the account exchange with
// login_peer making the 2046-byte mapping before PipeCreate does.
TEST_P(PipingSocketExchange, RunsAcrossTwoProcesses) {
  const std::string mode = GetParam();
  const bool guest = mode == "guest";
  WNDCLASSA lobbyClass{};
  lobbyClass.lpfnWndProc = &PlainProc;
  // Both the class name and the title must be "QV游戏大厅_0". login_peer builds this string from its
  // argument "0", finds the window by title first, and by class and title when the pipe is
  // created.
  lobbyClass.lpszClassName = "QV游戏大厅_0";
  ASSERT_NE(RegisterClassA(&lobbyClass), 0);
  HWND lobby = CreateWindowExA(0, "QV游戏大厅_0", "QV游戏大厅_0", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(lobby, nullptr);
  SetTimer(lobby, 1, 60000, nullptr);  // only a peer that never answers meets it

  // QV_LOGIN_PEER names the peer program's path. The strings stay in arguments, which outlives
  // argv, because posix_spawn takes non-const pointers into them.
  std::vector<std::string> arguments = {QV_LOGIN_PEER, "0", guest ? "guest" : "account"};
  if (mode == "small-first") arguments.push_back("small-first");
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(&argument[0]);
  argv.push_back(nullptr);
  pid_t peer = -1;
  ASSERT_EQ(posix_spawn(&peer, QV_LOGIN_PEER, nullptr, nullptr, argv.data(), environ), 0);

  CPipingSocket socket;
  bool done = false;
  // Replies as the lobby would. An account record (200, 1) is checked and echoed back as (100, 3),
  // and login_peer then sends (200, 4). A guest request (200, 5) gets (100, 2), and login_peer
  // then sends (200, 3). Any other command ends the loop and must be that last one.
  sink_.onData = [&](DWORD command, const void* data, int size) {
    if (command == (kMainLogin | 1u << 16)) {
      // ASSERT_EQ here leaves only the lambda, not the test, so a wrong size stops just this
      // reply.
      ASSERT_EQ(size, 98);
      AccountOption account;
      std::memcpy(&account, data, sizeof account);
      EXPECT_STREQ(account.szAccount, "player01");
      // All 33 bytes are compared, so a non-zero byte after a terminator also fails.
      EXPECT_EQ(std::string(account.szPassword, sizeof account.szPassword), std::string(33, '\0'))
          << "no password crosses the channel";
      EXPECT_STREQ(account.szPassMD5, "5ebe2294ecd0e0f08eab7690d2a6ee69");
      EXPECT_TRUE(socket.SendData(kMainHall, 3, &account, sizeof account));
    } else if (command == (kMainLogin | 5u << 16)) {
      EXPECT_EQ(size, 0);
      EXPECT_TRUE(socket.SendData(kMainHall, 2));
    } else {
      EXPECT_EQ(command, kMainLogin | (guest ? 3u : 4u) << 16);
      done = true;
    }
  };
  MSG msg;
  // kPeerReady is taken out here rather than dispatched, because the lobby's plain procedure would
  // ignore it. Only then are the sink set and the channel created toward the Login window, which
  // posts WM_PIPE_CREATED to it.
  while (!done && GetMessageA(&msg, nullptr, 0, 0) > 0) {
    if (msg.message == WM_TIMER && msg.hwnd == lobby) break;
    if (msg.message == kPeerReady && msg.hwnd == lobby) {
      HWND login = FindWindowA(nullptr, "QV游戏登录_1");
      ASSERT_NE(login, nullptr);
      DWORD processId = 0;
      GetWindowThreadProcessId(login, &processId);
      EXPECT_EQ(processId, static_cast<DWORD>(peer)) << "the window is the started Login's";
      ASSERT_TRUE(socket.SetPipeSink(&sink_));
      ASSERT_TRUE(socket.PipeCreate("IPC_QV", login, lobby));
      continue;
    }
    DispatchMessageA(&msg);
  }
  EXPECT_TRUE(done) << "the exchange did not finish";
  // A peer that is still waiting is killed so that waitpid cannot block.
  if (!done) kill(peer, SIGKILL);
  int status = 0;
  ASSERT_EQ(waitpid(peer, &status, 0), peer);
  ASSERT_TRUE(WIFEXITED(status));
  // 42 is login_peer's kPassed; any other code says where the peer stopped.
  EXPECT_EQ(WEXITSTATUS(status), 42);
  // Two deliveries: Login's request, then its closing command.
  EXPECT_EQ(sink_.delivered.size(), 2u);
  EXPECT_TRUE(boxes_.empty());
  socket.PipeDestory("IPC_QV");
  DestroyWindow(lobby);
  UnregisterClassA("QV游戏大厅_0", nullptr);
}

INSTANTIATE_TEST_SUITE_P(Modes, PipingSocketExchange, ::testing::Values("account", "guest", "small-first"));

}  // namespace

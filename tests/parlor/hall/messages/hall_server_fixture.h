// The hall's message handlers against the test bed's hall server: the lobby logs in with a script
// of the server's pushes, and the requests the server received are read back from its record.
#pragma once

#include <algorithm>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "parlor/link/login_reply.h"
#include "support/testbed_server.h"
#include "tests/engine/net/net_test_support.h"
#include "tests/parlor/hall/messages/hall_message_fixture.h"

namespace qvtest {

inline constexpr char kPasswordDigest[] = "8fe4c11451281c094a6578e6ddbf5eed";

class HallServerFixture : public HallMessageFixture {
 protected:
  // Starts the login and hall servers with the script, logs in and connects the hall.
  void LogIn(const std::string& script) {
    folder_ = ScratchFolder();
    const std::string path = folder_ + "/lobby.json";
    record_ = folder_ + "/record.jsonl";
    WriteText(path, script);
    servers_ = std::make_unique<TestbedServer>("lobby", std::vector<std::string>{"--script", path, "--record", record_});
    ASSERT_GT(servers_->port(), 0);
    RecordingSocket login(true, "登陆连接");
    login.Watch("SOCKET_CONNECT");
    login.Watch("userLoginResult");
    ASSERT_TRUE(login.ConnectMesh("127.0.0.1", static_cast<unsigned short>(servers_->port())));
    ASSERT_TRUE(PumpUntil([&] { return login.Fired("SOCKET_CONNECT"); }));
    ASSERT_TRUE(login.Call("%s%s%s%d%", "onConnect", "alice", kPasswordDigest, 0));
    ASSERT_TRUE(PumpUntil([&] { return login.Fired("userLoginResult"); }));
    tagLoginReply reply;
    ASSERT_EQ(CLoginReply::Read(login.values.back(), false, reply), LoginReplyRead::kAccepted);
    login.CloseSocket();
    ASSERT_TRUE(socket.ConnectMesh(reply.szHallHost, reply.wHallPort));
    ASSERT_TRUE(PumpUntil([&] { return socket.GetConnectState() == NEngine::SOCKET_STATE_CONNECTED; }));
    ASSERT_TRUE(socket.Call("%s%s%ld%", "onConnect", "alice", reply.nHallKey));
    ASSERT_TRUE(socket.Call("%s%d%", "getGlobalDic", 0));
  }
  void TearDown() override {
    socket.CloseSocket();
    if (servers_) servers_->Stop();
    HallMessageFixture::TearDown();
  }
  // Every record of the hall server's, in order.
  std::vector<Json::Value> Records() {
    std::vector<Json::Value> records;
    std::istringstream lines(ReadText(record_));
    for (std::string line; std::getline(lines, line);) {
      Json::Value record;
      if (NEngine::ParseJsonText(line.data(), line.size(), record)) records.push_back(record);
    }
    return records;
  }
  // The requests the hall server received, by name, and its complaints about their shapes.
  std::vector<std::string> Requests(std::vector<std::string>* faults) {
    std::vector<std::string> names;
    for (const Json::Value& record : Records()) {
      if (record["type"] == "message") names.push_back(record["func"].asString());
      if (record["type"] == "request_fault") faults->push_back(record["fault"].asString());
    }
    return names;
  }
  bool Received(const std::string& func) {
    std::vector<std::string> faults;
    for (const std::string& name : Requests(&faults)) {
      if (name == func) return true;
    }
    return false;
  }
  // The "args" of every request of that name the hall server received, in order.
  std::vector<Json::Value> RequestArgs(const std::string& func) {
    std::vector<Json::Value> args;
    for (const Json::Value& record : Records()) {
      if (record["type"] == "message" && record["func"] == func) args.push_back(record["message"]["args"]);
    }
    return args;
  }

  std::string folder_, record_;
  std::unique_ptr<TestbedServer> servers_;
};

}  // namespace qvtest

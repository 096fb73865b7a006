// The test bed's login and hall servers for a hall view of the test process: started with a
// script on the lobby's fixed login port at a loopback address of the process's own (so that
// tests running side by side keep apart), with config.ini's login host pointed at them for as
// long as they run, and what they received read back from their record.
#pragma once

#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <json/value.h>
#include <unistd.h>

#include "parlor/app/global_unit.h"
#include "parlor/hall/hall_view_item.h"
#include "support/testbed_server.h"
#include "tests/engine/net/net_test_support.h"

namespace qvtest {

// 127.<network>.x.y with x and y from the process id: the login port is fixed, the address not.
inline std::string OwnLoopbackHost(int network) {
  const int pid = static_cast<int>(getpid());
  return "127." + std::to_string(network) + "." + std::to_string(pid % 250 + 1) + "." + std::to_string(pid / 250 % 250 + 1);
}

class HallServers {
 public:
  // Starts the servers with the script text in the folder (the script and the record are kept
  // there); the lobby's login host names them until the servers go.
  HallServers(const std::string& folder, const std::string& script, int network)
      : host_(OwnLoopbackHost(network)), record_(folder + "/servers.jsonl") {
    const std::string path = folder + "/lobby.json";
    std::ofstream(path) << script;
    server_ = std::make_unique<TestbedServer>(
        "lobby", std::vector<std::string>{"--host", host_, "--port", std::to_string(CHallViewItem::kLoginPort),
                                          "--record", record_, "--script", path});
    std::memcpy(savedHost_, g_GlobalUnit.m_Config.szLogCon, sizeof savedHost_);
    std::snprintf(g_GlobalUnit.m_Config.szLogCon, sizeof g_GlobalUnit.m_Config.szLogCon, "%s", host_.c_str());
  }
  ~HallServers() {
    server_.reset();
    std::memcpy(g_GlobalUnit.m_Config.szLogCon, savedHost_, sizeof savedHost_);
  }
  HallServers(const HallServers&) = delete;
  HallServers& operator=(const HallServers&) = delete;

  bool started() const { return server_->port() > 0; }
  TestbedServer& server() { return *server_; }
  const std::string& record() const { return record_; }
  // The arguments of every message of that name the servers received, in order.
  std::vector<Json::Value> Received(const std::string& func) const {
    std::vector<Json::Value> found;
    for (const Json::Value& record : RecordsOfType(record_, "message")) {
      if (record["func"].asString() == func) found.push_back(record["message"]["args"]);
    }
    return found;
  }
  // What the servers found wrong in the shape of what they received.
  std::vector<Json::Value> Faults() const { return RecordsOfType(record_, "request_fault"); }

 private:
  std::string host_;
  std::string record_;
  std::unique_ptr<TestbedServer> server_;
  char savedHost_[sizeof g_GlobalUnit.m_Config.szLogCon] = {};
};

}  // namespace qvtest

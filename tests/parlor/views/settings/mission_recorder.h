// A command sink that notes the lobby commands it is sent, in order, for the settings dialog's
// tests (the title bar's place).
#pragma once

#include <cstdint>
#include <vector>

#include "parlor/views/title/mission_sink.h"

namespace qvtest {

class MissionRecorder : public IMissionSink {
 public:
  bool IsReady() override { return true; }
  bool OnMission(uint16_t command) override { return OnMissionCommand(command); }
  bool OnMissionCommand(uint16_t command) override {
    sent.push_back(command);
    return true;
  }
  std::vector<uint16_t> sent;
};

}  // namespace qvtest

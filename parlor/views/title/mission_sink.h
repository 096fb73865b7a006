// The lobby's command sink: the title bar's tool buttons and the settings dialog's hot keys send
// it the lobby commands 101 to 112.
#pragma once

#include <cstdint>

class IMissionSink {
 public:
  // Whether commands can be taken; the title bar always can.
  virtual bool IsReady() = 0;
  // Performs a command (101 to 112; any other does nothing); true.
  virtual bool OnMission(uint16_t command) = 0;
  // Performs a command; false for one the title bar does not know.
  virtual bool OnMissionCommand(uint16_t command) = 0;

 protected:
  ~IMissionSink() = default;
};

// What the settings dialog asks of the title bar: to run one of its commands.
#pragma once

#include <cstdint>

class IMissionSink {
 public:
  // Runs a title-bar command (101 to 112); false for an unknown one.
  virtual bool OnMissionCommand(uint16_t command) = 0;

 protected:
  ~IMissionSink() = default;
};

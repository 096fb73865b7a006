// A lobby stand-in for the sign-up window's tests: it answers the sink's questions from a few
// fields and records what it is told (message boxes, row states, the entering status, the start
// block and the start of the match hall).
#pragma once

#include <map>
#include <string>
#include <vector>

#include "depict/item_depict.h"

namespace depicttest {

struct Box {
  std::string caption;
  std::string text;
};

class FakeItemDepict : public IItemDepict {
 public:
  // An entry condition the fake knows: its type, whether it is an option (1) or must hold (0),
  // whether it is met, its text and, for type 5, its list text.
  struct Condition {
    uint16_t type = 6;
    uint8_t optional = 1;
    bool met = true;
    std::string text;
    std::string list;
  };

  bool EnterCircus(bool enter) override {
    entered.push_back(enter);
    return true;
  }
  bool SetStartInfo(const tagStartInfo* start) override {
    startInfo = *start;
    ++startInfos;
    return true;
  }
  bool CheckEnterFor(int32_t id, int32_t, tagEnterOption* answer) override {
    auto it = conditions.find(id);
    if (it == conditions.end()) return false;
    answer->cbOptional = it->second.optional;
    snprintf(answer->szText, sizeof answer->szText, "%s", it->second.text.c_str());
    return it->second.met;
  }
  bool GetEnterForText(int32_t id, char* out) override {
    auto it = conditions.find(id);
    if (it == conditions.end()) return false;
    snprintf(out, 32, "%s", it->second.list.c_str());
    return true;
  }
  uint16_t GetEnterForType(int32_t id) override {
    auto it = conditions.find(id);
    return it == conditions.end() ? 0xFFFF : it->second.type;
  }
  void HideLobbyWindow(bool) override {}
  bool SetCircusState(int32_t matchId, uint16_t state) override {
    rowStates[matchId] = state;
    return false;
  }
  bool AddSignInfo(const tagSignInfo*) override { return true; }
  bool DeleteSignInfo(int32_t) override { return false; }
  bool IsCircusStarted(int32_t) override { return started; }
  void CloseCircus(int64_t value) override { closed.push_back(value); }
  uint16_t GetCircusType(int32_t) override { return circusType; }
  void ShowEnterStatus(bool show, const char*) override { enterStatus.push_back(show); }
  void OpenAdequatePage(uint32_t) override { ++adequatePages; }
  uint8_t GetSignFlag(int32_t) override { return signFlag; }
  bool SetSignState(int32_t matchId, uint8_t state) override {
    signStates[matchId] = state;
    return true;
  }
  bool SetSignValue(int32_t matchId, int32_t value) override {
    signValues[matchId] = value;
    return true;
  }
  void ShowUserRegedit() override { ++regedits; }
  void MessageBox(const char* caption, const char* text, uint32_t) override { boxes.push_back({caption, text}); }

  std::map<int32_t, Condition> conditions;
  uint8_t signFlag = 0;
  uint16_t circusType = 1;
  bool started = false;

  std::vector<Box> boxes;
  std::map<int32_t, uint16_t> rowStates;
  std::map<int32_t, uint8_t> signStates;
  std::map<int32_t, int32_t> signValues;
  std::vector<bool> enterStatus;
  std::vector<bool> entered;
  std::vector<int64_t> closed;
  tagStartInfo startInfo;
  int startInfos = 0;
  int adequatePages = 0;
  int regedits = 0;
};

}  // namespace depicttest

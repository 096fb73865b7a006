// The lobby's side of Expand's windows for the tests: a service sink that writes down the
// message boxes, tips and tool-strip animations it is asked for, with a program folder and a
// user record the test sets.
#pragma once

#include <cstring>
#include <string>
#include <vector>

#include "expand/global_sink.h"

namespace qvtest {

class RecordingSink : public IGlobalSink {
 public:
  RecordingSink() { std::memset(&user, 0, sizeof user); }
  virtual ~RecordingSink() = default;

  const char* GetRootPath() override { return root.c_str(); }
  tagLoginUser* GetUserData() override { return &user; }
  bool HideTip() override { return true; }
  bool ShowMessageBox(const char* text, const char* caption, uint8_t style, int32_t id) override {
    boxes.push_back(text ? text : "");
    captions.push_back(caption ? caption : "");
    styles.push_back(style);
    (void)id;
    return true;
  }
  void HideMessageBox(int32_t) override {}
  bool ShowTip(const char*, const char*, uint8_t) override { return true; }
  bool ShowItemTip(const char* name, const char* text, const char* extra, uint8_t mode) override {
    tipName = name ? name : "";
    tipTitle = text ? text : "";
    tipText = extra ? extra : "";
    tipColour = mode;
    ++tipsShown;
    return true;
  }
  bool HideItemTip() override {
    ++tipsHidden;
    return true;
  }
  void* GetItemTable() override { return itemTable; }
  void* GetUserBag() override { return userBag; }
  void SetToolCartoon(int32_t button, uint8_t flag) override { cartoons.push_back(button * 10 + flag); }
  bool OpenLogFile(const char*) override { return true; }
  void WriteLog(const char*, uint8_t) override {}
  bool IsProcessRunning(const char*) override { return false; }

  std::string root = "./";
  tagLoginUser user;
  void* itemTable = nullptr;
  void* userBag = nullptr;
  std::vector<std::string> boxes, captions;
  std::vector<int> styles;
  std::string tipName, tipTitle, tipText;
  int tipColour = -1, tipsShown = 0, tipsHidden = 0;
  std::vector<int> cartoons;  // button * 10 + flag
};

}  // namespace qvtest

// What the edit tests share: an engine whose held keys the test decides, and a log of the edits'
// own events.
#pragma once

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/widgets/edit_base.h"
#include "tests/engine/support/test_engine.h"

namespace qvtest {

class KeyEngine : public TestEngine {
 public:
  bool IsKeyDown(UINT key) override { return held.count(key) != 0; }
  std::set<UINT> held;
};

// Counts the events an edit fires under the SingleEditEvent names, checking their type.
class EditEventLog {
 public:
  void Watch(NEngine::CEventSet* edit) {
    for (const BaseString* name : {&NEngine::SingleEditEvent::EDIT_ENTER, &NEngine::SingleEditEvent::EDIT_SEL_CHANGE,
                                   &NEngine::SingleEditEvent::EDIT_LEAVE_FOCUS,
                                   &NEngine::SingleEditEvent::EDIT_ENTER_FOCUS})
      edit->HookEvent(*name, NEngine::TCallBack(&EditEventLog::On, this));
  }
  NEngine::TResult On(const NEngine::SingleEditEvent& e) {
    EXPECT_EQ(e.GetTypeName(), "SingleEditEvent");
    names.emplace_back(e.GetEventName().c_str());
    return NEngine::TR_HANDLED;
  }
  int Count(const char* name) const {
    int n = 0;
    for (const std::string& s : names) n += s == name;
    return n;
  }
  std::vector<std::string> names;
};

}  // namespace qvtest

// Records which element heard which event, in order, as "label:EVENT" entries.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/elements/element.h"
#include "engine/events/event_names.h"
#include "engine/events/input_events.h"

namespace qvtest {

inline NEngine::SMouseEvent Mouse(float x, float y, UINT keyState = 0) {
  NEngine::SMouseEvent e;
  e.m_fX = x;
  e.m_fY = y;
  e.m_uKeyState = keyState;
  return e;
}

inline NEngine::SKeyboardEvent Key(DWORD key) {
  NEngine::SKeyboardEvent e;
  e.m_dwKey = key;
  e.m_wKeyCode = static_cast<WORD>(key);
  return e;
}

class EventRecorder {
 public:
  // Hooks every mouse and key event of element under label.
  void Watch(NEngine::CDxElement* element, const std::string& label) {
    labels_[element] = label;
    for (const BaseString* name :
         {&NEngine::EVT_MOVE, &NEngine::EVT_WHEEL, &NEngine::EVT_LDOWN, &NEngine::EVT_LUP, &NEngine::EVT_LCLICK,
          &NEngine::EVT_LDBLCLK, &NEngine::EVT_RDOWN, &NEngine::EVT_RUP, &NEngine::EVT_MDOWN, &NEngine::EVT_MUP,
          &NEngine::EVT_HOVER, &NEngine::EVT_LEAVE, &NEngine::EVT_DRAG_MOVE}) {
      element->HookEvent(*name, NEngine::TCallBack(&EventRecorder::OnMouse, this));
    }
    element->HookEvent(NEngine::EVT_KEYDOWN, NEngine::TCallBack(&EventRecorder::OnKey, this));
    element->HookEvent(NEngine::EVT_KEYUP, NEngine::TCallBack(&EventRecorder::OnKey, this));
  }

  // Runs action (once) when label hears name, after recording it.
  void When(const std::string& label, const std::string& name, std::function<void()> action) {
    actions_[label + ":" + name] = std::move(action);
  }

  // The entries since the last Take, joined by spaces; entries of names in `skip` are left out.
  std::string Take(const std::vector<std::string>& skip = {}) {
    std::string out;
    for (const std::string& entry : log_) {
      bool skipped = false;
      for (const std::string& name : skip)
        if (entry.size() > name.size() && entry.compare(entry.size() - name.size(), name.size(), name) == 0)
          skipped = true;
      if (skipped) continue;
      if (!out.empty()) out += ' ';
      out += entry;
    }
    log_.clear();
    return out;
  }

  // What the drag callbacks answer: TR_UNHANDLED lets a dragged element move itself.
  NEngine::TResult dragAnswer = NEngine::TR_HANDLED;
  std::vector<NEngine::SMouseEvent> mouseEvents;

 private:
  NEngine::TResult Record(NEngine::CDxElement* object, const BaseString& name) {
    std::string entry = labels_.count(object) ? labels_[object] : std::string("?");
    entry += ":";
    entry += name.c_str();
    log_.push_back(entry);
    auto action = actions_.find(entry);
    if (action != actions_.end()) {
      auto run = std::move(action->second);
      actions_.erase(action);
      run();
    }
    return name == NEngine::EVT_DRAG_MOVE ? dragAnswer : NEngine::TR_HANDLED;
  }
  NEngine::TResult OnMouse(const NEngine::SMouseEvent& e) {
    mouseEvents.push_back(e);
    return Record(e.m_pObject, e.m_strEventName);
  }
  NEngine::TResult OnKey(const NEngine::SKeyboardEvent& e) { return Record(e.m_pObject, e.m_strEventName); }

  std::map<const NEngine::CDxElement*, std::string> labels_;
  std::map<std::string, std::function<void()>> actions_;
  std::vector<std::string> log_;
};

}  // namespace qvtest

// Arguments of named events and the result of a callback.
#pragma once

#include <cstdint>

#include "engine/base/base_string.h"

namespace NEngine {

// What a callback, and the firing of an event, reports.
enum TResult : int32_t {
  TR_HANDLED = 0,     // the callback ran and handled the event
  TR_UNHANDLED = -1,  // nothing ran (firing disabled, no callback), or the callback refused it
};

// Base of every event argument. Derived constructors replace the type name with their own text,
// which lets a callback see what it was really given.
class CEventArgs {
 public:
  CEventArgs() : m_strTypeName("NEngine::CEventArgs") {}
  // Copies share both texts.
  CEventArgs(const CEventArgs& other) = default;
  CEventArgs& operator=(const CEventArgs& other) = default;
  virtual ~CEventArgs() {}

  const BaseString& GetEventName() const { return m_strEventName; }
  const BaseString& GetTypeName() const { return m_strTypeName; }

  // Written by FireEvent with the name being fired, although the arguments are passed read-only.
  mutable BaseString m_strEventName;
  BaseString m_strTypeName;
};

// Event arguments that carry the object the event concerns.
template <class T>
class CObjectEvent : public CEventArgs {
 public:
  CObjectEvent() : m_pObject(nullptr) { m_strTypeName = "NEngine::CObjectEvent"; }
  explicit CObjectEvent(T* object) : m_pObject(object) { m_strTypeName = "NEngine::CObjectEvent"; }
  CObjectEvent(const CObjectEvent& other) = default;
  CObjectEvent& operator=(const CObjectEvent& other) = default;

  T* m_pObject;
};

}  // namespace NEngine

// The one instance of a class: the engine frame, the render system, the UI root, and the frames
// and views of other programs derive from CSingleton of themselves.
//
// m_this is a static member of a template instantiated in several modules; the dynamic linker
// merges those copies into one per process, as every module must see the same instance.
#pragma once

namespace NEngine {

template <class T>
class CSingleton {
 public:
  // A second instance is not refused: it simply becomes the one recorded. The base is built
  // before T, so the pointer is adjusted without looking at T's (not yet built) virtual table.
  __attribute__((no_sanitize("vptr"))) CSingleton() { m_this = static_cast<T*>(this); }
  ~CSingleton() { m_this = nullptr; }

  static T& Singleton() { return *m_this; }
  static T* SingletonPtr() { return m_this; }

  // Deletes the instance through its virtual destructor. True when there is no instance or the
  // deletion completed; false when an exception escaped it (m_this is then left to whatever the
  // unwinding made of it).
  static bool SingletonRelease() {
    if (!m_this) return true;
    try {
      delete m_this;
    } catch (...) {
      return false;
    }
    m_this = nullptr;
    return true;
  }

 protected:
  __attribute__((no_sanitize("vptr"))) CSingleton(const CSingleton&) { m_this = static_cast<T*>(this); }
  CSingleton& operator=(const CSingleton&) { return *this; }

  static T* m_this;
};

template <class T>
T* CSingleton<T>::m_this = nullptr;

}  // namespace NEngine

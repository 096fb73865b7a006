/*
 * Tests NEngine::CSingleton, which records the most recently constructed instance of the derived
 * class and clears the record when instances are destroyed. SingletonPtr returns the record or
 * null, and Singleton returns a reference to it. SingletonRelease deletes the recorded instance
 * and returns true, including when none exists, but returns false when the instance's destructor
 * throws.
 */
#include "engine/base/singleton.h"

#include <gtest/gtest.h>

namespace {

class Frame;

struct OtherBase {
  virtual ~OtherBase() = default;
  int padding = 0;
};

// The singleton base sits after another polymorphic base, so its address differs from Frame's.
class Frame : public OtherBase, public NEngine::CSingleton<Frame> {
 public:
  explicit Frame(bool* destroyed = nullptr) : m_pDestroyed(destroyed) {}
  ~Frame() override {
    if (m_pDestroyed) *m_pDestroyed = true;
  }
  bool* m_pDestroyed;
};

class Thrower : public NEngine::CSingleton<Thrower> {
 public:
  virtual ~Thrower() noexcept(false) { throw 1; }
};

TEST(CSingleton, ReleaseWithNoInstanceReturnsTrue) {
  EXPECT_EQ(Frame::SingletonPtr(), nullptr);
  EXPECT_TRUE(Frame::SingletonRelease());
}

TEST(CSingleton, RecordsTheInstanceForItsLifetime) {
  {
    Frame frame;
    // The record must be the Frame's own address, not that of its CSingleton base, which OtherBase
    // places at an offset.
    EXPECT_EQ(Frame::SingletonPtr(), &frame);
    EXPECT_EQ(&Frame::Singleton(), &frame);
    Frame second;  // not refused: it becomes the one recorded
    EXPECT_EQ(Frame::SingletonPtr(), &second);
  }
  EXPECT_EQ(Frame::SingletonPtr(), nullptr);
}

TEST(CSingleton, ReleaseDeletesTheInstance) {
  bool destroyed = false;
  // The new instance is never assigned anywhere, so SingletonRelease is the only route to deleting
  // it.
  new Frame(&destroyed);
  EXPECT_TRUE(Frame::SingletonRelease());
  EXPECT_TRUE(destroyed);
  EXPECT_EQ(Frame::SingletonPtr(), nullptr);
}

TEST(CSingleton, ReleaseReportsAnEscapingExceptionAsFalse) {
  new Thrower;
  // Thrower's destructor throws, yet the call returns false instead of letting the exception out.
  EXPECT_FALSE(Thrower::SingletonRelease());
}

}  // namespace

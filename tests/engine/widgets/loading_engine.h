// An engine for tests of pictures fetched at run time: it records what it is asked to load
// ("<name> <type> async|sync") and registers each name with the test's resources at once, as
// the loader would once the file is read, with the given texture and size.
#pragma once

#include <string>
#include <vector>

#include "tests/engine/support/leaf_scene.h"
#include "tests/engine/support/test_engine.h"

namespace qvtest {

class LoadingEngine : public TestEngine {
 public:
  LoadingEngine(NodeRenderSystem* system, IDirect3DTexture9* texture, float width, float height)
      : system_(system), texture_(texture), width_(width), height_(height) {}
  bool LoadResource(const char* name, NEngine::EmResType type, bool flag) override {
    loads.push_back(std::string(name) + " " + std::to_string(type) + (flag ? " async" : " sync"));
    NEngine::SVeinNodeV2& node = system_->nodes[name];
    node.m_fWidth = node.m_fFullWidth = width_;
    node.m_fHeight = node.m_fFullHeight = height_;
    node.m_pTexture = texture_;
    return true;
  }
  std::vector<std::string> loads;

 private:
  NodeRenderSystem* system_;
  IDirect3DTexture9* texture_;
  float width_, height_;
};

}  // namespace qvtest

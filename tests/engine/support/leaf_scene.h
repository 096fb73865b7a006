// A render system on a test device, drawn on the software renderer, for scenes of images and
// texts: resources are nodes the test registers by name, and the default font is the cached
// default description, as a started render manager holds it.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <string>

#include "engine/elements/root_container.h"
#include "engine/render/render_system.h"
#include "engine/resources/resource_node.h"
#include "platform/d3d9/d3d9_fixture.h"

namespace qvtest {

class NodeRenderSystem : public NEngine::CDxRenderSystem {
 public:
  NEngine::SVeinNodeV2* FindResource(const char* name) override {
    if (!name) return nullptr;
    auto found = nodes.find(name);
    return found == nodes.end() ? nullptr : &found->second;
  }
  void TakeDefaultFont() { m_pDefaultFont = GetFont(DefaultFontDesc()); }
  // The window's drawing area as the test sets it (empty: no window).
  int GetRenderRect(RECT* rect) override {
    if (!rect) return 0;
    *rect = renderRect;
    return 1;
  }

  std::map<std::string, NEngine::SVeinNodeV2> nodes;
  RECT renderRect = {0, 0, 0, 0};
};

class LeafSceneTest : public DeviceTest {
 protected:
  void SetUp() override {
    DeviceTest::SetUp();
    if (HasFatalFailure()) return;
    system_ = std::make_unique<NodeRenderSystem>();
    device_->AddRef();
    system_->m_pD3DDevice = device_;
    ASSERT_EQ(D3DXCreateSprite(device_, &system_->m_pSprite), D3D_OK);
    ASSERT_EQ(D3DXCreateLine(device_, &system_->m_pLine), D3D_OK);
    device_->SetRenderState(D3DRS_SCISSORTESTENABLE, TRUE);
    system_->TakeDefaultFont();
    ASSERT_NE(system_->GetDefaultFont(), nullptr);
    root_._SetSize(SSize(kBackWidth, kBackHeight));
  }
  void TearDown() override {
    root_.RemoveAllChild();
    for (IDirect3DTexture9* texture : textures_) texture->Release();
    system_.reset();
    DeviceTest::TearDown();
  }

  // A texture of 0xRRGGBB pixels, rows top first, owned by the fixture.
  IDirect3DTexture9* Texture(int width, int height, const std::vector<uint32_t>& pixels) {
    std::string bmp = MakeBmp(width, height, pixels);
    IDirect3DTexture9* texture = nullptr;
    EXPECT_EQ(D3DXCreateTextureFromFileInMemoryEx(device_, bmp.data(), static_cast<UINT>(bmp.size()),
                                                  D3DX_DEFAULT_NONPOW2, D3DX_DEFAULT_NONPOW2, 1, 0, D3DFMT_A8R8G8B8,
                                                  D3DPOOL_MANAGED, D3DX_FILTER_NONE, D3DX_FILTER_NONE, 0, nullptr,
                                                  nullptr, &texture),
              D3D_OK);
    if (texture) textures_.push_back(texture);
    return texture;
  }

  // Registers a whole picture under name.
  NEngine::SVeinNodeV2& AddPicture(const std::string& name, IDirect3DTexture9* texture, float width, float height) {
    NEngine::SVeinNodeV2& node = system_->nodes[name];
    node.m_fWidth = node.m_fFullWidth = width;
    node.m_fHeight = node.m_fFullHeight = height;
    node.m_pTexture = texture;
    return node;
  }

  // One frame of the root, as the render manager draws it, then the presented picture.
  void Draw() {
    Clear(0xFFFFFFFF);
    ASSERT_EQ(device_->BeginScene(), D3D_OK);
    system_->m_pSprite->Begin(D3DXSPRITE_ALPHABLEND);
    root_.RenderAt(system_.get(), SPoint(0, 0), SRect(0, 0, 0, 0));
    system_->m_pSprite->End();
    device_->EndScene();
    PresentFrame();
    if (const char* keep = std::getenv("QV_KEEP_SCREENSHOTS")) {
      std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
      qvwin::SaveScreenshotPNG(device_, (std::string(keep) + "/" + name + ".png").c_str());
    }
  }

  std::unique_ptr<NodeRenderSystem> system_;
  NEngine::CDxRootContainer root_;
  std::vector<IDirect3DTexture9*> textures_;
};

}  // namespace qvtest

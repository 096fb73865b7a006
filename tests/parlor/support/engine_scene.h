// A render system on a device of its own of any size, drawn by SDL's software renderer so that
// pixels are the same on every machine, for pictures of lobby scenes: pictures are registered by
// name from files (the test bed's generated ones, listed by the content generator), fonts are the
// engine's default.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <json/value.h>

#include "engine/elements/root_container.h"
#include "engine/support/leaf_scene.h"
#include "platform/d3d9/d3d9.h"
#include "platform/d3d9/d3dx9.h"
#include "platform/test/d3d9_hooks.h"
#include "platform/win32/kernel/codepage.h"

namespace qvtest {

class EngineScene {
 public:
  ~EngineScene() { Close(); }

  // A popup window and a device of width x height, with the render system, its sprite batch,
  // line drawer and default font. False when any of them cannot be made.
  bool Open(int width, int height) {
    width_ = width;
    height_ = height;
    // The window is as large as the frame: the device presents into it.
    static const bool registered = [] {
      WNDCLASSA windowClass{};
      windowClass.lpfnWndProc = PlainProcedure;
      windowClass.lpszClassName = "EngineSceneWindow";
      return RegisterClassA(&windowClass) != 0;
    }();
    if (!registered) return false;
    window_ = CreateWindowExA(0, "EngineSceneWindow", "scene", WS_POPUP, 0, 0, width, height, nullptr, nullptr,
                              nullptr, nullptr);
    IDirect3D9* direct3d = Direct3DCreate9(D3D_SDK_VERSION);
    if (!window_ || !direct3d) return false;
    D3DPRESENT_PARAMETERS parameters = PresentParameters(window_, width, height);
    const HRESULT created = direct3d->CreateDevice(0, D3DDEVTYPE_HAL, window_, D3DCREATE_HARDWARE_VERTEXPROCESSING,
                                                   &parameters, &device_);
    direct3d->Release();
    if (created != D3D_OK) return false;
    system_ = std::make_unique<NodeRenderSystem>();
    device_->AddRef();
    system_->m_pD3DDevice = device_;
    if (D3DXCreateSprite(device_, &system_->m_pSprite) != D3D_OK) return false;
    if (D3DXCreateLine(device_, &system_->m_pLine) != D3D_OK) return false;
    device_->SetRenderState(D3DRS_SCISSORTESTENABLE, TRUE);
    system_->TakeDefaultFont();
    return system_->GetDefaultFont() != nullptr;
  }

  void Close() {
    system_.reset();
    for (IDirect3DTexture9* texture : textures_) texture->Release();
    textures_.clear();
    if (device_) device_->Release();
    device_ = nullptr;
    if (window_) DestroyWindow(window_);
    window_ = nullptr;
  }

  // Registers the picture file under name, whole; false when it cannot be read.
  bool AddPictureFile(const std::string& name, const std::string& file) {
    IDirect3DTexture9* texture = nullptr;
    D3DXIMAGE_INFO info{};
    if (D3DXCreateTextureFromFileExA(device_, file.c_str(), D3DX_DEFAULT_NONPOW2, D3DX_DEFAULT_NONPOW2, 1, 0,
                                     D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, D3DX_FILTER_NONE, D3DX_FILTER_NONE, 0, &info,
                                     nullptr, &texture) != D3D_OK) {
      return false;
    }
    textures_.push_back(texture);
    NEngine::SVeinNodeV2& node = system_->nodes[name];
    node.m_fWidth = node.m_fFullWidth = static_cast<float>(info.Width);
    node.m_fHeight = node.m_fFullHeight = static_cast<float>(info.Height);
    node.m_pTexture = texture;
    return true;
  }

  // Every picture of the generator's listing for the program folder `folder`, under the name the
  // program asks for it by (the listing's UTF-8 names in the ANSI code page, as the files on
  // disk are named); the number registered.
  int AddProgramPictures(const Json::Value& listing, const std::string& folder) {
    int added = 0;
    for (const Json::Value& item : listing["files"]) {
      const std::string path = item["path"].asString();
      const std::string extension = path.size() < 4 ? "" : path.substr(path.size() - 4);
      if (extension != ".png" && extension != ".PNG") continue;
      added += AddPictureFile(AnsiName(path), folder + "/" + AnsiName(item["file"].asString())) ? 1 : 0;
    }
    return added;
  }

  // One frame of the root over white, presented and read back.
  bool Draw(NEngine::CDxRootContainer& root) {
    if (device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFFFFFFFF, 1.0f, 0) != D3D_OK) return false;
    if (device_->BeginScene() != D3D_OK) return false;
    system_->m_pSprite->Begin(D3DXSPRITE_ALPHABLEND);
    root.RenderAt(system_.get(), SPoint(0, 0), SRect(0, 0, 0, 0));
    system_->m_pSprite->End();
    device_->EndScene();
    if (device_->Present(nullptr, nullptr, nullptr, nullptr) != D3D_OK) return false;
    int width = 0, height = 0;
    return qvwin::test::ReadPresentedFrame(device_, &frame_, &width, &height) && width == width_ &&
           height == height_;
  }
  bool Save(const std::string& path) { return qvwin::SaveScreenshotPNG(device_, path.c_str()); }
  // 0xRRGGBB of the last frame.
  uint32_t Pixel(int x, int y) const { return frame_.at(static_cast<size_t>(y) * width_ + x) & 0xFFFFFFu; }

 private:
  // UTF-8 text in the ANSI code page (GBK).
  static std::string AnsiName(const std::string& utf8) {
    std::u16string wide(utf8.size() + 1, u'\0');
    const int units = MultiByteToWideChar(CP_UTF8, 0, utf8.c_str(), -1, &wide[0], static_cast<int>(wide.size()));
    std::string ansi(utf8.size() * 2 + 2, '\0');
    const int bytes = WideCharToMultiByte(CP_ACP, 0, wide.c_str(), units, &ansi[0], static_cast<int>(ansi.size()), nullptr, nullptr);
    ansi.resize(bytes > 0 ? static_cast<size_t>(bytes - 1) : 0);
    return ansi;
  }

  int width_ = 0;
  int height_ = 0;
  HWND window_ = nullptr;
  IDirect3DDevice9* device_ = nullptr;
  std::unique_ptr<NodeRenderSystem> system_;
  std::vector<IDirect3DTexture9*> textures_;
  std::vector<uint32_t> frame_;
};

}  // namespace qvtest

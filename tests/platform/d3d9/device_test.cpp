/*
 * Tests for the Direct3D 9 layer: creating the interface and devices, caps and display modes,
 * clears with the scissor test and with rectangles, Present with source and destination
 * rectangles, scene pairing, device loss and reset, PNG screenshots and reference counts. Most
 * tests use DeviceTest, which puts a device on its own window, drawn by the software renderer. A
 * test draws, then either calls PresentFrame, which presents the whole back buffer and reads back
 * what the window shows, or presents and reads back itself. Extent, Pixel and CountPixels then
 * inspect that frame.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "platform/win32/kernel/files/paths.h"
#include "tests/platform/d3d9/d3d9_fixture.h"
#include "tests/platform/win32/scratch_folder.h"

namespace {

using qvtest::DeviceTest;

// 31 is not the version the header names, so no interface is made.
TEST(Direct3DTest, RefusesAnotherSdkVersion) { EXPECT_EQ(Direct3DCreate9(31), nullptr); }

TEST(Direct3DTest, ReportsHalCapsAndADisplayModeWithAFormat) {
  IDirect3D9* direct3d = Direct3DCreate9(D3D_SDK_VERSION);
  ASSERT_NE(direct3d, nullptr);
  D3DCAPS9 caps{};
  ASSERT_EQ(direct3d->GetDeviceCaps(0, D3DDEVTYPE_HAL, &caps), D3D_OK);
  EXPECT_TRUE(caps.DevCaps & D3DDEVCAPS_HWTRANSFORMANDLIGHT);
  D3DDISPLAYMODE mode{};
  ASSERT_EQ(direct3d->GetAdapterDisplayMode(0, &mode), D3D_OK);
  EXPECT_NE(mode.Format, D3DFMT_UNKNOWN);
  EXPECT_GT(mode.Width, 0u);
  // Only adapter 0 exists here; asking for adapter 1 fails.
  EXPECT_EQ(direct3d->GetAdapterDisplayMode(1, &mode), D3DERR_INVALIDCALL);
  // Release answering 0 shows this was the only reference.
  EXPECT_EQ(direct3d->Release(), 0u);
}

TEST(Direct3DTest, CreateDeviceRefusesMissingOrDeadWindows) {
  IDirect3D9* direct3d = Direct3DCreate9(D3D_SDK_VERSION);
  ASSERT_NE(direct3d, nullptr);
  // Set to a value other than null so the test can see that a refused creation writes nullptr.
  IDirect3DDevice9* device = reinterpret_cast<IDirect3DDevice9*>(1);
  D3DPRESENT_PARAMETERS parameters = qvtest::PresentParameters(nullptr);
  EXPECT_EQ(direct3d->CreateDevice(0, D3DDEVTYPE_HAL, nullptr, D3DCREATE_MULTITHREADED, &parameters, &device),
            D3DERR_INVALIDCALL);
  EXPECT_EQ(device, nullptr);
  HWND window = qvtest::MakeWindow();
  ASSERT_NE(window, nullptr);
  // A destroyed window is refused like a missing one, and so are missing present parameters.
  DestroyWindow(window);
  parameters = qvtest::PresentParameters(window);
  EXPECT_EQ(direct3d->CreateDevice(0, D3DDEVTYPE_HAL, window, D3DCREATE_MULTITHREADED, &parameters, &device),
            D3DERR_INVALIDCALL);
  EXPECT_EQ(direct3d->CreateDevice(0, D3DDEVTYPE_HAL, window, D3DCREATE_MULTITHREADED, nullptr, &device),
            D3DERR_INVALIDCALL);
  direct3d->Release();
}

TEST_F(DeviceTest, HeadlessTheRendererIsSoftwareUnlessTheEnvironmentNamesOne) {
  const char* named = std::getenv("SDL_RENDER_DRIVER");
  // An unset or empty variable counts as asking for the software renderer.
  EXPECT_EQ(qvwin::test::RendererName(device_), named && *named ? named : "software");
}

TEST_F(DeviceTest, ClearFillsTheWholeFrameWithTheColour) {
  Clear(D3DCOLOR_XRGB(10, 20, 30));
  PresentFrame();
  // XRGB(10, 20, 30) reads back as 0x0A141E, and every one of the 200 * 150 = 30000 pixels must
  // have it.
  EXPECT_EQ(CountPixels(0x0A141E), qvtest::kBackWidth * qvtest::kBackHeight);
}

TEST_F(DeviceTest, ClearHonoursTheScissorRectangleOnlyWhileTheTestIsOn) {
  Clear(D3DCOLOR_XRGB(0, 0, 0));
  RECT scissor{10, 20, 50, 40};
  ASSERT_EQ(device_->SetScissorRect(&scissor), D3D_OK);
  // With the test off the white clear covers the whole frame, so the later extent is measured
  // against white.
  Clear(D3DCOLOR_XRGB(255, 255, 255));  // test off: everything
  ASSERT_EQ(device_->SetRenderState(D3DRS_SCISSORTESTENABLE, TRUE), D3D_OK);
  Clear(D3DCOLOR_XRGB(0, 0, 255));
  PresentFrame();
  RECT blue = Extent(0xFFFFFF);
  EXPECT_EQ(blue.left, 10);
  EXPECT_EQ(blue.top, 20);
  EXPECT_EQ(blue.right, 50);
  EXPECT_EQ(blue.bottom, 40);
  // The scissor rectangle is 40 wide and 20 high: 800 blue pixels, bounded exactly by 10,20 to
  // 50,40.
  EXPECT_EQ(CountPixels(0x0000FF), 40 * 20);
  RECT read{};
  ASSERT_EQ(device_->GetScissorRect(&read), D3D_OK);
  EXPECT_EQ(read.right, 50);
}

TEST_F(DeviceTest, ClearOfRectanglesFillsOnlyThem) {
  Clear(D3DCOLOR_XRGB(0, 0, 0));
  RECT rects[2] = {{0, 0, 5, 5}, {100, 100, 110, 102}};
  ASSERT_EQ(device_->Clear(2, rects, D3DCLEAR_TARGET, D3DCOLOR_XRGB(0, 255, 0), 1.0f, 0), D3D_OK);
  // A count of 1 with no rectangle array is refused.
  EXPECT_EQ(device_->Clear(1, nullptr, D3DCLEAR_TARGET, 0, 1.0f, 0), D3DERR_INVALIDCALL);
  PresentFrame();
  // The rectangles are 5 by 5 and 10 by 2: 25 + 20 green pixels; 4,4 and 109,101 are the last
  // pixel inside each, right and bottom being exclusive.
  EXPECT_EQ(CountPixels(0x00FF00), 25 + 20);
  EXPECT_EQ(Pixel(4, 4), 0x00FF00u);
  EXPECT_EQ(Pixel(109, 101), 0x00FF00u);
}

TEST_F(DeviceTest, PresentCopiesTheSourceRectangleToTheDestination) {
  Clear(D3DCOLOR_XRGB(0, 0, 0));
  ASSERT_EQ(device_->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
  RECT red{0, 0, 10, 10};
  ASSERT_EQ(device_->Clear(1, &red, D3DCLEAR_TARGET, D3DCOLOR_XRGB(255, 0, 0), 1.0f, 0), D3D_OK);
  RECT source{0, 0, 20, 20}, dest{50, 60, 70, 80};
  // Source and destination are both 20 by 20, so the red 10 by 10 corner lands at 50,60 to 60,70
  // with no scaling.
  ASSERT_EQ(device_->Present(&source, &dest, window_, nullptr), D3D_OK);
  std::vector<uint32_t> frame;
  int width = 0, height = 0;
  ASSERT_TRUE(qvwin::test::ReadPresentedFrame(device_, &frame, &width, &height));
  // Read into frame_ by hand, since PresentFrame would present the whole buffer again.
  frame_ = frame;
  RECT box = Extent(0x000000);
  EXPECT_EQ(box.left, 50);
  EXPECT_EQ(box.top, 60);
  EXPECT_EQ(box.right, 60);
  EXPECT_EQ(box.bottom, 70);
}

TEST_F(DeviceTest, SceneCallsPairUp) {
  // EndScene without BeginScene, and a second BeginScene inside a scene, are both refused.
  EXPECT_EQ(device_->EndScene(), D3DERR_INVALIDCALL);
  EXPECT_EQ(device_->BeginScene(), D3D_OK);
  EXPECT_EQ(device_->BeginScene(), D3DERR_INVALIDCALL);
  EXPECT_EQ(device_->EndScene(), D3D_OK);
}

TEST_F(DeviceTest, ForcedLossReportsLostUntilReset) {
  EXPECT_EQ(device_->TestCooperativeLevel(), D3D_OK);
  ID3DXSprite* sprite = nullptr;
  ID3DXFont* font = nullptr;
  ASSERT_EQ(D3DXCreateSprite(device_, &sprite), D3D_OK);
  ASSERT_EQ(D3DXCreateFontA(device_, 12, 0, 0, 1, FALSE, DEFAULT_CHARSET, 0, 0, 0, "Arial", &font), D3D_OK);
  // The sprite and font are made before the loss so they hold renderer resources when it comes.
  qvwin::test::ForceDeviceLost();
  EXPECT_EQ(device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0, 1.0f, 0), D3D_OK);  // accepted, draws nothing
  EXPECT_EQ(device_->Present(nullptr, nullptr, nullptr, nullptr), D3DERR_DEVICELOST);
  EXPECT_EQ(device_->TestCooperativeLevel(), D3DERR_DEVICENOTRESET);
  // Objects that still hold renderer resources keep the reset from happening, as on Windows.
  EXPECT_EQ(device_->Reset(&parameters_), D3DERR_INVALIDCALL);
  EXPECT_EQ(device_->TestCooperativeLevel(), D3DERR_DEVICENOTRESET);
  // Releasing both objects' resources is what lets the next Reset succeed; they are restored only
  // after it.
  ASSERT_EQ(sprite->OnLostDevice(), D3D_OK);
  ASSERT_EQ(font->OnLostDevice(), D3D_OK);
  ASSERT_EQ(device_->Reset(&parameters_), D3D_OK);
  EXPECT_EQ(device_->TestCooperativeLevel(), D3D_OK);
  ASSERT_EQ(sprite->OnResetDevice(), D3D_OK);
  ASSERT_EQ(font->OnResetDevice(), D3D_OK);
  // Render states are back to their defaults.
  DWORD scissor = 1;
  ASSERT_EQ(device_->GetRenderState(D3DRS_SCISSORTESTENABLE, &scissor), D3D_OK);
  EXPECT_EQ(scissor, 0u);
  // And frames draw again, fonts included.
  Clear(D3DCOLOR_XRGB(255, 255, 255));
  RECT rect{0, 0, 100, 20};
  // -1 means the string runs to its terminator; DrawTextA answers with the height drawn, so any
  // text gives more than 0.
  EXPECT_GT(font->DrawTextA(nullptr, "Hello", -1, &rect, DT_LEFT, D3DCOLOR_XRGB(0, 0, 0)), 0);
  PresentFrame();
  EXPECT_GT(CountPixels(0x000000), 0);
  font->Release();
  sprite->Release();
}

TEST_F(DeviceTest, ScreenshotWritesWhatWasPresentedAsPng) {
  qvtest::ScratchFolder folder;
  std::string path = folder.Windows("shot.png");
  // Called with the device before anything is presented, which must fail; after the Present it is
  // called with the window.
  EXPECT_FALSE(qvwin::SaveScreenshotPNG(device_, path.c_str()));  // nothing presented yet
  Clear(D3DCOLOR_XRGB(0, 128, 255));
  RECT corner{0, 0, 3, 2};
  ASSERT_EQ(device_->Clear(1, &corner, D3DCLEAR_TARGET, D3DCOLOR_XRGB(255, 0, 0), 1.0f, 0), D3D_OK);
  ASSERT_EQ(device_->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
  ASSERT_TRUE(qvwin::SaveScreenshotPNG(window_, path.c_str()));
  // Windows gives the path the API takes and Host the one std::ifstream opens, both naming the
  // same file.
  std::ifstream file(folder.Host("shot.png"), std::ios::binary);
  std::string png((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  ASSERT_GT(png.size(), 8u);
  // A PNG signature starts with one byte and then the letters PNG.
  EXPECT_EQ(png.substr(1, 3), "PNG");
  // Read back through the texture maker: same size, same pixels.
  D3DXIMAGE_INFO info{};
  IDirect3DTexture9* texture = nullptr;
  ASSERT_EQ(D3DXCreateTextureFromFileExA(device_, path.c_str(), D3DX_DEFAULT_NONPOW2, D3DX_DEFAULT_NONPOW2, 1, 0,
                                         D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, D3DX_FILTER_NONE, D3DX_FILTER_NONE, 0,
                                         &info, nullptr, &texture),
            D3D_OK);
  EXPECT_EQ(info.Width, static_cast<UINT>(qvtest::kBackWidth));
  EXPECT_EQ(info.Height, static_cast<UINT>(qvtest::kBackHeight));
  EXPECT_EQ(info.ImageFileFormat, D3DXIFF_PNG);
  D3DLOCKED_RECT locked{};
  ASSERT_EQ(texture->LockRect(0, &locked, nullptr, D3DLOCK_READONLY), D3D_OK);
  const auto* pixels = static_cast<const uint32_t*>(locked.pBits);
  // Red covers x 0 to 2 of rows 0 and 1, so pixels 0 and 2 are red and 3 is the background; Pitch
  // / 4 is the pixels per row, so 2 * Pitch / 4 is row 2, outside the corner.
  EXPECT_EQ(pixels[0], 0xFFFF0000u);
  EXPECT_EQ(pixels[2], 0xFFFF0000u);
  EXPECT_EQ(pixels[3], 0xFF0080FFu);
  EXPECT_EQ(pixels[2 * locked.Pitch / 4], 0xFF0080FFu);
  texture->UnlockRect(0);
  texture->Release();
}

}  // namespace

namespace {

// The device, with its renderer and window, goes with the last reference its D3DX objects and
// textures held.
TEST(DeviceLifetimeTest, SpritesFontsLinesAndTexturesGiveBackTheirDeviceReference) {
  HWND window = qvtest::MakeWindow();
  ASSERT_NE(window, nullptr);
  IDirect3D9* direct3d = Direct3DCreate9(D3D_SDK_VERSION);
  D3DPRESENT_PARAMETERS parameters = qvtest::PresentParameters(window);
  IDirect3DDevice9* device = nullptr;
  ASSERT_EQ(direct3d->CreateDevice(0, D3DDEVTYPE_HAL, window, D3DCREATE_MULTITHREADED, &parameters, &device), D3D_OK);
  direct3d->Release();
  ID3DXSprite* sprite = nullptr;
  ID3DXFont* font = nullptr;
  ID3DXLine* line = nullptr;
  ASSERT_EQ(D3DXCreateSprite(device, &sprite), D3D_OK);
  ASSERT_EQ(D3DXCreateFontA(device, 12, 0, 0, 1, FALSE, DEFAULT_CHARSET, 0, 0, 0, "Arial", &font), D3D_OK);
  ASSERT_EQ(D3DXCreateLine(device, &line), D3D_OK);
  IDirect3DTexture9* texture = qvtest::SolidTexture(device, 4, 4, 0xFFFFFFFFu);
  ASSERT_NE(texture, nullptr);
  // Each object answers 0, holding the only reference to itself.
  EXPECT_EQ(sprite->Release(), 0u);
  EXPECT_EQ(font->Release(), 0u);
  EXPECT_EQ(line->Release(), 0u);
  EXPECT_EQ(texture->Release(), 0u);
  // Only once the D3DX objects and the texture have given their device references back does the
  // device's own Release reach 0.
  EXPECT_EQ(device->Release(), 0u);
  DestroyWindow(window);
}

}  // namespace

/*
 * Loads textures from BMP and PNG bytes built in the test, then reads them back through LockRect
 * or draws them with a sprite. FromMemory fixes the load options: the picture's own size, one
 * level, A8R8G8B8, the managed pool and no filtering, so locked texels compare one for one with
 * the input. Further tests cover refused input, creating and locking a texture on another thread,
 * and keeping pixels across a device reset.
 */
#include <gtest/gtest.h>

#include <thread>

#include "tests/platform/d3d9/d3d9_fixture.h"

namespace {

using qvtest::DeviceTest;

HRESULT FromMemory(IDirect3DDevice9* device, const std::string& bytes, D3DXIMAGE_INFO* info,
                   IDirect3DTexture9** texture) {
  return D3DXCreateTextureFromFileInMemoryEx(device, bytes.data(), static_cast<UINT>(bytes.size()),
                                             D3DX_DEFAULT_NONPOW2, D3DX_DEFAULT_NONPOW2, 1, 0, D3DFMT_A8R8G8B8,
                                             D3DPOOL_MANAGED, D3DX_FILTER_NONE, D3DX_FILTER_NONE, 0, info, nullptr,
                                             texture);
}

TEST_F(DeviceTest, BmpFromMemoryGivesItsSizeAndPixels) {
  std::vector<uint32_t> pixels = {0x112233, 0x445566, 0x778899, 0xAABBCC, 0xDDEEFF, 0x010203};
  std::string bmp = qvtest::MakeBmp(3, 2, pixels);
  D3DXIMAGE_INFO info{};
  IDirect3DTexture9* texture = nullptr;
  ASSERT_EQ(FromMemory(device_, bmp, &info, &texture), D3D_OK);
  EXPECT_EQ(info.Width, 3u);
  EXPECT_EQ(info.Height, 2u);
  EXPECT_EQ(info.ImageFileFormat, D3DXIFF_BMP);
  D3DSURFACE_DESC desc{};
  ASSERT_EQ(texture->GetLevelDesc(0, &desc), D3D_OK);
  EXPECT_EQ(desc.Width, 3u);
  EXPECT_EQ(desc.Format, D3DFMT_A8R8G8B8);
  D3DLOCKED_RECT locked{};
  ASSERT_EQ(texture->LockRect(0, &locked, nullptr, D3DLOCK_READONLY), D3D_OK);
  // A pitch of 12 is 3 texels of 4 bytes with no padding, so the six texels are contiguous and
  // index i lines up with pixels[i].
  EXPECT_EQ(locked.Pitch, 12);
  const auto* bits = static_cast<const uint32_t*>(locked.pBits);
  // The BMP colours carry no alpha, so each texel gains a full 0xFF alpha byte.
  for (size_t i = 0; i < pixels.size(); ++i) EXPECT_EQ(bits[i], 0xFF000000u | pixels[i]) << i;
  EXPECT_EQ(texture->LockRect(0, &locked, nullptr, 0), D3DERR_INVALIDCALL);  // already locked
  ASSERT_EQ(texture->UnlockRect(0), D3D_OK);
  texture->Release();
}

TEST_F(DeviceTest, PngFromMemoryKeepsItsAlpha) {
  std::string png = qvtest::MakePng(2, 1, {0x80FF0000u, 0x00000000u});
  D3DXIMAGE_INFO info{};
  IDirect3DTexture9* texture = nullptr;
  ASSERT_EQ(FromMemory(device_, png, &info, &texture), D3D_OK);
  EXPECT_EQ(info.ImageFileFormat, D3DXIFF_PNG);
  EXPECT_EQ(info.Width, 2u);
  D3DLOCKED_RECT locked{};
  // The test expects the decoded texels to be readable even through a D3DLOCK_DISCARD lock.
  ASSERT_EQ(texture->LockRect(0, &locked, nullptr, D3DLOCK_DISCARD), D3D_OK);
  EXPECT_EQ(static_cast<uint32_t*>(locked.pBits)[0], 0x80FF0000u);
  // For the transparent texel only its alpha is checked.
  EXPECT_EQ(static_cast<uint32_t*>(locked.pBits)[1] >> 24, 0u);
  texture->UnlockRect(0);
  texture->Release();
}

TEST_F(DeviceTest, PngFromMemoryKeepsEachChannelInItsPlace) {
  // Every channel of every texel differs, so an exchanged pair of channels shows.
  const std::vector<uint32_t> pixels = {0x80112233u, 0xFF445566u, 0x01778899u, 0x00AABBCCu, 0x7FDDEEF0u, 0xC0010203u};
  std::string png = qvtest::MakePng(3, 2, pixels);
  IDirect3DTexture9* texture = nullptr;
  ASSERT_EQ(FromMemory(device_, png, nullptr, &texture), D3D_OK);
  D3DLOCKED_RECT locked{};
  ASSERT_EQ(texture->LockRect(0, &locked, nullptr, D3DLOCK_READONLY), D3D_OK);
  const auto* bits = static_cast<const uint32_t*>(locked.pBits);
  // The loaded texels must equal the input words exactly, alpha byte included.
  for (size_t i = 0; i < pixels.size(); ++i) EXPECT_EQ(bits[i], pixels[i]) << i;
  texture->UnlockRect(0);
  texture->Release();
}

TEST_F(DeviceTest, MalformedPicturesAreRefusedWithoutATexture) {
  // The cases are an empty buffer, text that is no picture, a PNG signature followed by two zero
  // bytes, and a BMP cut to its first 40 bytes.
  const std::string cases[] = {"", "not a picture", std::string("\x89PNG\r\n\x1a\n\0\0", 10),
                               qvtest::MakeBmp(4, 4, std::vector<uint32_t>(16)).substr(0, 40)};
  for (const std::string& bytes : cases) {
    // The pointer starts as a non-null dummy, so the check below proves a failed load writes null
    // into it.
    IDirect3DTexture9* texture = reinterpret_cast<IDirect3DTexture9*>(1);
    HRESULT result = bytes.empty() ? D3DXCreateTextureFromFileInMemoryEx(
                                         device_, "", 0, D3DX_DEFAULT_NONPOW2, D3DX_DEFAULT_NONPOW2, 1, 0,
                                         D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, D3DX_FILTER_NONE, D3DX_FILTER_NONE, 0,
                                         nullptr, nullptr, &texture)
                                   : FromMemory(device_, bytes, nullptr, &texture);
    EXPECT_TRUE(FAILED(result)) << bytes.size();
    EXPECT_EQ(texture, nullptr);
  }
  IDirect3DTexture9* texture = nullptr;
  // A path to a file that does not exist fails as well; here only the result code is checked.
  EXPECT_TRUE(FAILED(D3DXCreateTextureFromFileExA(device_, "no\\such\\file.png", D3DX_DEFAULT_NONPOW2,
                                                  D3DX_DEFAULT_NONPOW2, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED,
                                                  D3DX_FILTER_NONE, D3DX_FILTER_NONE, 0, nullptr, nullptr,
                                                  &texture)));
}

TEST_F(DeviceTest, TextureMadeAndLockedOnALoaderThreadDrawsOnTheRenderThread) {
  IDirect3DTexture9* texture = nullptr;
  HRESULT result = E_FAIL;
  // The lambda captures by reference, and result and texture are read only after join, which
  // orders the loader's writes before those reads.
  std::thread loader([&] {
    // As the record loader does: decode, then write only the alpha plane through a discard lock.
    std::string bmp = qvtest::MakeBmp(8, 8, std::vector<uint32_t>(64, 0x00FF00));
    result = FromMemory(device_, bmp, nullptr, &texture);
    if (FAILED(result)) return;
    D3DLOCKED_RECT locked{};
    if (FAILED(texture->LockRect(0, &locked, nullptr, D3DLOCK_DISCARD))) return;
    for (int y = 0; y < 8; ++y) {
      auto* row = static_cast<uint8_t*>(locked.pBits) + y * locked.Pitch;
      // Byte 3 of each 4-byte A8R8G8B8 texel is alpha. The left four columns become opaque and the
      // right four clear, leaving the green colour bytes untouched.
      for (int x = 0; x < 8; ++x) row[x * 4 + 3] = x < 4 ? 0xFF : 0x00;
    }
    texture->UnlockRect(0);
  });
  loader.join();
  ASSERT_EQ(result, D3D_OK);
  ID3DXSprite* sprite = nullptr;
  ASSERT_EQ(D3DXCreateSprite(device_, &sprite), D3D_OK);
  Clear(D3DCOLOR_XRGB(0, 0, 0));
  sprite->Begin(D3DXSPRITE_ALPHABLEND);
  D3DXVECTOR3 at(30, 30, 0);
  sprite->Draw(texture, nullptr, nullptr, &at, 0xFFFFFFFFu);
  sprite->End();
  PresentFrame();
  // Only the four opaque columns of eight rows show: 32 green pixels from x 30 up to the exclusive
  // edge 34.
  EXPECT_EQ(CountPixels(0x00FF00), 4 * 8);
  RECT box = Extent(0);
  EXPECT_EQ(box.left, 30);
  EXPECT_EQ(box.right, 34);
  sprite->Release();
  // Released on another thread: the render thread frees what the renderer held at its next frame.
  std::thread releaser([&] { texture->Release(); });
  releaser.join();
  // The frame presented after the cross-thread release is where the render thread gets to free
  // what it held.
  Clear(D3DCOLOR_XRGB(0, 0, 0));
  PresentFrame();
}

TEST_F(DeviceTest, TexturesSurviveAResetWithTheirPixels) {
  IDirect3DTexture9* red = qvtest::SolidTexture(device_, 10, 10, 0xFFFF0000u);
  ID3DXSprite* sprite = nullptr;
  ASSERT_EQ(D3DXCreateSprite(device_, &sprite), D3D_OK);
  auto draw = [&] {
    Clear(D3DCOLOR_XRGB(0, 0, 0));
    sprite->Begin(D3DXSPRITE_ALPHABLEND);
    sprite->Draw(red, nullptr, nullptr, nullptr, 0xFFFFFFFFu);
    sprite->End();
    PresentFrame();
  };
  draw();
  EXPECT_EQ(CountPixels(0xFF0000), 100);
  // The device is forced into the lost state. The sprite drops its device resources before Reset
  // and recreates them after it, and the managed texture must still draw its 100 red pixels
  // without being reloaded.
  qvwin::test::ForceDeviceLost();
  sprite->OnLostDevice();
  ASSERT_EQ(device_->Reset(&parameters_), D3D_OK);
  sprite->OnResetDevice();
  draw();
  EXPECT_EQ(CountPixels(0xFF0000), 100);
  sprite->Release();
  red->Release();
}

}  // namespace

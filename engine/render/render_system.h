// The objects that own the Direct3D device and draw a frame: the device holder, the render
// manager (font cache, the root to draw, the volume table of the sound kinds) and the render
// system, which joins the manager with the main window. Every element reaches the render system
// through CSingleton<CDxRenderSystem>.
#pragma once

#include "engine/base/base_string.h"
#include "engine/base/map_template.h"
#include "engine/base/singleton.h"
#include "engine/render/render_wnd.h"
#include "engine/resources/resource_loader.h"
#include "engine/resources/resource_types.h"
#include "platform/d3d9/d3d9.h"
#include "platform/d3d9/d3dx9.h"

namespace NEngine {

class CDxRootContainer;

class CDxDevice {
 public:
  CDxDevice() = default;
  // Releases the line drawer, the sprite batch and the device, in that order.
  virtual ~CDxDevice();
  CDxDevice(const CDxDevice&) = delete;
  CDxDevice& operator=(const CDxDevice&) = delete;

  ID3DXLine* m_pLine = nullptr;
  ID3DXSprite* m_pSprite = nullptr;
  IDirect3DDevice9* m_pD3DDevice = nullptr;
};

// The font cache's key: the whole 56-byte description, ordered byte by byte (bytes after the face
// name's terminator count too).
struct FontKey {
  D3DXFONT_DESCA desc;
};
bool operator<(const FontKey& a, const FontKey& b);
bool operator==(const FontKey& a, const FontKey& b);

class CDxRenderManager : public CDxDevice {
 public:
  CDxRenderManager();
  ~CDxRenderManager() override;

  virtual bool OmitResource();
  // State 1: every cached font hears that the device was lost; state 2: that it was reset.
  virtual bool NotifyFonts(int state);
  // Stores the root first; false when the sprite batch, the device or the root is missing.
  virtual bool InitManager(CDxRootContainer* root);
  virtual bool RenderRoot();
  virtual SVeinNodeV2* FindResource(const char* name);
  // Cached per byte-identical description; fonts live as long as the manager.
  virtual ID3DXFont* GetFont(const D3DXFONT_DESCA& desc);

  // The default description: 12 pixels high, "宋体".
  static D3DXFONT_DESCA DefaultFontDesc();
  ID3DXFont* GetDefaultFont() const { return m_pDefaultFont; }
  CDxRootContainer* GetRoot() const { return m_pRoot; }

  // Loads by kind; async queues the expensive work for the loader threads, otherwise it is done
  // before the call returns. A pack that cannot be read registers nothing and answers false.
  bool LoadResource(const char* name, EmResType type, bool async);
  // Registers a picture file at once and decodes it only when the loader's deferred jobs are
  // finished (CDxResourceLoader::FinishDeferredJobs) or the picture is loaded again; false when
  // it cannot be read.
  bool DeferPicture(const char* name);
  // While at least one deferral is open, the windows' picture helpers register pictures with
  // DeferPicture instead of decoding them (windows built hidden at start).
  void OpenPictureDeferral() { ++m_nPictureDeferrals; }
  void ClosePictureDeferral() { --m_nPictureDeferrals; }
  bool DefersPictures() const { return m_nPictureDeferrals > 0; }
  // While at least one decode queue is open, pictures loaded by file name are registered at once
  // and decoded on the loader threads (CDxResourceLoader::QueueImageFile), and the next frame
  // waits for them, so none is drawn missing. For a program's start: its views load many
  // pictures before anything is shown, and the decoding overlaps what the start does next.
  void OpenDecodeQueue() { ++m_nDecodeQueues; }
  void CloseDecodeQueue() { --m_nDecodeQueues; }
  bool QueuesDecodes() const { return m_nDecodeQueues > 0; }
  // pack/sound; the item part of the name is ignored.
  CMusic* FindMusic(const char* name);
  SoundResMap& GetSoundMap() { return m_mapSounds; }
  // Stops and joins the loader's threads and drops the jobs still queued; the device and the
  // maps may go afterwards.
  void StopLoader();
  CDxResourceLoader& GetLoader() { return m_Loader; }

  // Volumes 0 to 100 of the sound kinds; all 100 after construction.
  void SetVolume(SoundType kind, LONG volume);
  LONG GetVolume(SoundType kind) const;

 protected:
  // Releases the fonts, the textures, the maps, the line drawer, the sprite batch and the device.
  void ReleaseResources();
  void ReleaseAll() { ReleaseResources(); }

  CMapTemplate<FontKey, ID3DXFont*, CMapAlloc> m_mapFonts;
  CDxRootContainer* m_pRoot = nullptr;
  ID3DXFont* m_pDefaultFont = nullptr;
  ImageResMap m_mapImages;
  CDxResourceLoader m_Loader;
  LONG m_nVolumes[kSoundTypeCount] = {100, 100, 100, 100};
  SoundResMap m_mapSounds;
  int m_nPictureDeferrals = 0;
  int m_nDecodeQueues = 0;
};

class CDxRenderSystem : public CDxRenderManager, public CRenderWndW, public CSingleton<CDxRenderSystem> {
 public:
  CDxRenderSystem();
  ~CDxRenderSystem() override;

  // The main window, its device, the line drawer and the sprite batch; true only when both
  // drawers exist.
  bool InitRender(int width, int height, const char* title);
  bool InitDevice(HWND window, int width, int height);
  // One frame; always true.
  bool RenderFrame(const RGNDATA* dirtyRegion) override;
  // True when the reset failed.
  bool ResetDevice();
  bool IsDeviceLost() const { return m_bDeviceLost != 0; }

 protected:
  void OnCloseWindow() override;
  void OnAboutBox() override;

 private:
  D3DPRESENT_PARAMETERS m_PresentParams;
  BYTE m_bDeviceLost;
};

}  // namespace NEngine

/*
 * Holds and drives the Direct3D 9 device that every frame is drawn with. CDxDevice releases the
 * line drawer, the sprite batch and the device. CDxRenderManager adds the font cache, the image
 * and sound maps that its resource loader fills, the volume table and the root container, and
 * draws the root inside one sprite batch. CDxRenderSystem joins the manager to the main window: it
 * creates the device after the window, and on each paint it clears, draws the root and presents,
 * or resets the device once it was lost. InitRender must run before InitManager, which needs the
 * sprite batch and the device, and StopLoader must run before the maps and the device are
 * released.
 */
#include "engine/render/render_system.h"

#include <cstdio>
#include <cstring>

#include "engine/base/string_utility.h"
#include "engine/elements/root_container.h"
#include "engine/render/dx_engine.h"
#include "platform/win32/kernel/codepage.h"
#include "platform/win32/kernel/handles.h"
#include "platform/win32/user/dialogs/msgbox.h"
#include "platform/win32/user/display/paint.h"

namespace NEngine {

// ---- CDxDevice ----

CDxDevice::~CDxDevice() {
  // Released in reverse order of creation: the line drawer and the sprite batch were made from the
  // device, so the device goes last. Each pointer is nulled, so running this after
  // ReleaseResources, as the render manager's destruction does, releases nothing twice.
  if (m_pLine != nullptr) m_pLine->Release();
  m_pLine = nullptr;
  if (m_pSprite != nullptr) m_pSprite->Release();
  m_pSprite = nullptr;
  if (m_pD3DDevice != nullptr) m_pD3DDevice->Release();
  m_pD3DDevice = nullptr;
}

// ---- the font cache key ----

bool operator<(const FontKey& a, const FontKey& b) { return std::memcmp(&a.desc, &b.desc, sizeof(a.desc)) < 0; }

// Compares the same raw bytes as operator<, so two descriptions that are equal field by field but
// differ past the face name's terminator are separate cache entries.
bool operator==(const FontKey& a, const FontKey& b) { return std::memcmp(&a.desc, &b.desc, sizeof(a.desc)) == 0; }

// ---- CDxRenderManager ----

CDxRenderManager::CDxRenderManager() : m_Loader(&m_mapImages, &m_mapSounds, this) {}

// The loader threads are stopped before the maps and the device they write into are released.
CDxRenderManager::~CDxRenderManager() {
  StopLoader();
  ReleaseResources();
}

// Zeroing the whole description first gives 0 to every field not set here and fixes the tail bytes
// of the face name, which the byte-wise font key compares, so each call yields the same key and
// GetFont hits the cache.
D3DXFONT_DESCA CDxRenderManager::DefaultFontDesc() {
  D3DXFONT_DESCA desc;
  std::memset(&desc, 0, sizeof(desc));
  desc.Height = 12;
  desc.MipLevels = D3DX_DEFAULT;
  desc.CharSet = DEFAULT_CHARSET;
  std::strcpy(desc.FaceName, "宋体");
  return desc;
}

bool CDxRenderManager::OmitResource() { return true; }

// ResetDevice calls this with 1 before Reset and with 2 after a successful one. Any other state
// touches no font and still returns true.
bool CDxRenderManager::NotifyFonts(int state) {
  for (int i = 0; i < m_mapFonts.GetSize(); ++i) {
    ID3DXFont* font = m_mapFonts.GetAt(i)->m_Value;
    if (state == 1) font->OnLostDevice();
    if (state == 2) font->OnResetDevice();
  }
  return true;
}

// The default font is created here, so the device must already exist. The loader threads start
// only after the checks pass, so a failed init leaves them stopped.
bool CDxRenderManager::InitManager(CDxRootContainer* root) {
  m_pRoot = root;
  if (m_pSprite == nullptr || m_pD3DDevice == nullptr || m_pRoot == nullptr) return false;
  m_pDefaultFont = GetFont(DefaultFontDesc());
  m_Loader.StartLoaders();
  return true;
}

bool CDxRenderManager::RenderRoot() {
  // Pictures queued while decodes were queued are drawn whole or not at all; sounds and packs
  // loaded without waiting still come when they come.
  if (m_Loader.HasAwaitedJobs()) m_Loader.FinishAwaitedJobs();
  // Every element draws through this one sprite batch, with alpha blending; RenderFrame calls this
  // between BeginScene and EndScene. The root is drawn at origin (0, 0).
  m_pSprite->Begin(D3DXSPRITE_ALPHABLEND);
  if (m_pRoot != nullptr) m_pRoot->RenderAt(this, SPoint(0, 0), SRect(0, 0, 0, 0));
  m_pSprite->End();
  return true;
}

// The name is lowercased before it is split, so lookup ignores case. It is resolved through three
// levels (pack, folder, item), and a missing level at any of them returns null.
SVeinNodeV2* CDxRenderManager::FindResource(const char* name) {
  if (name == nullptr || *name == '\0') return nullptr;
  BaseString pack, folder, item;
  SplitResourceName(LowerName(name), pack, folder, item);
  int p = m_mapImages.Find(pack);
  if (p < 0) return nullptr;
  ImageFolderMap& folders = m_mapImages.GetAt(p)->m_Value;
  int f = folders.Find(folder);
  if (f < 0) return nullptr;
  ImageItemMap& items = folders.GetAt(f)->m_Value;
  int i = items.Find(item);
  return i < 0 ? nullptr : &items.GetAt(i)->m_Value;
}

// Same split as FindResource, but only the pack and sound levels are looked up.
CMusic* CDxRenderManager::FindMusic(const char* name) {
  if (name == nullptr) return nullptr;
  BaseString pack, sound, item;
  SplitResourceName(LowerName(name), pack, sound, item);
  int p = m_mapSounds.Find(pack);
  if (p < 0) return nullptr;
  SoundNameMap& sounds = m_mapSounds.GetAt(p)->m_Value;
  int s = sounds.Find(sound);
  return s < 0 ? nullptr : &sounds.GetAt(s)->m_Value;
}

// Each case returns its own answer, and a kind with no case falls out to false. The loader is told
// the kind by number: 0 for image packs, 1 for sound packs, 2 for record packs.
bool CDxRenderManager::LoadResource(const char* name, EmResType type, bool async) {
  switch (type) {
    // A pack that cannot be read has told the user so, and registered nothing: false.
    case RES_IMAGE_PACK:
      if (m_pD3DDevice == nullptr) return false;
      return m_Loader.LoadByType(0, name, async);
    case RES_SOUND_PACK:
      return m_Loader.LoadByType(1, name, async);
    case RES_RECORD_PACK: {
      if (name == nullptr || m_pD3DDevice == nullptr) return false;
      const char* slash = std::strrchr(name, '\\');
      // A record pack already registered under its file name, the part after the last backslash
      // lowercased, counts as loaded without the loader; for example "data\Cards.rec" is looked up
      // as "cards.rec".
      if (m_mapImages.Find(LowerName(slash != nullptr ? slash + 1 : name)) >= 0) return true;
      return m_Loader.LoadByType(2, name, async);
    }
    case RES_SOUND_FILE:
      if (name == nullptr) return false;
      // A sound file answers true even if its load later fails; only a null name gives false.
      m_Loader.LoadSoundFile(name, async);
      return true;
    case RES_PNG_FILE:
      if (name == nullptr || m_pD3DDevice == nullptr) return false;
      if (SVeinNodeV2* node = FindResource(name)) {
        // Registered by an earlier load still on its way: a deferred picture is decoded now, as
        // a first load would, and a load that does not wait for the loader threads returns with
        // the picture, unless decodes are queued (the next frame waits for them).
        if (node->m_pTexture == nullptr && !m_Loader.FinishDeferredImage(name) && !async && !QueuesDecodes()) {
          m_Loader.FinishQueuedJobs();
        }
        return true;
      }
      // A new picture: with a decode queue open it is registered now and decoded on the loader
      // threads, and the next frame waits for it; otherwise async decides whether the loader
      // threads or this call decode it. Either way the answer is true.
      if (QueuesDecodes()) {
        m_Loader.QueueImageFile(name);
      } else {
        m_Loader.LoadImageFile(name, async);
      }
      return true;
    case RES_IMAGE_FILE: {
      if (name == nullptr) return false;
      const char* dot = std::strrchr(name, '.');
      if (dot == nullptr) return false;
      // Any name whose last extension lowercases to ".png" takes the PNG path; for example "a.PNG"
      // gives ".png". A name with no dot is refused.
      if (LowerName(dot) == ".png") return LoadResource(name, RES_PNG_FILE, async);
      SVeinNodeV2 loaded;
      // Other formats are decoded at once into a local node, so a failed read leaves any existing
      // entry untouched.
      if (!CreateTextureFromFile(&loaded, m_pD3DDevice, name)) return false;
      // Stored under pack "default", the lowercased full file name as folder, and item "default",
      // which is the item whose texture ReleaseResources releases for each folder.
      SVeinNodeV2& node = m_mapImages["default"][LowerName(name)]["default"];
      // A file loaded again lets its old texture go.
      if (node.m_pTexture != nullptr) node.m_pTexture->Release();
      node = loaded;
      return true;
    }
  }
  return false;
}

bool CDxRenderManager::DeferPicture(const char* name) {
  if (name == nullptr || m_pD3DDevice == nullptr) return false;
  // A picture that is already registered answers true without a new deferral.
  if (FindResource(name) != nullptr) return true;
  return m_Loader.DeferImageFile(name);
}

void CDxRenderManager::StopLoader() {
  // The threads are joined first, so none of them takes a job while the queue is cleared.
  m_Loader.StopLoaders();
  m_Loader.ClearJobs();
}

ID3DXFont* CDxRenderManager::GetFont(const D3DXFONT_DESCA& desc) {
  FontKey key{desc};
  // A hit returns the cached font even when the device is gone; only a miss needs the device.
  int found = m_mapFonts.Find(key);
  if (found >= 0) return m_mapFonts.GetAt(found)->m_Value;
  if (m_pD3DDevice == nullptr) return nullptr;
  ID3DXFont* font = nullptr;
  if (FAILED(D3DXCreateFontA(m_pD3DDevice, desc.Height, desc.Width, desc.Weight, desc.MipLevels, desc.Italic,
                             desc.CharSet, desc.OutputPrecision, desc.Quality, desc.PitchAndFamily, desc.FaceName,
                             &font)) ||
      font == nullptr) {
    return nullptr;
  }
  // Stored only after creation succeeds, so a failed description tries creation again on its next
  // call. The cache holds the reference until ReleaseResources.
  m_mapFonts.FindOrInsert(key)->m_Value = font;
  return font;
}

void CDxRenderManager::SetVolume(SoundType kind, LONG volume) {
  // Kinds outside 0 to kSoundTypeCount - 1 are ignored here and read back as 0 by GetVolume.
  if (kind >= 0 && kind < kSoundTypeCount) m_nVolumes[kind] = volume;
}

LONG CDxRenderManager::GetVolume(SoundType kind) const {
  return kind >= 0 && kind < kSoundTypeCount ? m_nVolumes[kind] : 0;
}

// The root is only forgotten, not destroyed. For textures, only each folder's "default" item has
// its texture released before the maps are emptied.
void CDxRenderManager::ReleaseResources() {
  m_pRoot = nullptr;
  for (int p = 0; p < m_mapImages.GetSize(); ++p) {
    ImageFolderMap& folders = m_mapImages.GetAt(p)->m_Value;
    for (int f = 0; f < folders.GetSize(); ++f) {
      SVeinNodeV2& owner = folders.GetAt(f)->m_Value["default"];
      if (owner.m_pTexture != nullptr) owner.m_pTexture->Release();
      owner.m_pTexture = nullptr;
    }
  }
  m_mapImages.RemoveAll();
  m_mapSounds.RemoveAll();
  // Every cached font is released before the device it was made with.
  for (int i = 0; i < m_mapFonts.GetSize(); ++i) m_mapFonts.GetAt(i)->m_Value->Release();
  m_mapFonts.RemoveAll();
  m_pDefaultFont = nullptr;
  if (m_pLine != nullptr) m_pLine->Release();
  m_pLine = nullptr;
  if (m_pSprite != nullptr) m_pSprite->Release();
  m_pSprite = nullptr;
  if (m_pD3DDevice != nullptr) m_pD3DDevice->Release();
  m_pD3DDevice = nullptr;
}

// ---- CDxRenderSystem ----

CDxRenderSystem::CDxRenderSystem() : m_bDeviceLost(0) { std::memset(&m_PresentParams, 0, sizeof(m_PresentParams)); }

// The window side goes first, then the loader stops before the device and the maps go.
// ReleaseResources leaves every pointer null, so the base destructors that run afterwards find
// them empty.
CDxRenderSystem::~CDxRenderSystem() {
  DestroyAll();
  StopLoader();
  ReleaseResources();
}

void CDxRenderSystem::OnCloseWindow() {
  // Close and about-box events from the window are passed on to the engine singleton; with no
  // engine they are dropped.
  if (CDxEngine* engine = CSingleton<CDxEngine>::SingletonPtr()) engine->OnCloseWindow();
}

void CDxRenderSystem::OnAboutBox() {
  if (CDxEngine* engine = CSingleton<CDxEngine>::SingletonPtr()) engine->OnAboutBox();
}

bool CDxRenderSystem::InitRender(int width, int height, const char* title) {
  // The title becomes both the window class name and the caption, converted from the ANSI code
  // page. Success is judged only by whether a device exists after InitDevice and both drawers were
  // created.
  BaseStringW className = NStringUtility::StringToWString(BaseString(title), CP_ACP);
  InitWnd(width, height, className.c_str());
  InitDevice(GetWindowHandle(), width, height);
  if (m_pD3DDevice == nullptr) return false;
  if (FAILED(D3DXCreateLine(m_pD3DDevice, &m_pLine))) return false;
  return SUCCEEDED(D3DXCreateSprite(m_pD3DDevice, &m_pSprite));
}

bool CDxRenderSystem::InitDevice(HWND window, int width, int height) {
  if (window == nullptr) return false;
  // The Direct3D object is needed only to query and create the device, and it is released on each
  // path out after it was created.
  IDirect3D9* direct3d = Direct3DCreate9(D3D_SDK_VERSION);
  if (direct3d == nullptr) {
    MessageBoxA(nullptr, "DIRECTX9创建失败", "错误", MB_OK);
    return false;
  }
  D3DCAPS9 caps;
  DWORD vertexProcessing;
  // Mixed vertex processing when the caps cannot be read, hardware when the adapter reports
  // hardware transform and lighting, software otherwise.
  if (FAILED(direct3d->GetDeviceCaps(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, &caps))) {
    vertexProcessing = D3DCREATE_MIXED_VERTEXPROCESSING;
  } else if (caps.DevCaps & D3DDEVCAPS_HWTRANSFORMANDLIGHT) {
    vertexProcessing = D3DCREATE_HARDWARE_VERTEXPROCESSING;
  } else {
    vertexProcessing = D3DCREATE_SOFTWARE_VERTEXPROCESSING;
  }
  D3DDISPLAYMODE mode;
  if (FAILED(direct3d->GetAdapterDisplayMode(D3DADAPTER_DEFAULT, &mode)) || mode.Format == D3DFMT_UNKNOWN) {
    direct3d->Release();
    return false;
  }
  // Windowed, one back buffer sized to the window in the desktop's format, copy swap, 16-bit depth
  // and immediate presentation. The copy swap effect is what lets Present take a dirty region.
  std::memset(&m_PresentParams, 0, sizeof(m_PresentParams));
  m_PresentParams.BackBufferWidth = static_cast<UINT>(width);
  m_PresentParams.BackBufferHeight = static_cast<UINT>(height);
  m_PresentParams.BackBufferFormat = mode.Format;
  m_PresentParams.BackBufferCount = 1;
  m_PresentParams.SwapEffect = D3DSWAPEFFECT_COPY;
  m_PresentParams.hDeviceWindow = window;
  m_PresentParams.Windowed = TRUE;
  m_PresentParams.EnableAutoDepthStencil = TRUE;
  m_PresentParams.AutoDepthStencilFormat = D3DFMT_D16;
  m_PresentParams.PresentationInterval = D3DPRESENT_INTERVAL_IMMEDIATE;

  // Multithreaded: the loader threads create textures while this thread draws.
  const DWORD behaviour = vertexProcessing | D3DCREATE_MULTITHREADED;
  HRESULT result =
      direct3d->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, window, behaviour, &m_PresentParams, &m_pD3DDevice);
  if (FAILED(result)) {
    m_PresentParams.AutoDepthStencilFormat = D3DFMT_D16;
    result = direct3d->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, window, behaviour, &m_PresentParams,
                                    &m_pD3DDevice);
  }
  if (FAILED(result)) {
    // The number in the message is GetLastError, read before other calls can change it, not the
    // HRESULT of CreateDevice.
    const DWORD error = GetLastError();
    direct3d->Release();
    m_pD3DDevice = nullptr;
    char text[256];
    std::snprintf(text, sizeof(text), "创建3D设备失败，请检查DirectX,和显卡驱动。(错误编号：%d)", static_cast<int>(error));
    MessageBoxA(nullptr, text, "", MB_OK);
    return false;
  }
  direct3d->Release();
  // Scissor testing is on from the start because containers clip with scissor rectangles;
  // ResetDevice turns it on again.
  m_pD3DDevice->SetRenderState(D3DRS_SCISSORTESTENABLE, TRUE);
  return true;
}

bool CDxRenderSystem::RenderFrame(const RGNDATA* dirtyRegion) {
  HWND window = GetWindowHandle();
  if (window != nullptr) {
    // Validates the window, so the system does not ask for this paint again.
    PAINTSTRUCT paint;
    BeginPaint(window, &paint);
    EndPaint(window, &paint);
  }
  if (m_pD3DDevice == nullptr) return true;
  // While the device is lost nothing is drawn: each frame only tests whether the device can be
  // reset and tries once it reports not-reset.
  if (m_bDeviceLost != 0 && window != nullptr) {
    if (m_pD3DDevice->TestCooperativeLevel() == D3DERR_DEVICENOTRESET) ResetDevice();
    return true;
  }
  // A failing Clear or BeginScene skips the frame but still answers true. The target is cleared to
  // white with zero alpha and the depth buffer to 1.
  if (FAILED(m_pD3DDevice->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, D3DCOLOR_ARGB(0, 255, 255, 255),
                                 1.0f, 0))) {
    return true;
  }
  if (FAILED(m_pD3DDevice->BeginScene())) return true;
  RenderRoot();
  m_pD3DDevice->EndScene();
  RECT client;
  GetRenderRect(&client);
  // Only the cached client rectangle is presented, as both source and destination, with the
  // paint's dirty region when one was given. A lost device sets the flag, so the next frame takes
  // the reset path.
  if (m_pD3DDevice->Present(&client, &client, window, dirtyRegion) == D3DERR_DEVICELOST) m_bDeviceLost = 1;
  return true;
}

// Line, sprite and fonts must drop their device resources before Reset and rebuild them after it.
// With the line drawer or the sprite batch missing, no reset is tried, false is returned and the
// lost flag stays as it was.
bool CDxRenderSystem::ResetDevice() {
  if (m_pLine == nullptr || m_pSprite == nullptr) return false;
  m_pLine->OnLostDevice();
  m_pSprite->OnLostDevice();
  NotifyFonts(1);
  const bool failed = FAILED(m_pD3DDevice->Reset(&m_PresentParams));
  if (!failed) {
    m_pLine->OnResetDevice();
    m_pSprite->OnResetDevice();
    NotifyFonts(2);
    // A reset returns render states to their defaults; containers clip with scissor rectangles.
    m_pD3DDevice->SetRenderState(D3DRS_SCISSORTESTENABLE, TRUE);
  }
  // A failed reset keeps the flag set, so RenderFrame tries again on later frames.
  m_bDeviceLost = failed ? 1 : 0;
  return failed;
}

}  // namespace NEngine

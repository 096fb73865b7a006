// IDirect3D9: one adapter, the desktop's mode, and devices on window handles.
#include <new>

#include "platform/d3d9/com_object.h"
#include "platform/d3d9/device.h"
#include "platform/win32/user/window.h"

namespace qvwin::d3d9 {

namespace {

class Direct3D final : public ComObject<IDirect3D9> {
 public:

  // Only adapter 0 exists here, and every method below rejects any other index with
  // D3DERR_INVALIDCALL.
  UINT GetAdapterCount() override { return 1; }

  HRESULT GetAdapterDisplayMode(UINT adapter, D3DDISPLAYMODE* mode) override {
    if (adapter != 0 || !mode) return D3DERR_INVALIDCALL;
    int width = 0, height = 0;
    // The mode reported is the backend's current display size at a fixed 60 Hz and X8R8G8B8; if
    // the size cannot be read the call fails with D3DERR_NOTAVAILABLE.
    if (!backend::DisplaySize(&width, &height)) return D3DERR_NOTAVAILABLE;
    *mode = D3DDISPLAYMODE{static_cast<UINT>(width), static_cast<UINT>(height), 60, D3DFMT_X8R8G8B8};
    return D3D_OK;
  }

  HRESULT GetDeviceCaps(UINT adapter, D3DDEVTYPE type, D3DCAPS9* caps) override {
    if (adapter != 0 || !caps) return D3DERR_INVALIDCALL;
    // Only the HAL type is offered, and the caps start zeroed, so every field not set below reads
    // as unsupported.
    if (type != D3DDEVTYPE_HAL) return D3DERR_NOTAVAILABLE;
    *caps = D3DCAPS9{};
    caps->DeviceType = type;
    // Vertices are transformed on the CPU whatever the flag; saying "hardware" keeps callers
    // on their common path.
    caps->DevCaps = D3DDEVCAPS_HWTRANSFORMANDLIGHT;
    caps->PresentationIntervals = D3DPRESENT_INTERVAL_IMMEDIATE | D3DPRESENT_INTERVAL_ONE;
    // The same 16384 limit that CreateDevice enforces on back-buffer sizes.
    caps->MaxTextureWidth = 16384;
    caps->MaxTextureHeight = 16384;
    return D3D_OK;
  }

  HRESULT CreateDevice(UINT adapter, D3DDEVTYPE type, HWND focusWindow, DWORD, D3DPRESENT_PARAMETERS* parameters,
                       IDirect3DDevice9** device) override {
    // The out pointer is cleared before the other checks, so every later failure leaves it null.
    if (!device) return D3DERR_INVALIDCALL;
    *device = nullptr;
    if (adapter != 0 || !parameters) return D3DERR_INVALIDCALL;
    if (type != D3DDEVTYPE_HAL) return D3DERR_NOTAVAILABLE;
    // When the parameters name no device window, the focus window is used, and it must be a live
    // window.
    HWND window = parameters->hDeviceWindow ? parameters->hDeviceWindow : focusWindow;
    if (!window || !IsWindow(window) || !parameters->Windowed) return D3DERR_INVALIDCALL;
    // Works on a copy, so the caller's parameters are overwritten with the filled-in values only
    // once the device has started.
    D3DPRESENT_PARAMETERS filled = *parameters;
    if (filled.BackBufferWidth == 0 || filled.BackBufferHeight == 0 || filled.BackBufferWidth > 16384 ||
        filled.BackBufferHeight > 16384)
      return D3DERR_INVALIDCALL;
    if (filled.BackBufferFormat == D3DFMT_UNKNOWN) filled.BackBufferFormat = D3DFMT_X8R8G8B8;
    filled.hDeviceWindow = window;
    auto* created = new (std::nothrow) Device(window, filled);
    if (!created) return E_OUTOFMEMORY;
    // A device that fails to start is released and the call reports D3DERR_NOTAVAILABLE.
    if (!created->Start()) {
      created->Release();
      return D3DERR_NOTAVAILABLE;
    }
    *parameters = filled;
    *device = created;
    return D3D_OK;
  }

 private:
  ~Direct3D() = default;
};

}  // namespace

}  // namespace qvwin::d3d9

IDirect3D9* Direct3DCreate9(UINT sdkVersion) {
  // Any SDK version other than the one compiled against yields null, as does a failed allocation.
  if (sdkVersion != D3D_SDK_VERSION) return nullptr;
  return new (std::nothrow) qvwin::d3d9::Direct3D;
}

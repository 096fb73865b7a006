// The reference counting every interface object of this area shares, and the device ownership
// of the objects a device makes (sprites, lines, fonts).
#pragma once

#include <atomic>

#include "platform/d3d9/device.h"

namespace qvwin::d3d9 {

// Implements IUnknown for one interface: any interface id yields the object itself.
template <class Interface>
class ComObject : public Interface {
 public:
  HRESULT QueryInterface(REFIID, void** object) override {
    if (!object) return E_POINTER;
    AddRef();
    *object = static_cast<Interface*>(this);
    return S_OK;
  }
  ULONG AddRef() override { return ++refs_; }
  ULONG Release() override {
    ULONG left = --refs_;
    if (left == 0) delete this;
    return left;
  }

 protected:
  ComObject() = default;
  virtual ~ComObject() = default;

 private:
  std::atomic<ULONG> refs_{1};
};

// An object that holds a reference to the device that made it, from construction to
// destruction, and hands it out through GetDevice.
template <class Interface>
class DeviceChild : public ComObject<Interface> {
 public:
  HRESULT GetDevice(IDirect3DDevice9** device) override {
    if (!device) return D3DERR_INVALIDCALL;
    device_->AddRef();
    *device = device_;
    return D3D_OK;
  }

 protected:
  explicit DeviceChild(Device* device) : device_(device) { device_->AddRef(); }
  ~DeviceChild() override { device_->Release(); }

  Device* device_;
};

}  // namespace qvwin::d3d9

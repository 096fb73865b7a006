// COM's basics as the Direct3D interfaces need them: HRESULT with its common values and the
// IUnknown reference-counting base.
//
// Implemented: HRESULT, SUCCEEDED/FAILED, S_OK/S_FALSE/E_* values, IUnknown (QueryInterface,
// AddRef, Release). Not implemented: class factories, apartments, marshalling.
#pragma once

#include "platform/win32/kernel/types.h"

#ifndef QV_COM_BASICS_DEFINED
#define QV_COM_BASICS_DEFINED

typedef LONG HRESULT;
typedef const IID& REFIID;

#define SUCCEEDED(hr) (((HRESULT)(hr)) >= 0)
#define FAILED(hr) (((HRESULT)(hr)) < 0)

#define S_OK ((HRESULT)0x00000000L)
#define S_FALSE ((HRESULT)0x00000001L)
#define E_NOTIMPL ((HRESULT)0x80004001L)
#define E_NOINTERFACE ((HRESULT)0x80004002L)
#define E_POINTER ((HRESULT)0x80004003L)
#define E_FAIL ((HRESULT)0x80004005L)
#define E_OUTOFMEMORY ((HRESULT)0x8007000EL)
#define E_INVALIDARG ((HRESULT)0x80070057L)

struct IUnknown {
  virtual HRESULT QueryInterface(REFIID iid, void** object) = 0;
  virtual ULONG AddRef() = 0;
  virtual ULONG Release() = 0;

 protected:
  ~IUnknown() = default;
};

#endif  // QV_COM_BASICS_DEFINED

// BSTR, VARIANT, the interface identifiers and the start-up calls of OLE.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "platform/ole/ole.h"

// Implements the BSTR and VARIANT helpers and the OLE start-up calls in ordinary process memory.
// SysAllocStringLen lays out every BSTR, and SysAllocString, SysStringLen and SysFreeString all
// depend on that layout, with a 32-bit byte count just before the returned pointer. VariantClear
// frees a BSTR payload through SysFreeString and then resets the variant through VariantInit, so a
// variant holding a BSTR owns it. The initialise and uninitialise calls keep no state and always
// succeed.
const IID IID_IUnknown = {0x00000000, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
const IID IID_IOleObject = {0x00000112, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
const IID IID_IOleClientSite = {0x00000118, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
const IID IID_IOleWindow = {0x00000114, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
const IID IID_IOleInPlaceUIWindow = {0x00000115, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
const IID IID_IOleInPlaceFrame = {0x00000116, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
const IID IID_IOleInPlaceSite = {0x00000119, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
const IID IID_IStorage = {0x0000000B, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
const IID IID_IDocHostUIHandler = {0xBD3F23C0, 0xD43E, 0x11CF, {0x89, 0x3B, 0x00, 0xAA, 0x00, 0xBD, 0xCE, 0x1A}};
const IID IID_IWebBrowser2 = {0xD30C1661, 0xCDAF, 0x11D0, {0x8A, 0x3E, 0x00, 0xC0, 0x4F, 0xC9, 0xE2, 0x6E}};
const CLSID CLSID_WebBrowser = {0x8856F961, 0x340A, 0x11D0, {0xA9, 0x6B, 0x00, 0xC0, 0x4F, 0xD7, 0x05, 0xA2}};

// A BSTR points at its text; the byte length sits in the four bytes before it and a terminator
// follows it.
BSTR SysAllocStringLen(const OLECHAR* text, UINT length) {
  // Room for the count, the characters and one terminating unit. For example, 3 characters take 4
  // + 4 * sizeof(OLECHAR) bytes. The length is widened to size_t before the +1.
  auto* block = static_cast<unsigned char*>(std::malloc(sizeof(uint32_t) + (static_cast<size_t>(length) + 1) * sizeof(OLECHAR)));
  if (block == nullptr) return nullptr;
  // The header holds bytes, not characters, so SysStringLen divides by sizeof(OLECHAR) to get the
  // length back.
  uint32_t bytes = length * static_cast<uint32_t>(sizeof(OLECHAR));
  std::memcpy(block, &bytes, sizeof bytes);
  // Callers only ever see the text pointer, so SysStringLen and SysFreeString step back
  // sizeof(uint32_t) to reach the header.
  auto* out = reinterpret_cast<BSTR>(block + sizeof(uint32_t));
  // A null source still gives a string of the requested length, filled with zeros.
  if (text) std::memcpy(out, text, static_cast<size_t>(length) * sizeof(OLECHAR));
  else std::memset(out, 0, static_cast<size_t>(length) * sizeof(OLECHAR));
  out[length] = 0;
  return out;
}

BSTR SysAllocString(const OLECHAR* text) {
  // A null source gives a null BSTR, not an empty one.
  if (text == nullptr) return nullptr;
  UINT length = 0;
  while (text[length]) ++length;
  return SysAllocStringLen(text, length);
}

UINT SysStringLen(BSTR text) {
  // A null BSTR has length 0, and its header is never read.
  if (text == nullptr) return 0;
  uint32_t bytes;
  std::memcpy(&bytes, reinterpret_cast<unsigned char*>(text) - sizeof(uint32_t), sizeof bytes);
  return bytes / sizeof(OLECHAR);
}

void SysFreeString(BSTR text) {
  // Frees the start of the malloc block, not the text pointer; a null BSTR is ignored.
  if (text) std::free(reinterpret_cast<unsigned char*>(text) - sizeof(uint32_t));
}

void VariantInit(VARIANTARG* variant) {
  if (variant == nullptr) return;
  std::memset(variant, 0, sizeof *variant);
  variant->vt = VT_EMPTY;
}

HRESULT VariantClear(VARIANTARG* variant) {
  if (variant == nullptr) return E_INVALIDARG;
  // Only a BSTR payload is released; every other type is simply zeroed by VariantInit.
  if (variant->vt == VT_BSTR) SysFreeString(variant->bstrVal);
  VariantInit(variant);
  return S_OK;
}

// Nothing to set up: the stand-in's objects live on the thread that makes them.
HRESULT OleInitialize(LPVOID) { return S_OK; }
void OleUninitialize() {}
HRESULT CoInitialize(LPVOID) { return S_OK; }
void CoUninitialize() {}

// Only checks that an object was passed; the flag is ignored.
HRESULT OleSetContainedObject(IUnknown* object, BOOL) { return object ? S_OK : E_INVALIDARG; }

// D3DX 9 (d3dx9_35), the subset the UI framework uses, over our Direct3D 9.
//
// Implemented:
// - Math: D3DXVECTOR2/3, D3DXMATRIX (row vectors: a point is transformed as p * M),
//   D3DXMatrixIdentity, D3DXMatrixMultiply, D3DXMatrixTranslation, D3DXMatrixScaling,
//   D3DXMatrixRotationZ, D3DXMatrixTransformation2D, D3DXVec2TransformCoord.
// - ID3DXSprite: Begin/End/Flush, Draw with source rectangle, centre, position and colour
//   (the ARGB colour modulates the texels; straight SRCALPHA/INVSRCALPHA blending), a general
//   2-D affine transform (Get/SetTransform) applied to quads and to text drawn through the
//   sprite; draws in call order as one batch, submitted at Flush/End (scissor applies then).
// - ID3DXLine: width, antialias flag (stored), Begin/Draw/End of polylines.
// - ID3DXFont: D3DXCreateFontA/IndirectA, GetDescA, GetDC (a handle for text measurement, see
//   platform/d3d9/font.h), DrawTextA (GBK) and DrawTextW (UTF-16) with DT_LEFT, DT_CENTER,
//   DT_RIGHT, DT_TOP, DT_VCENTER, DT_BOTTOM (also together with DT_WORDBREAK), DT_SINGLELINE,
//   DT_WORDBREAK (at spaces and between CJK characters; a word longer than the line is cut
//   only by the clip), DT_NOCLIP, DT_CALCRECT (measures exactly what drawing lays out and draws
//   nothing), DT_END_ELLIPSIS, DT_EXPANDTABS; OnLostDevice/OnResetDevice. Faces are matched by
//   fontconfig; Windows' Chinese faces ("宋体" ...) use WenQuanYi Zen Hei. Weight >= 600 is
//   bold. Widths are sums of glyph advances without kerning. Height > 0 is the cell height.
// - Textures: D3DXCreateTextureFromFileInMemory(Ex), D3DXCreateTextureFromFileA/ExA (PNG,
//   JPEG, BMP, TGA, GIF; not DDS) into managed A8R8G8B8/X8R8G8B8 textures at the picture's
//   own size (or a given size, the picture at its top left, not stretched), colour key,
//   D3DXIMAGE_INFO; D3DXGetImageInfoFromFileInMemory.
// Not implemented: mip maps, filters other than none/point/linear sampling, the sprite's
// sorting and billboard flags (accepted), line patterns, PreloadText.
#pragma once

#include <cstring>

#include "platform/d3d9/d3d9.h"

#define D3DX_DEFAULT ((UINT)-1)
#define D3DX_DEFAULT_NONPOW2 ((UINT)-2)
#define D3DX_DEFAULT_FLOAT 3.402823466e+38F
#define D3DX_FROM_FILE ((UINT)-3)
#define D3DFMT_FROM_FILE ((D3DFORMAT)-3)

#define D3DX_FILTER_NONE 0x00000001u
#define D3DX_FILTER_POINT 0x00000002u
#define D3DX_FILTER_LINEAR 0x00000003u
#define D3DX_FILTER_TRIANGLE 0x00000004u
#define D3DX_FILTER_BOX 0x00000005u

#define D3DXERR_INVALIDDATA MAKE_D3DHRESULT(2905)

#define D3DXSPRITE_DONOTSAVESTATE 0x00000001u
#define D3DXSPRITE_DONOTMODIFY_RENDERSTATE 0x00000002u
#define D3DXSPRITE_OBJECTSPACE 0x00000004u
#define D3DXSPRITE_BILLBOARD 0x00000008u
#define D3DXSPRITE_ALPHABLEND 0x00000010u
#define D3DXSPRITE_SORT_TEXTURE 0x00000020u
#define D3DXSPRITE_SORT_DEPTH_FRONTTOBACK 0x00000040u
#define D3DXSPRITE_SORT_DEPTH_BACKTOFRONT 0x00000080u

#include "platform/win32/user/display/draw_text_flags.h"

// Font record values (wingdi values).
#ifndef FW_NORMAL
#define FW_DONTCARE 0
#define FW_THIN 100
#define FW_LIGHT 300
#define FW_NORMAL 400
#define FW_MEDIUM 500
#define FW_SEMIBOLD 600
#define FW_BOLD 700
#define FW_HEAVY 900
#endif
#ifndef DEFAULT_CHARSET
#define ANSI_CHARSET 0
#define DEFAULT_CHARSET 1
#define GB2312_CHARSET 134
#endif
#ifndef DEFAULT_QUALITY
#define DEFAULT_QUALITY 0
#define DRAFT_QUALITY 1
#define PROOF_QUALITY 2
#define NONANTIALIASED_QUALITY 3
#define ANTIALIASED_QUALITY 4
#define CLEARTYPE_QUALITY 5
#endif
#ifndef OUT_DEFAULT_PRECIS
#define OUT_DEFAULT_PRECIS 0
#endif
#ifndef DEFAULT_PITCH
#define DEFAULT_PITCH 0
#define FF_DONTCARE 0
#endif
#ifndef LF_FACESIZE
#define LF_FACESIZE 32
#endif

struct PALETTEENTRY;  // palettes are not used: callers pass null

struct D3DXVECTOR2 {
  float x, y;
  D3DXVECTOR2() = default;
  D3DXVECTOR2(float x_, float y_) : x(x_), y(y_) {}
};

struct D3DXVECTOR3 {
  float x, y, z;
  D3DXVECTOR3() = default;
  D3DXVECTOR3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
};

struct D3DMATRIX {
  union {
    struct {
      float _11, _12, _13, _14;
      float _21, _22, _23, _24;
      float _31, _32, _33, _34;
      float _41, _42, _43, _44;
    };
    float m[4][4];
  };
};

struct D3DXMATRIX : D3DMATRIX {
  D3DXMATRIX() = default;
  D3DXMATRIX(const D3DMATRIX& other) : D3DMATRIX(other) {}
  D3DXMATRIX(float m11, float m12, float m13, float m14, float m21, float m22, float m23, float m24, float m31,
             float m32, float m33, float m34, float m41, float m42, float m43, float m44) {
    _11 = m11, _12 = m12, _13 = m13, _14 = m14;
    _21 = m21, _22 = m22, _23 = m23, _24 = m24;
    _31 = m31, _32 = m32, _33 = m33, _34 = m34;
    _41 = m41, _42 = m42, _43 = m43, _44 = m44;
  }
  float& operator()(UINT row, UINT column) { return m[row][column]; }
  float operator()(UINT row, UINT column) const { return m[row][column]; }
  D3DXMATRIX operator*(const D3DXMATRIX& other) const;
  bool operator==(const D3DXMATRIX& other) const { return std::memcmp(m, other.m, sizeof m) == 0; }
  bool operator!=(const D3DXMATRIX& other) const { return !(*this == other); }
};
static_assert(sizeof(D3DXMATRIX) == 64, "a matrix is 16 floats");

D3DXMATRIX* D3DXMatrixIdentity(D3DXMATRIX* out);
// out = m1 * m2 (m1's transform first); out may be m1 or m2.
D3DXMATRIX* D3DXMatrixMultiply(D3DXMATRIX* out, const D3DXMATRIX* m1, const D3DXMATRIX* m2);
D3DXMATRIX* D3DXMatrixTranslation(D3DXMATRIX* out, float x, float y, float z);
D3DXMATRIX* D3DXMatrixScaling(D3DXMATRIX* out, float sx, float sy, float sz);
D3DXMATRIX* D3DXMatrixRotationZ(D3DXMATRIX* out, float angle);
// Scaling about `scalingCenter` along axes turned by `scalingRotation`, then rotation by
// `rotation` (radians) about `rotationCenter`, then translation; null arguments are identity.
D3DXMATRIX* D3DXMatrixTransformation2D(D3DXMATRIX* out, const D3DXVECTOR2* scalingCenter, float scalingRotation,
                                       const D3DXVECTOR2* scaling, const D3DXVECTOR2* rotationCenter,
                                       float rotation, const D3DXVECTOR2* translation);
D3DXVECTOR2* D3DXVec2TransformCoord(D3DXVECTOR2* out, const D3DXVECTOR2* v, const D3DXMATRIX* m);

struct ID3DXSprite : IUnknown {
  virtual HRESULT GetDevice(IDirect3DDevice9** device) = 0;
  virtual HRESULT GetTransform(D3DXMATRIX* transform) = 0;
  virtual HRESULT SetTransform(const D3DXMATRIX* transform) = 0;
  virtual HRESULT Begin(DWORD flags) = 0;
  // Draws `sourceRect` of the texture (all of it when null) with its `center` (the origin when
  // null) at `position` (the origin when null), its texels multiplied by `color`.
  virtual HRESULT Draw(IDirect3DTexture9* texture, const RECT* sourceRect, const D3DXVECTOR3* center,
                       const D3DXVECTOR3* position, D3DCOLOR color) = 0;
  virtual HRESULT Flush() = 0;
  virtual HRESULT End() = 0;
  virtual HRESULT OnLostDevice() = 0;
  virtual HRESULT OnResetDevice() = 0;

 protected:
  ~ID3DXSprite() = default;
};

struct ID3DXLine : IUnknown {
  virtual HRESULT GetDevice(IDirect3DDevice9** device) = 0;
  virtual HRESULT Begin() = 0;
  virtual HRESULT Draw(const D3DXVECTOR2* vertices, DWORD count, D3DCOLOR color) = 0;
  virtual HRESULT End() = 0;
  virtual HRESULT SetWidth(float width) = 0;
  virtual float GetWidth() = 0;
  virtual HRESULT SetAntialias(BOOL antialias) = 0;
  virtual BOOL GetAntialias() = 0;
  virtual HRESULT OnLostDevice() = 0;
  virtual HRESULT OnResetDevice() = 0;

 protected:
  ~ID3DXLine() = default;
};

// The font description; the engine's font cache compares it byte-wise, so its 56 bytes have no
// padding and a face name is zero-filled to the end.
struct D3DXFONT_DESCA {
  INT Height;
  UINT Width;
  UINT Weight;
  UINT MipLevels;
  BOOL Italic;
  BYTE CharSet;
  BYTE OutputPrecision;
  BYTE Quality;
  BYTE PitchAndFamily;
  CHAR FaceName[LF_FACESIZE];
};
typedef D3DXFONT_DESCA _D3DXFONT_DESCA;
static_assert(sizeof(D3DXFONT_DESCA) == 56, "D3DXFONT_DESCA is 56 bytes");

struct ID3DXFont : IUnknown {
  virtual HRESULT GetDevice(IDirect3DDevice9** device) = 0;
  virtual HRESULT GetDescA(D3DXFONT_DESCA* desc) = 0;
  virtual HDC GetDC() = 0;
  // Draws `count` characters (-1: through the terminating zero) in `rect` with the DT_ flags;
  // through `sprite` (its transform and batch) when given. Returns the text's height (with
  // DT_VCENTER or DT_BOTTOM: from the rectangle's top to the bottom of the text), 0 on failure.
  virtual INT DrawTextA(ID3DXSprite* sprite, LPCSTR text, INT count, LPRECT rect, DWORD format,
                        D3DCOLOR color) = 0;
  virtual INT DrawTextW(ID3DXSprite* sprite, LPCWSTR text, INT count, LPRECT rect, DWORD format,
                        D3DCOLOR color) = 0;
  virtual HRESULT OnLostDevice() = 0;
  virtual HRESULT OnResetDevice() = 0;

 protected:
  ~ID3DXFont() = default;
};

typedef ID3DXSprite* LPD3DXSPRITE;
typedef ID3DXLine* LPD3DXLINE;
typedef ID3DXFont* LPD3DXFONT;

enum D3DXIMAGE_FILEFORMAT : DWORD {
  D3DXIFF_BMP = 0,
  D3DXIFF_JPG = 1,
  D3DXIFF_TGA = 2,
  D3DXIFF_PNG = 3,
  D3DXIFF_DDS = 4,
  D3DXIFF_PPM = 5,
  D3DXIFF_DIB = 6,
  D3DXIFF_HDR = 7,
  D3DXIFF_PFM = 8,
};

struct D3DXIMAGE_INFO {
  UINT Width;
  UINT Height;
  UINT Depth;
  UINT MipLevels;
  D3DFORMAT Format;
  D3DRESOURCETYPE ResourceType;
  D3DXIMAGE_FILEFORMAT ImageFileFormat;
};

HRESULT D3DXCreateSprite(IDirect3DDevice9* device, ID3DXSprite** sprite);
HRESULT D3DXCreateLine(IDirect3DDevice9* device, ID3DXLine** line);
HRESULT D3DXCreateFontA(IDirect3DDevice9* device, INT height, UINT width, UINT weight, UINT mipLevels, BOOL italic,
                        DWORD charSet, DWORD outputPrecision, DWORD quality, DWORD pitchAndFamily, LPCSTR faceName,
                        ID3DXFont** font);
HRESULT D3DXCreateFontIndirectA(IDirect3DDevice9* device, const D3DXFONT_DESCA* desc, ID3DXFont** font);

HRESULT D3DXGetImageInfoFromFileInMemory(LPCVOID data, UINT size, D3DXIMAGE_INFO* info);
HRESULT D3DXCreateTextureFromFileInMemoryEx(IDirect3DDevice9* device, LPCVOID data, UINT size, UINT width,
                                            UINT height, UINT mipLevels, DWORD usage, D3DFORMAT format,
                                            D3DPOOL pool, DWORD filter, DWORD mipFilter, D3DCOLOR colorKey,
                                            D3DXIMAGE_INFO* info, PALETTEENTRY* palette,
                                            IDirect3DTexture9** texture);
HRESULT D3DXCreateTextureFromFileInMemory(IDirect3DDevice9* device, LPCVOID data, UINT size,
                                          IDirect3DTexture9** texture);
HRESULT D3DXCreateTextureFromFileExA(IDirect3DDevice9* device, LPCSTR path, UINT width, UINT height,
                                     UINT mipLevels, DWORD usage, D3DFORMAT format, D3DPOOL pool, DWORD filter,
                                     DWORD mipFilter, D3DCOLOR colorKey, D3DXIMAGE_INFO* info,
                                     PALETTEENTRY* palette, IDirect3DTexture9** texture);
HRESULT D3DXCreateTextureFromFileA(IDirect3DDevice9* device, LPCSTR path, IDirect3DTexture9** texture);

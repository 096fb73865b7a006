/*
 * Draws one vector shape per element straight through Direct3D 9. Lines go through the render
 * system's ID3DXLine. Rectangles are drawn as a line strip or a triangle fan of pre-transformed
 * vertices. Circles and ellipses are point lists that midpoint walks write into a fixed 512-vertex
 * store. The drawing calls only record the shape kind, the line record and the vertices, and set
 * visibility; RenderAt later picks the draw path from the stored kind. Both primitive paths flush
 * the sprite batch before drawing, and the vertex path restores the vertex declaration it
 * replaced.
 */
#include "engine/visuals/atomic_element.h"

#include <cmath>
#include <cstdint>
#include <cstring>

#include "engine/elements/element_device.h"
#include "platform/win32/kernel/crt.h"

namespace NEngine {

namespace {

// Matches SScreen_Vertex: four position floats (x, y, z, rhw) then a DWORD diffuse colour, so
// vertices are already in screen pixels.
constexpr DWORD kScreenVertexFvf = D3DFVF_XYZRHW | D3DFVF_DIFFUSE;


// The midpoint circle: the eight axis points, then eight points per step. emit(x, y) receives
// each vertex; the walk stops early (returning false) once `limit` vertices would be exceeded.
template <class Emit>
bool WalkCircle(float cx, float cy, DWORD radius, DWORD limit, DWORD* count, Emit emit) {
  float r = static_cast<float>(radius);
  DWORD n = 8;
  if (n > limit) return false;
  // Each of the four axis points is emitted twice, which makes the 8 counted before the loop; a
  // radius of 0 skips the loop and ends with these 8.
  emit(cx, cy + r), emit(cx, cy + r);
  emit(cx, cy - r), emit(cx, cy - r);
  emit(cx + r, cy), emit(cx + r, cy);
  emit(cx - r, cy), emit(cx - r, cy);
  int64_t x = 0;
  int64_t y = radius;
  // Midpoint decision term. Worked example for radius 2: d = -1 keeps y at 2 and gives (1, 2) with
  // d = 2. The next step drops to (2, 1) and crosses the diagonal, so the count is 8 + 8 + 8 = 24.
  int64_t d = 1 - static_cast<int64_t>(radius);
  while (radius > 0) {
    int64_t nx = x + 1;
    int64_t ny = d >= 0 ? y - 1 : y;
    // A negative d means the midpoint lies inside the circle, so y stays; otherwise y steps down
    // and the update gains the -2y term.
    d = d < 0 ? d + 2 * x + 3 : d + 2 * x + 5 - 2 * y;
    n += 8;
    // The count is checked before emitting, so a refused walk never writes past the vertices of
    // the whole steps that fit.
    if (n > limit) return false;
    float fx = static_cast<float>(nx);
    float fy = static_cast<float>(ny);
    emit(cx + fx, cy + fy), emit(cx - fx, cy + fy), emit(cx + fx, cy - fy), emit(cx - fx, cy - fy);
    emit(cx + fy, cy + fx), emit(cx - fy, cy + fx), emit(cx + fy, cy - fx), emit(cx - fy, cy - fx);
    x = nx;
    y = ny;
    // The walk stops at the diagonal, because the eight mirrored emits per step cover the other
    // octants.
    if (nx >= ny) break;
  }
  *count = n;
  return true;
}

// The two-region midpoint ellipse around (cx, cy) with radii a and b; the same contract.
template <class Emit>
bool WalkEllipse(float cx, float cy, float a, float b, DWORD limit, DWORD* count, Emit emit) {
  DWORD n = 2;
  if (n > limit) return false;
  // Only the top and bottom are seeded; left and right come from the last step of region 2, which
  // reaches y = 0.
  emit(cx, cy + b);
  emit(cx, cy - b);
  auto four = [&](float px, float py) {
    emit(cx + px, cy + py), emit(cx + px, cy - py), emit(cx - px, cy + py), emit(cx - px, cy - py);
  };
  double a2 = static_cast<double>(a) * a;
  double b2 = static_cast<double>(b) * b;
  double x = 0;
  double y = b;
  // Region 1, where x advances on every step, runs only while a2*(y-0.5) exceeds b2*(x+1). For
  // radii 1 and 1 the entry test is 0.5 > 1, which fails, so the walk goes straight to region 2.
  if (a2 * (b - 0.5) > b2) {
    double p = b2 + a2 * (0.25 - b);
    do {
      double nx = x + 1;
      double ny = p < 0 ? y : y - 1;
      n += 4;
      if (n > limit) return false;
      four(static_cast<float>(nx), static_cast<float>(ny));
      p = p < 0 ? p + b2 * (2 * x + 3) : p + a2 * (2 - 2 * y) + b2 * (2 * x + 3);
      x = nx;
      y = ny;
    } while (a2 * (y - 0.5) > b2 * (x + 1));
  }
  // Region 2's decision term is evaluated at the midpoint (x + 0.5, y - 1) from wherever region 1
  // stopped.
  double p = (a * (y - 1)) * (a * (y - 1)) + (b * (x + 0.5)) * (b * (x + 0.5)) - a2 * b2;
  // Worked example for radii 1 and 1: p = 0 + 0.25 - 1 = -0.75, so x steps to 1 and y to 0. The
  // four emits give (cx ± 1, cy) twice each, and the count ends at 2 + 4 = 6.
  while (y > 0) {
    double nx = p < 0 ? x + 1 : x;
    double ny = y - 1;
    n += 4;
    if (n > limit) return false;
    four(static_cast<float>(nx), static_cast<float>(ny));
    p = p + a2 * (3 - 2 * y) + (p < 0 ? b2 * (2 + 2 * x) : 0);
    x = nx;
    y = ny;
  }
  *count = n;
  return true;
}

}  // namespace

CDxAtomicElement::CDxAtomicElement()
    : CDxElement(DX_ELE_ATOMIC), m_byShape(SHAPE_NONE), m_nVertexCount(0), m_pLine(new SPointLine()) {
  std::memset(m_Vertices, 0, sizeof m_Vertices);
  _SetVisiable(false);
}

CDxAtomicElement::~CDxAtomicElement() {
  delete m_pLine;
  m_pLine = nullptr;
}

CDxAtomicElement::CDxAtomicElement(const CDxAtomicElement& other)
    : CDxElement(other),
      m_byShape(other.m_byShape),
      m_nVertexCount(other.m_nVertexCount),
      m_pLine(new SPointLine(*other.m_pLine)) {
  std::memcpy(m_Vertices, other.m_Vertices, sizeof m_Vertices);
}

CDxAtomicElement& CDxAtomicElement::operator=(const CDxAtomicElement& other) {
  if (this == &other) return *this;
  CDxElement::operator=(other);
  m_byShape = other.m_byShape;
  // m_pLine keeps its own allocation; only the record's contents are copied into it, never the
  // pointer.
  m_nVertexCount = other.m_nVertexCount;
  *m_pLine = *other.m_pLine;
  std::memcpy(m_Vertices, other.m_Vertices, sizeof m_Vertices);
  return *this;
}

bool CDxAtomicElement::RenderAt(CDxRenderManager* manager, SPoint at, const SRect&) {
  if (!_GetVisiable()) return false;
  // at becomes the element's screen position; only the rectangle path uses it, since line ends and
  // point lists hold absolute coordinates.
  at += _GetPos();
  D3DXMATRIX saved;
  // BeginRender may install a transform, saving the old one in saved; EndRender runs only when it
  // reports that it did.
  bool transformed = BeginRender(manager, at, saved);
  switch (m_byShape) {
    case SHAPE_LINE:
      _DrawList(m_pLine);
      break;
    case SHAPE_RECT:
      _DrawRectEx(SRect(at.x, at.y, at.x + _GetWidth(), at.y + _GetHeight()));
      break;
    case SHAPE_CIRCLE:
    case SHAPE_ELLIPSE:
      // For a point list the primitive count equals the vertex count.
      _DrawVertex(m_Vertices, static_cast<DWORD>(m_nVertexCount), D3DPT_POINTLIST);
      break;
    default:
      break;
  }
  if (transformed) EndRender(manager, saved);
  return true;
}

bool CDxAtomicElement::Release() {
  // The probe only recognises a null object; a dangling pointer cannot be told apart.
  if (IsBadReadPtr(this, sizeof(*this)) || IsBadWritePtr(this, sizeof(*this))) return false;
  try {
    delete this;
  } catch (...) {
    return false;
  }
  return true;
}

void CDxAtomicElement::Clear() { _SetVisiable(false); }

void CDxAtomicElement::LineTo(float x, float y) {
  m_pLine->m_ptTo = SPoint(x, y);
  m_byShape = SHAPE_LINE;
  _SetVisiable(true);
}

void CDxAtomicElement::LineTo(const SPoint& point) { LineTo(point.x, point.y); }

void CDxAtomicElement::MoveTo(float x, float y) {
  m_pLine->m_ptFrom = SPoint(x, y);
  // MoveTo, DrawPoint and DrawLine set the count to 2 and LineTo keeps it, so a fresh record's
  // count of 0 stays until one of the first three runs.
  m_pLine->m_dwCount = 2;
  m_byShape = SHAPE_LINE;
  _SetVisiable(false);
}

void CDxAtomicElement::MoveTo(const SPoint& point) { MoveTo(point.x, point.y); }

void CDxAtomicElement::DrawPoint(float x, float y) {
  m_pLine->m_ptFrom = SPoint(x, y);
  m_pLine->m_ptTo = SPoint(x + 1, y + 1);
  m_pLine->m_dwCount = 2;
  m_byShape = SHAPE_LINE;
  _SetVisiable(true);
}

void CDxAtomicElement::DrawPoint(const SPoint& point) { DrawPoint(point.x, point.y); }

void CDxAtomicElement::DrawLine(float x1, float y1, float x2, float y2) {
  m_pLine->m_ptFrom = SPoint(x1, y1);
  m_pLine->m_ptTo = SPoint(x2, y2);
  m_pLine->m_dwCount = 2;
  m_byShape = SHAPE_LINE;
  _SetVisiable(true);
}

void CDxAtomicElement::DrawLine(const SPoint& from, const SPoint& to) { DrawLine(from.x, from.y, to.x, to.y); }

void CDxAtomicElement::FillColor(DWORD rgb, unsigned char alpha) {
  // Worked example: rgb 0x112233 with alpha 0x80 gives 0x80112233; any high byte of rgb is
  // dropped.
  m_pLine->m_dwColor = (static_cast<DWORD>(alpha) << 24) | (rgb & 0x00FFFFFFu);
  // Brush 1 turns on antialiasing for lines and makes rectangles draw as outlines.
  m_pLine->m_byBrush = 1;
}

void CDxAtomicElement::DrawRect(const SRect& rect) {
  // The rectangle is stored as the element's own position and size, which RenderAt then offsets by
  // the parent's at.
  _SetPos(SPoint(rect.left, rect.top));
  _SetSize(SSize(rect.right - rect.left, rect.bottom - rect.top));
  m_byShape = SHAPE_RECT;
  _SetVisiable(true);
}

void CDxAtomicElement::DrawEllipse(const SRect& rect) {
  float a = std::fabs(rect.right - rect.left);
  float b = std::fabs(rect.bottom - rect.top);
  DWORD count = 0;
  // The store holds 512 vertices; an ellipse that needs more is refused like a large circle.
  if (!WalkEllipse(rect.left, rect.top, a, b, kVertexStore, &count, [](float, float) {})) return;
  int index = 0;
  // This second walk uses the same limit and takes exactly the steps of the dry run, so count
  // matches the indexes it writes.
  WalkEllipse(rect.left, rect.top, a, b, kVertexStore, &count, [&](float x, float y) { SetVertex(index++, x, y); });
  m_nVertexCount = static_cast<int>(count);
  m_byShape = SHAPE_ELLIPSE;
  _SetVisiable(true);
}

void CDxAtomicElement::DrawPolygon(const std::vector<SPoint>&) {}

void CDxAtomicElement::DrawCircular(const SPoint& centre, DWORD radius) {
  // _ValueCount returns 264 for any circle past the limit, so this comparison refuses it before
  // any vertex changes.
  DWORD n = _ValueCount(radius);
  if (n > kMaxCircleVertices) return;
  int index = 0;
  DWORD count = 0;
  // The walk's own count is not used below; the counting walk took the same steps for the same
  // radius and gave n.
  WalkCircle(centre.x, centre.y, radius, kMaxCircleVertices, &count, [&](float x, float y) { SetVertex(index++, x, y); });
  m_byShape = SHAPE_CIRCLE;
  m_nVertexCount = static_cast<int>(n);
  _SetVisiable(true);
}

void CDxAtomicElement::SetBrush(DWORD width, DWORD flag, DWORD colour) {
  m_pLine->m_dwColor = colour;
  m_pLine->m_byBrush = flag != 0 ? 1 : 0;
  // Width 1 stays 1; otherwise the low bit is cleared, so 3 becomes 2, 4 stays 4 and 0 stays 0.
  m_pLine->m_fWidth = width == 1 ? 1.0f : static_cast<float>(width & ~1u);
}

void CDxAtomicElement::_DrawList(const SPointLine* line) {
  CDxRenderManager* system = detail::RenderSystemManager();
  ID3DXLine* drawer = detail::LineOf(system);
  if (!line || !drawer) return;
  // Primitives draw at once while the sprite batch waits for its flush: flush it first so the
  // line lands above what earlier elements drew.
  if (ID3DXSprite* sprite = detail::SpriteOf(system)) sprite->Flush();
  drawer->SetWidth(line->m_fWidth);
  drawer->SetAntialias(line->m_byBrush != 0);
  // If Begin fails, nothing is drawn and End is not called.
  if (FAILED(drawer->Begin())) return;
  D3DXVECTOR2 points[2] = {D3DXVECTOR2(line->m_ptFrom.x, line->m_ptFrom.y), D3DXVECTOR2(line->m_ptTo.x, line->m_ptTo.y)};
  // The record holds only two points, so the count is capped at 2.
  DWORD count = line->m_dwCount < 2 ? line->m_dwCount : 2;
  _DrawList(points, line->m_dwColor, count);
  drawer->End();
}

// Draws between the Begin and End that the record overload brackets it with.
void CDxAtomicElement::_DrawList(const D3DXVECTOR2* points, DWORD colour, DWORD count) {
  ID3DXLine* drawer = detail::LineOf(detail::RenderSystemManager());
  if (!points || !drawer) return;
  drawer->Draw(points, count, colour);
}

void CDxAtomicElement::_DrawVertex(const SScreen_Vertex* vertices, DWORD primitiveCount, D3DPRIMITIVETYPE type) {
  CDxRenderManager* system = detail::RenderSystemManager();
  IDirect3DDevice9* device = detail::DeviceOf(system);
  if (!vertices || !device) return;
  // Blending takes the alpha byte of each vertex's diffuse colour.
  device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
  device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
  device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
  // The sprite batch is flushed here too, so these vertices layer above earlier sprites.
  if (ID3DXSprite* sprite = detail::SpriteOf(system)) sprite->Flush();
  IDirect3DVertexDeclaration9* saved = nullptr;
  // GetVertexDeclaration adds a reference, which is released once the declaration is set back.
  device->GetVertexDeclaration(&saved);
  device->SetFVF(kScreenVertexFvf);
  // Colour and alpha come from the vertex diffuse alone, ignoring any bound texture; both ops are
  // set to modulate afterwards.
  device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
  device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_DIFFUSE);
  device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
  device->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_DIFFUSE);
  device->DrawPrimitiveUP(type, primitiveCount, vertices, sizeof(SScreen_Vertex));
  device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
  device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
  device->SetVertexDeclaration(saved);
  if (saved) saved->Release();
}

DWORD CDxAtomicElement::_ValueCount(DWORD radius) {
  // Counting stops just beyond what any circle may use, so a huge radius costs no long walk.
  DWORD count = 0;
  // A walk that passes 256 vertices stops early, and 8 more than the limit is returned so
  // DrawCircular refuses the circle.
  if (!WalkCircle(0, 0, radius, kMaxCircleVertices, &count, [](float, float) {})) return kMaxCircleVertices + 8;
  return count;
}

// Only slot 0 is written; the stored vertex count is unchanged.
void CDxAtomicElement::_SetLastPoint(float x, float y) { SetVertex(0, x, y); }

void CDxAtomicElement::_DrawRectEx(const SRect& rect) {
  DWORD colour = m_pLine->m_dwColor;
  auto vertex = [colour](float x, float y) { return SScreen_Vertex{x, y, 0.5f, 1.0f, colour}; };
  if (m_pLine->m_byBrush == 1) {
    // Five vertices closing back at the top-left corner make four line segments.
    SScreen_Vertex outline[5] = {vertex(rect.left, rect.top), vertex(rect.right, rect.top),
                                 vertex(rect.right, rect.bottom), vertex(rect.left, rect.bottom),
                                 vertex(rect.left, rect.top)};
    _DrawVertex(outline, 4, D3DPT_LINESTRIP);
  } else {
    SScreen_Vertex solid[4] = {vertex(rect.left, rect.top), vertex(rect.right, rect.top),
                               vertex(rect.right, rect.bottom), vertex(rect.left, rect.bottom)};
    // Four corners drawn as a fan make two triangles covering the rectangle.
    _DrawVertex(solid, 2, D3DPT_TRIANGLEFAN);
  }
}

void CDxAtomicElement::SetVertex(int index, float x, float y) {
  // Indexes outside 0 to 511 are dropped.
  if (index < 0 || index >= kVertexStore) return;
  // The colour is captured now, so a later FillColor or SetBrush does not recolour vertices
  // already stored.
  m_Vertices[index] = SScreen_Vertex{x, y, 0.5f, 1.0f, m_pLine->m_dwColor};
}

}  // namespace NEngine

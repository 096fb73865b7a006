// An element that draws one simple vector shape with Direct3D primitives instead of a texture:
// a line or a point with the render system's line drawer, a rectangle (outline or solid), a
// circle or an ellipse as a list of points. Every drawing call replaces the previous shape, and
// visibility doubles as the mark that a shape is ready to draw.
//
// Line ends and the centres of circles and ellipses are screen pixels; a rectangle is the
// element's own position and size. Shapes drawn with primitives ignore the sprite transform, so
// rotating the element does not turn them.
#pragma once

#include <vector>

#include "engine/elements/element.h"

namespace NEngine {

// The line record of a vector element.
struct SPointLine {
  float m_fWidth = 2.0f;
  // Antialiasing for lines, outline-only for rectangles.
  BYTE m_byBrush = 0;
  DWORD m_dwCount = 0;
  DWORD m_dwColor = 0xC8C8C8C8u;
  // Consecutive, so the line drawer reads them as one list of points.
  SPoint m_ptFrom;
  SPoint m_ptTo;
};

// A pre-transformed coloured vertex (position with rhw, then diffuse colour): 20 bytes.
struct SScreen_Vertex {
  float x;
  float y;
  float z;
  float rhw;
  DWORD color;
};
static_assert(sizeof(SScreen_Vertex) == 20, "primitives are drawn with a 20-byte stride");

class CDxAtomicElement : public CDxElement {
 public:
  enum EShape : BYTE { SHAPE_NONE = 0, SHAPE_LINE = 1, SHAPE_RECT = 3, SHAPE_CIRCLE = 4, SHAPE_ELLIPSE = 5 };
  static constexpr int kVertexStore = 512;
  static constexpr DWORD kMaxCircleVertices = 256;

  // An invisible element of type 3 with the default line record and a cleared vertex store.
  CDxAtomicElement();
  ~CDxAtomicElement() override;
  // A copy draws the same shape from a line record of its own, never the source's.
  CDxAtomicElement(const CDxAtomicElement& other);
  CDxAtomicElement& operator=(const CDxAtomicElement& other);

  // False when invisible; otherwise draws the shape and returns true.
  bool RenderAt(CDxRenderManager* manager, SPoint at, const SRect& clip) override;

  virtual bool Release();
  // Hides the shape; it stays stored.
  virtual void Clear();
  virtual void LineTo(float x, float y);
  virtual void LineTo(const SPoint& point);
  // Starts a line and hides the element until LineTo.
  virtual void MoveTo(float x, float y);
  virtual void MoveTo(const SPoint& point);
  // The line from (x, y) to (x + 1, y + 1).
  virtual void DrawPoint(float x, float y);
  virtual void DrawPoint(const SPoint& point);
  virtual void DrawLine(float x1, float y1, float x2, float y2);
  virtual void DrawLine(const SPoint& from, const SPoint& to);
  // Colour = alpha over the low three bytes of rgb; rectangles become outlines.
  virtual void FillColor(DWORD rgb, unsigned char alpha);
  // Moves and resizes the element itself.
  virtual void DrawRect(const SRect& rect);
  // Centre (left, top), radii |right - left| and |bottom - top|.
  virtual void DrawEllipse(const SRect& rect);
  // Does nothing.
  virtual void DrawPolygon(const std::vector<SPoint>& points);
  // Refused (nothing changes) when the circle needs more than 256 vertices.
  virtual void DrawCircular(const SPoint& centre, DWORD radius);
  // Width 1 stays 1; any other width is rounded down to an even number.
  virtual void SetBrush(DWORD width, DWORD flag, DWORD colour);

  void _DrawList(const SPointLine* line);
  void _DrawList(const D3DXVECTOR2* points, DWORD colour, DWORD count);
  void _DrawVertex(const SScreen_Vertex* vertices, DWORD primitiveCount, D3DPRIMITIVETYPE type);
  // The number of vertices of a circle of that radius.
  DWORD _ValueCount(DWORD radius);
  void _SetLastPoint(float x, float y);
  void _DrawRectEx(const SRect& rect);

  BYTE GetShape() const { return m_byShape; }
  int GetVertexCount() const { return m_nVertexCount; }
  const SPointLine* GetLine() const { return m_pLine; }
  const SScreen_Vertex* GetVertices() const { return m_Vertices; }

 private:
  void SetVertex(int index, float x, float y);

  BYTE m_byShape;
  int m_nVertexCount;
  SPointLine* m_pLine;
  SScreen_Vertex m_Vertices[kVertexStore];
};

}  // namespace NEngine

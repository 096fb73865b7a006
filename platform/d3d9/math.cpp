// The D3DX matrix helpers, row-vector convention: a point p becomes p * M.
#include <cmath>

#include "platform/d3d9/d3dx9.h"

// Builds the product through D3DXMatrixMultiply, so a * b maps p to (p * a) * b: a's transform
// applies first.
D3DXMATRIX D3DXMATRIX::operator*(const D3DXMATRIX& other) const {
  D3DXMATRIX product;
  D3DXMatrixMultiply(&product, this, &other);
  return product;
}

D3DXMATRIX* D3DXMatrixIdentity(D3DXMATRIX* out) {
  if (!out) return out;
  *out = D3DXMATRIX(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1);
  return out;
}

D3DXMATRIX* D3DXMatrixMultiply(D3DXMATRIX* out, const D3DXMATRIX* m1, const D3DXMATRIX* m2) {
  if (!out || !m1 || !m2) return out;
  D3DXMATRIX product;
  // Entry (row, column) is row `row` of m1 dotted with column `column` of m2.
  for (int row = 0; row < 4; ++row)
    for (int column = 0; column < 4; ++column) {
      float sum = 0;
      for (int k = 0; k < 4; ++k) sum += m1->m[row][k] * m2->m[k][column];
      product.m[row][column] = sum;
    }
  *out = product;  // out may alias an input
  return out;
}

// With row vectors the offset sits in the fourth row (_41, _42, _43) and is added through the
// point's implied w of 1.
D3DXMATRIX* D3DXMatrixTranslation(D3DXMATRIX* out, float x, float y, float z) {
  if (!out) return out;
  *out = D3DXMATRIX(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, x, y, z, 1);
  return out;
}

D3DXMATRIX* D3DXMatrixScaling(D3DXMATRIX* out, float sx, float sy, float sz) {
  if (!out) return out;
  *out = D3DXMATRIX(sx, 0, 0, 0, 0, sy, 0, 0, 0, 0, sz, 0, 0, 0, 0, 1);
  return out;
}

D3DXMATRIX* D3DXMatrixRotationZ(D3DXMATRIX* out, float angle) {
  if (!out) return out;
  // For p * M this turns +x toward +y: at angle pi/2, c = 0 and s = 1, so (1, 0) becomes (0, 1).
  float c = std::cos(angle), s = std::sin(angle);
  *out = D3DXMATRIX(c, s, 0, 0, -s, c, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1);
  return out;
}

// M = Tsc^-1 * Rsr^-1 * S * Rsr * Tsc * Trc^-1 * R * Trc * T
D3DXMATRIX* D3DXMatrixTransformation2D(D3DXMATRIX* out, const D3DXVECTOR2* scalingCenter, float scalingRotation,
                                       const D3DXVECTOR2* scaling, const D3DXVECTOR2* rotationCenter,
                                       float rotation, const D3DXVECTOR2* translation) {
  if (!out) return out;
  D3DXMATRIX m, step;
  D3DXMatrixIdentity(&m);
  // Each step multiplies m on the right, so it applies after the steps before it. Scaling happens
  // only when a scaling vector is given, about scalingCenter (the origin when null).
  if (scaling) {
    float cx = scalingCenter ? scalingCenter->x : 0, cy = scalingCenter ? scalingCenter->y : 0;
    D3DXMatrixMultiply(&m, &m, D3DXMatrixTranslation(&step, -cx, -cy, 0));
    D3DXMatrixMultiply(&m, &m, D3DXMatrixRotationZ(&step, -scalingRotation));
    D3DXMatrixMultiply(&m, &m, D3DXMatrixScaling(&step, scaling->x, scaling->y, 1));
    D3DXMatrixMultiply(&m, &m, D3DXMatrixRotationZ(&step, scalingRotation));
    D3DXMatrixMultiply(&m, &m, D3DXMatrixTranslation(&step, cx, cy, 0));
  }
  // A rotation of exactly 0 adds no step, and a null rotationCenter rotates about the origin.
  if (rotation != 0) {
    float cx = rotationCenter ? rotationCenter->x : 0, cy = rotationCenter ? rotationCenter->y : 0;
    D3DXMatrixMultiply(&m, &m, D3DXMatrixTranslation(&step, -cx, -cy, 0));
    D3DXMatrixMultiply(&m, &m, D3DXMatrixRotationZ(&step, rotation));
    D3DXMatrixMultiply(&m, &m, D3DXMatrixTranslation(&step, cx, cy, 0));
  }
  if (translation) D3DXMatrixMultiply(&m, &m, D3DXMatrixTranslation(&step, translation->x, translation->y, 0));
  *out = m;
  return out;
}

D3DXVECTOR2* D3DXVec2TransformCoord(D3DXVECTOR2* out, const D3DXVECTOR2* v, const D3DXMATRIX* m) {
  if (!out || !v || !m) return out;
  // The point is taken as (x, y, 0, 1). The result is divided by w unless w is 1 or 0. Example: a
  // translation by (5, 3) maps (1, 2) to (6, 5) with w = 1.
  float x = v->x * m->_11 + v->y * m->_21 + m->_41;
  float y = v->x * m->_12 + v->y * m->_22 + m->_42;
  float w = v->x * m->_14 + v->y * m->_24 + m->_44;
  if (w != 0 && w != 1) x /= w, y /= w;
  *out = D3DXVECTOR2(x, y);
  return out;
}

// One part of the match-start animation's layout, for one screen size: what the layout resource
// says of it. Fields the resource does not give keep the defaults below ("Wrong" texts, zeros), so
// a part missing from the resource is built at the origin and shows as such.
#pragma once

#include <vector>

#include "engine/base/base_string.h"
#include "engine/base/geometry.h"
#include "platform/win32/kernel/types.h"

struct tagLayoutItem {
  BaseString name = "Wrong";
  // An instance's opacity as written (an integer, not a fraction).
  unsigned char alpha = 255;
  BaseString source = "Wrong";
  SPoint position;
  SSize size;
  SRect cutRect;
  float rows = 0;
  float columns = 0;
  SPoint rowStep;
  SPoint columnStep;
  float rotation = 0;
  SPoint rotationCentre;
  // Explicit places of repeated cells.
  std::vector<SPoint> positions;
  BaseString content = "Wrong";
  // Always opaque once read from the resource.
  DWORD textColour = 0;
  // A copy of the face's name, so the item outlives the document it was read from.
  BaseString fontFace = "宋体";
  int fontSize = 0;
};

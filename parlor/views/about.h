// The about box of the title bar: the versions of the suite's modules.
#pragma once

#include "engine/core/container.h"
#include "engine/core/image.h"
#include "engine/core/text.h"

class CAbout : public NEngine::CDxContainer {
 public:
  static constexpr int kModules = 5;

  CAbout() = default;
  void InitAbout();
  // One line per module of the program folder: "<file> a.b.c.d", "0.0.0.0" for a file without
  // a version.
  void LoadModuleVersions();
  // Centred in the render area.
  void CenterAbout();
  const BaseString& GetVersionLine(int module) const { return m_txtVersions[module].GetText(); }

 private:
  NEngine::CDxImage m_imgBack;
  NEngine::CDxText m_txtVersions[kModules];
};

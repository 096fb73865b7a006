/*
 * Shared helpers for the scenes: finding the render system that draws a given root, saving its
 * last frame as a PNG, converting GBK text for the console, and registering pictures before a
 * scene uses them.
 */
#include "demo/demo_support.h"

#include <cstdio>

#include "engine/base/string_utility.h"
#include "engine/elements/ui_root.h"
#include "engine/render/render_system.h"
#include "engine/visuals/image.h"
#include "platform/d3d9/d3d9.h"

namespace demo {

// The root is passed by reference so that a null root is replaced with the singleton, and the
// caller keeps using that same root afterwards.
NEngine::CDxRenderSystem* EngineRenderSystem(const char* label, NEngine::CUIRoot*& root) {
  if (!root) root = NEngine::CUIRoot::SingletonPtr();
  NEngine::CDxRenderSystem* system = NEngine::CDxRenderSystem::SingletonPtr();
  // The scenes draw through the system's own frame, which shows only the root it was given.
  if (!system || !system->m_pD3DDevice || !system->m_pSprite || !root || system->GetRoot() != root) {
    std::printf("%s: no engine device\n", label);
    return nullptr;
  }
  return system;
}

void SaveScreenshot(const NEngine::CDxRenderSystem* system, const char* label, const char* screenshotPath) {
  if (screenshotPath && *screenshotPath) {
    bool saved = qvwin::SaveScreenshotPNG(system->m_pD3DDevice, screenshotPath);
    std::printf("%s: screenshot %s %s\n", label, screenshotPath, saved ? "saved" : "could not be saved");
  }
}

std::string ForConsole(const std::string& gbk) {
  BaseString utf8;
  // The converted text is used only when the conversion reports a positive length; otherwise the
  // original bytes are returned unchanged.
  return NEngine::NStringUtility::AcpStringToUtf8String(BaseString(gbk.c_str()), utf8) > 0 ? utf8.c_str() : gbk;
}

bool ProvidePicture(NEngine::CDxRenderSystem* system, const char* label, const std::string& name) {
  // The registration's own result is ignored. Loading the name into a throwaway image decides the
  // answer, and an image that loads but is empty still counts as missing.
  system->LoadResource(name.c_str(), NEngine::RES_PNG_FILE, false);
  NEngine::CDxImage probe;
  if (probe.LoadResource(name.c_str()) && !probe.IsNullImage()) return true;
  std::printf("%s: %s missing from the program folder\n", label, name.c_str());
  return false;
}


}  // namespace demo

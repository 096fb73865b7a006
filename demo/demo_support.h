// What the demo's scenes share: the engine's render system to draw with, a screenshot of its last
// frame, and pictures made in memory.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/test/picture_files.h"

namespace NEngine {
class CDxRenderSystem;
class CUIRoot;
}  // namespace NEngine

namespace demo {

// The engine's render system, when it has a device and draws `root`; otherwise prints
// "<label>: no engine device" and returns null. A null root means the program's UI root.
NEngine::CDxRenderSystem* EngineRenderSystem(const char* label, NEngine::CUIRoot*& root);

// When a path is given, saves the frame last drawn as a PNG, printing
// "<label>: screenshot <path> saved" (or "could not be saved").
void SaveScreenshot(const NEngine::CDxRenderSystem* system, const char* label, const char* screenshotPath);

// Registers a picture of the program folder with the render system; false, printing
// "<label>: <name> missing from the program folder", when the folder does not have it.
bool ProvidePicture(NEngine::CDxRenderSystem* system, const char* label, const std::string& name);

// A GBK text of the suite as the console shows it (UTF-8); the text itself when it does not convert.
std::string ForConsole(const std::string& gbk);

// Pictures made in memory.
using qvwin::test::MakePng;

}  // namespace demo

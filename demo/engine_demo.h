// The engine in the demo: its main window, the element scene drawn through its render system
// (saved as the picture shots\scene.png in the program folder), and its loop run for a moment.
#pragma once

namespace demo {

void RunEngineDemo();

}  // namespace demo

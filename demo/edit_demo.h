// Two edit boxes typed into by input handed to the engine's main window while the engine loop
// runs: the chat box takes upper-case letters and digits from key-downs, the single-line edit
// takes characters, and both take the Chinese the input method composes.
#pragma once

#include <memory>

namespace NEngine {
class CUIRoot;
}

namespace demo {

class EditDemo {
 public:
  // Puts the board on the root and starts the input script on a game timer, one step per firing;
  // the engine loop carries the script out. The last step prints both contents and saves the
  // frame to screenshotPath when one is given. Null, with a line saying why, when the engine has
  // no device or the program folder lacks the pictures.
  static std::unique_ptr<EditDemo> Start(NEngine::CUIRoot* root, const char* screenshotPath);
  virtual ~EditDemo() = default;
  // True once the script has run to its end.
  virtual bool Finished() const = 0;
};

}  // namespace demo

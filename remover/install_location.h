// The install folder: read from the list of installed programs, and checked before anything in
// it is deleted.
#pragma once

#include <string>

#include "platform/win32/shell/registry.h"

namespace remover {

// "InstallLocation" of the open programs-list key without trailing backslashes; empty when the
// value is missing, not text, or longer than the 260 bytes it is read into.
std::string ReadInstallLocation(HKEY programsKey);

// Whether the folder may be emptied of the suite's files. A value taken from the registry could
// name anything, so these are refused: an empty or short path (the root of a drive, or a
// folder right under it such as "C:\\opt"), a system folder or anything inside one, the user's
// home folder, any folder that holds it, any other user's home ("\\home\\<name>"), the user's
// desktop, menu and settings folders, a path that goes through a symbolic link, and a path
// that is not an existing folder.
bool IsRemovableInstallFolder(const std::string& folder);

}  // namespace remover

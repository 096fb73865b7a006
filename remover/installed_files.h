// What of the install folder belongs to the suite: the entries an installation puts at its
// top, by name, and what the suite's programs leave there while they run (their crash dumps and
// Login's kept update manifest). Everything inside the suite's own folders is the suite's;
// anything else a player left beside the programs is not, and stays.
#pragma once

namespace remover {

// Whether a name found at the top of the install folder is one of the suite's (without regard
// to letter case, as the suite's programs look their files up).
bool IsInstalledName(const char* name);

}  // namespace remover

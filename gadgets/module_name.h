// Game module names come from servers' records and the match hall's command line and become
// paths under the program folder: only plain file names are taken.
#pragma once

// Whether the name is a plain file name: 1 to 63 bytes of letters, digits, '_', '-' and '.',
// without "..".
bool IsPlainModuleName(const char* name);

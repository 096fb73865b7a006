/*
 * Picks and splits the command text Login passes to the lobby.
 */
#include "parlor/app/command_line.h"

#include <cstdlib>
#include <cstring>

BaseString ChooseCommandText(const char* commandLine) {
  const size_t limit = std::strlen(kDefaultCommandLine) + 2;
  if (commandLine && std::strlen(commandLine) < limit) return BaseString(commandLine);
  return BaseString(kDefaultCommandLine);
}

void SplitCommandLine(const char* text, char caption[64], int* number) {
  // The default text has a '|', so bar is never null below.
  if (!text || !std::strchr(text, '|')) text = kDefaultCommandLine;
  const char* bar = std::strchr(text, '|');
  size_t length = static_cast<size_t>(bar - text);
  // Kept to 63 bytes so the terminator fits caption.
  if (length > 63) length = 63;
  std::memcpy(caption, text, length);
  caption[length] = '\0';
  *number = std::atoi(bar + 1);
}

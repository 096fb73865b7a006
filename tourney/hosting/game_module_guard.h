// The check a game library passes right before the match hall loads it: a plug-in runs inside
// the match hall with all its rights, so only the operator's module, as Games.xml lists it, is
// loaded. The name must be a plain file name, Games.xml (the lobby's copy in the program
// folder) must be there and list "<name>.dll", and the library's MD5_64 must be the listed one,
// computed now, not taken from an earlier check.
#pragma once

enum class EmModuleVerdict {
  kVouched,
  kNotPlainName,
  kNoGamesList,
  kNotListed,
  kDigestDiffers,
};

// games list: the Windows path of Games.xml; library: the path about to be loaded.
EmModuleVerdict VerifyGameModule(const char* gameName, const char* libraryPath, const char* gamesListPath);
// A short text for the log.
const char* DescribeVerdict(EmModuleVerdict verdict);

// A throw-away program folder for the game-loading tests: a library installed as
// "games\<name>\<name>.dll" and the lobby's copy of Games.xml in "Games\", written by the test
// bed's generator with the digests of the libraries it is told to list.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/engine/net/net_test_support.h"
#include "tests/support/content_generator.h"

namespace qvtest {

class GameProgramFolder {
 public:
  GameProgramFolder() : root_(ScratchFolder()) {}

  // Copies library into the folder as games/<name>/<name>.dll; returns that path.
  std::string Install(const std::string& library, const std::string& name) {
    const std::filesystem::path folder = std::filesystem::path(root_) / "games" / name;
    std::filesystem::create_directories(folder);
    const std::filesystem::path target = folder / (name + ".dll");
    std::filesystem::copy_file(library, target, std::filesystem::copy_options::overwrite_existing);
    return target.string();
  }

  // Games.xml listing the installed libraries given (and the generator's own modules).
  void WriteGamesList(const std::vector<std::string>& listed) {
    const std::string out = root_ + "/generated";
    const Json::Value listing = GenerateLobbyContent(out, "http://127.0.0.1:9/", "127.0.0.1", "", false, listed);
    ASSERT_FALSE(listing.isNull());
    std::filesystem::create_directories(root_ + "/Games");
    std::filesystem::copy_file(out + "/web/update/Games.xml", root_ + "/Games/Games.xml",
                               std::filesystem::copy_options::overwrite_existing);
  }

  // The generated pictures, sounds and packs of a program folder, the sample game's among them.
  void WriteContent() { ASSERT_FALSE(GenerateContent(root_).isNull()); }

  // The folder with its trailing separator, as the match hall keeps its program folder.
  std::string Root() const { return root_ + "/"; }
  // The Windows-style path the match hall builds for a game name.
  std::string LibraryPath(const std::string& name) const { return Root() + "games\\" + name + "\\" + name + ".dll"; }

 private:
  std::string root_;
};

}  // namespace qvtest

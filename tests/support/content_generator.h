// Runs the test bed's content generator, which writes pictures, sounds and packs (and, when asked,
// the named malformed packs) into a folder, independently of the client's readers.
#pragma once

#include <string>
#include <vector>

#include <json/json.h>

namespace qvtest {

// Writes the demo content under out (and the malformed packs under out/malformedSub when it is
// not empty). Returns the parsed listing; a null value when the generator failed.
Json::Value GenerateContent(const std::string& out, const std::string& malformedSub = "");

// Writes the lobby's files: <out>/program/config.ini (scrambled values pointing at httpBase and
// loginHost) with the game modules under program/games/, and the update server's folder
// <out>/web/ (update/Games.xml, modules/). fault names a broken Games.xml (see the test bed's
// content/lobby.py). Returns the listing ("modules": name -> {"md5_64", "size", "local"}); a null
// value when the generator failed.
// moduleVariants adds the modules served slowly, cut off, missing and with a wrong digest, and
// <out>/web/modules.json with the server's controls for them (the listing's "resources").
// gameFiles are a game's files of a program folder (its built library, its packs), listed in
// Games.xml with their digests. activity says which activity folder config.ini names and how the
// update server's is written.
struct ActivitySource {
  std::string url;    // when not empty, the activity folder config.ini names instead of the update server's
  std::string fault;  // when not empty, the update server's activity folder is written with it
};
Json::Value GenerateLobbyContent(const std::string& out, const std::string& httpBase, const std::string& loginHost,
                                 const std::string& fault = "", bool moduleVariants = false,
                                 const std::vector<std::string>& gameFiles = {},
                                 const ActivitySource& activity = {});

// Writes the update server's activity folder <web>/activity/: activity.xml (naming httpBase +
// "activity/") and its pictures; fault names a broken list (see the test bed's content/activity.py).
// Returns the listing ("list", "pictures": [{"name", "path", "mode", "width", "height"}]); a null
// value when the generator failed.
// gbkNames names the pictures in Chinese and writes the list in GBK.
Json::Value GenerateActivityFolder(const std::string& web, const std::string& httpBase, const std::string& fault = "",
                                   bool gbkNames = false);

// Writes <out>/data/pet.hdd and every broken variant of it under <out>/pet-variants/. Returns
// the listing ("pet_file", "variants": [{"name", "file", "size"}]); a null value on failure.
Json::Value GeneratePetFiles(const std::string& out);

// Writes every hall message of the test bed, valid and in each malformed variant, to out: per
// form a JSON line {"func", "variant", "box"} and then the message's payload as the hall server
// frames it. False when the generator failed.
bool WriteHallForms(const std::string& out);

}  // namespace qvtest
